#pragma once
// Everything the editor view does that needs no display: building the editor page and its
// creation script, finding CKEditor's folders, the skin and toolbar configuration, the one-time
// print patch, and the page-to-host message channel. The view (Pellamvw) supplies the two
// things only a web engine can do, running a script and loading a page file, by overriding
// runScript and loadPage; tests override them with a recorder.
//
// The page-to-host protocol. A message is one text; its first 7 characters are its key.
//   page -> host                     host does
//   "ckVers=" + version              raises ckReady(version)
//   "ckResiz"                        raises ckResized
//   "ckData=" + document             rawHTML := document; raises ckDataChanged(document)
//   "ckChunkInit=" + count(4)        empties the chunk slots, then makes `count` empty ones
//   "ckChunk" + index(4) + "=" + s   stores s in slot index (ignored outside the slots)
//   "ckChunkSent=" + count(4)        joins the slots (marker first if counts differ), reports
//   "ckPrint"                        raises ckPrint
//   "ckReady"                        logs "Source?"; scrolls to the end once if asked to
//   anything else                    ignored
// Host -> page: one script per command, fire-and-forget (insertHTML, insertText, loadHTML,
// scrollTop, scrollBottom, source). Data is joined into a script only as an escaped literal.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PellamvwCore {
public:
    PellamvwCore() = default;
    PellamvwCore(const PellamvwCore&) = delete;
    PellamvwCore& operator=(const PellamvwCore&) = delete;
    /// Deletes the view's page file.
    virtual ~PellamvwCore();

    // Editor settings, written by the owner before loadEditor; read when a page completes.
    bool ckAllowSource = false;
    bool ckIsReadOnly = false;
    std::string ckLanguage;
    int64_t ckMode = 0;
    std::string ckSkin;
    std::string ckToolbar;

    std::function<void(const std::string&)> ckDataChanged;
    std::function<void(const std::string&)> ckError;
    std::function<void()> ckPrint;
    std::function<void(const std::string&)> ckReady;
    std::function<void()> ckResized;

    void insertHTML(const std::string& html);
    void insertText(const std::string& text);
    /// Builds a new editor page with `html` as its document and loads it.
    void loadEditor(const std::string& html);
    /// Replaces CKEditor's document; an empty `html` does nothing at all.
    void loadHTML(const std::string& html, bool scrollWhenReady);
    void scrollBottom();
    void scrollTop();
    /// Runs an empty script; it has no effect in the page.
    void source();

    /// The incomplete marker put in front of a chunked document whose count did not match.
    static constexpr std::string_view incompleteMarker = "<p>*Pellam chunks incomplete*</p>";
    /// The name of the script message handler the page's bridge posts to.
    static constexpr std::string_view messageHandlerName = "htmledHost";
    /// The bridge script that defines executeInHostix in a page's top frame.
    static std::string bridgeScript();

    /// Puts the class-wide state (page counter, transport, patch flag) back to its start.
    static void resetClassStateForTesting();

protected:
    virtual void runScript(const std::string& script) = 0;
    virtual void loadPage(const std::filesystem::path& file) = 0;

    /// The view's opening steps before its first page: transport, print patch. The caller
    /// attaches the request handler and then loads the first page.
    void openView();
    /// The first page, from the view's own settings, unless the owner already loaded one.
    void loadFirstPage();
    /// A loaded page reported complete: creates CKEditor in it.
    void documentComplete();
    /// Interprets one message from the page.
    void handleChanges(const std::string& message);

    std::string scriptEditor(std::string_view pageTemplate) const;
    void createHtml(const std::string& page);
    std::string createCKE();
    void raiseError(const std::string& message);

    void checkFolders();
    std::string loadSkin();
    std::string loadToolbar(std::string script, const std::string& fileName);
    std::string buildToolbar();
    void removeButtons(std::string& fragment) const;
    static void appendButton(std::vector<std::string>& list, const std::string& name);

    static void getEventUsed();
    static void patchCK();

    std::optional<std::filesystem::path> ckFolder;
    std::optional<std::filesystem::path> ckSkinsFolder;
    bool Initialized = false;
    std::optional<std::filesystem::path> htmlFile;
    int64_t ckInst = 0;
    std::string rawHTML;
    std::vector<std::string> chunk;
    bool scrollWhenReady = false;

    static int64_t nbrInst;
    static std::string eventUsed;
    static std::string withChunks;
    static std::string chunkSize;
    static bool ckPatched;

private:
    void handleChunk(const std::string& message);
    bool pageLoaded_ = false;
};
