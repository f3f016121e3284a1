#pragma once
// What goes from the host into the editor page: one script per command, its text an escaped
// literal, run in the page's top frame and not answered. A document larger than one script
// piece goes in pieces, one per turn of the event loop; commands given meanwhile wait behind
// it, so the page runs everything in the order it was asked. The scripts and the page
// functions they call are listed in MessageChannel.h.

#include "ChannelLimits.h"
#include "EditorCore.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class PageCommands {
public:
    /// Runs scripts in `engine`, which outlives the commands.
    PageCommands(WebEngine& engine, ChannelLimits limits = {});

    void insertHTML(const std::string& html);
    void insertText(const std::string& text);
    /// Replaces CKEditor's document; an empty `html` does nothing.
    void loadHTML(const std::string& html);
    void scrollBottom();
    void scrollTop();
    /// Runs an empty script; it has no effect in the page.
    void source();
    /// Asks the page for its document, to be answered as "ckDocu=" + number.
    void report(uint64_t number);
    /// Where the page resolves the document's relative references (empty: nowhere).
    void setBase(const std::string& address);
    /// What assistive technology calls the document being edited (its file name); the page's
    /// own title stays as it is.
    void setName(const std::string& name);
    /// Tells a new page the base and the name given last, before it makes its editor.
    void repeatBase();
    /// Asks the page where the user is (selection and scroll position), answered by "ckPlace".
    void askPlace();
    /// Puts the user back where `place` (from "ckPlace") says, and gives CKEditor the focus.
    void restorePlace(const std::string& place);
    /// Gives CKEditor's file-browser callback `number` (digits only) the chosen address.
    void answerBrowse(const std::string& number, const std::string& address);

    /// Editing from outside the keyboard (the Edit menu).
    enum class Edit { Undo, Cut, Copy, Paste, Delete, SelectAll };
    void edit(Edit command);
    /// Answers whether there is something to undo in the editor.
    void askCanUndo(std::function<void(bool)> answer);

    /// Documents and commands still waiting to go into the page behind a document in pieces.
    size_t outgoingCount() const { return outgoing_.size(); }

private:
    // Runs `script` now, or after the document still going in pieces.
    void send(std::string script);
    // Runs the engine's editing command `name` now, or after the document going in pieces.
    void sendEditing(std::string name);
    // Sends the next piece, and the commands waiting up to the piece after it.
    void sendSome();

    WebEngine& engine_;
    ChannelLimits limits_;
    // What waits to go into the page: a document in pieces (load != 0), a command's script,
    // or the name of an engine editing command (editing).
    struct Outgoing {
        uint64_t load = 0;
        std::string text;
        bool editing = false;
    };
    std::deque<Outgoing> outgoing_;
    size_t pieceOffset_ = 0; // bytes of the front document already sent
    size_t piecesSent_ = 0;
    uint64_t lastLoad_ = 0;
    bool turnAsked_ = false;
    // The folder address the document resolves against; empty: none.
    std::string base_;
    // The document's name for assistive technology; empty: CKEditor's own.
    std::string name_;
};
