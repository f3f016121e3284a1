#pragma once
// What the three pieces of the editor core share: the view's settings and events, the web
// engine they drive, and the state that belongs to the process rather than to one view.
// No toolkit here.
//
// Error convention of the editor core: a failure never returns to the caller. Each one becomes
// one message text through `EditorEvents::raiseError` (the owner's `ckError`), and the work
// goes on with a neutral value: no skin fragment, the default toolbar, no page loaded, a page
// message dropped. A failure that keeps the editor from working (no CKEditor, no page, a
// document refused) also comes with a text for the user, saying what to do (`ckUserError`).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

/// The editor settings, written by the owner before `loadEditor` and read when a loaded page
/// reports complete, so a setting written in between still counts.
struct EditorSettings {
    bool ckAllowSource = false;
    bool ckIsReadOnly = false;
    std::string ckLanguage;
    /// 0: CKEditor starts in its WYSIWYG mode; any other value: in its source mode.
    int64_t ckMode = 0;
    /// A folder name in CKEditor's skins folder; empty means "moono-lisa". Written back
    /// defaulted and lower-cased when the creation script is built.
    std::string ckSkin;
    /// A toolbar configuration file; empty means the built-in one.
    std::string ckToolbar;
};

/// The events the editor raises to its owner; an event without a handler is dropped.
struct EditorEvents {
    std::function<void(const std::string&)> ckDataChanged;
    std::function<void(const std::string&)> ckError;
    /// A failure that keeps the editor from working, in the user's words: what went wrong and
    /// what to do about it. Raised after ckError, which has had the technical message.
    std::function<void(const std::string&)> ckUserError;
    std::function<void()> ckPrint;
    std::function<void(const std::string&)> ckReady;
    std::function<void()> ckResized;
    /// The page finished loading a document (CKEditor's dataReady).
    std::function<void()> ckLoaded;
    /// The page answered document request `number`: the document, or nullptr when the answer
    /// was refused (beyond the document limit).
    std::function<void(uint64_t number, const std::string* document)> ckDocument;
    /// The page said where the user is (askPlace): a text only the page reads.
    std::function<void(const std::string& place)> ckPlace;
    /// Asks the user for an image to insert: its file:// address, nothing when cancelled.
    /// Without a handler the page's Browse request is dropped.
    std::function<std::optional<std::string>()> ckChooseImage;

    /// The editor core's one way to report a failure; `forUser` is given for a failure that
    /// keeps the editor from working.
    void raiseError(const std::string& message, const std::string& forUser = {}) const {
        if (ckError)
            ckError(message);
        if (!forUser.empty() && ckUserError)
            ckUserError(forUser);
    }
};

/// What only a web engine can do. Scripts and loads are fire-and-forget.
class WebEngine {
public:
    virtual ~WebEngine() = default;
    /// Runs `script` in the page's top frame; its outcome is not reported.
    virtual void runScript(const std::string& script) = 0;
    /// Runs the engine's own editing command `name` ("Cut", "Copy", "Paste", "Delete",
    /// "SelectAll") on the page's focused frame, in order with the scripts.
    virtual void runEditingCommand(const std::string& name) = 0;
    /// Evaluates `expression` in the page's top frame; `answer` hears whether it came out
    /// true (false when it failed), on a later turn. The answer always comes.
    virtual void ask(const std::string& expression, std::function<void(bool)> answer) = 0;
    /// Makes `file` the page.
    virtual void loadPage(const std::filesystem::path& file) = 0;
    /// Runs `call` on a later turn of the event loop, unless the engine has gone by then.
    virtual void nextTurn(std::function<void()> call) = 0;
    /// Whether the user pressed a key or a mouse button in the view a moment ago: what the page
    /// asks for on the user's behalf is honoured only then.
    virtual bool userJustActed() = 0;
};

/// What all editor views of one process share. The program has one (the view's default);
/// a test makes its own and starts afresh.
struct EditorProcess {
    /// Page-file names taken so far; each page takes the next number, so no two pages of the
    /// process share a name.
    int64_t pagesTaken = 0;
    /// The print patch of ckeditor.js has been attempted; it is tried at most once.
    bool printPatchAttempted = false;
};
