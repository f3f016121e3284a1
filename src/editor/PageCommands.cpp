#include "PageCommands.h"

#include "EditorEditing.h"
#include "EditorText.h"

#include <algorithm>

PageCommands::PageCommands(WebEngine& engine, ChannelLimits limits)
    : engine_(engine), limits_(limits) {}

void PageCommands::insertHTML(const std::string& html) {
    if (html.empty())
        return;
    send("myCKE.insertHtml('" + EditorText::jsStringBody(html) + "');");
}

void PageCommands::insertText(const std::string& text) {
    if (text.empty())
        return;
    send("myCKE.insertText('" + EditorText::jsStringBody(text) + "');");
}

void PageCommands::setBase(const std::string& address) {
    base_ = address;
    send("htmledSetBase('" + EditorText::jsStringBody(address) + "');");
}

void PageCommands::repeatBase() {
    if (!base_.empty())
        send("htmledSetBase('" + EditorText::jsStringBody(base_) + "');");
    if (!name_.empty())
        send("htmledSetName('" + EditorText::jsStringBody(name_) + "');");
}

void PageCommands::setName(const std::string& name) {
    name_ = name;
    send("htmledSetName('" + EditorText::jsStringBody(name) + "');");
}

void PageCommands::loadHTML(const std::string& html) {
    if (html.empty())
        return;
    if (html.size() > limits_.scriptPieceBytes) {
        outgoing_.push_back({++lastLoad_, html});
        if (outgoing_.size() == 1)
            sendSome();
        return;
    }
    // Escaped straight into the script: a document is copied once on the way out.
    std::string script = "htmledSetData('";
    EditorText::appendJsStringBody(script, html);
    script += "');";
    send(std::move(script));
}

void PageCommands::send(std::string script) {
    if (outgoing_.empty())
        engine_.runScript(script);
    else
        outgoing_.push_back({0, std::move(script)});
}

void PageCommands::sendEditing(std::string name) {
    if (outgoing_.empty())
        engine_.runEditingCommand(name);
    else
        outgoing_.push_back({0, std::move(name), true});
}

void PageCommands::sendSome() {
    turnAsked_ = false;
    bool pieceSent = false;
    while (!outgoing_.empty()) {
        Outgoing& front = outgoing_.front();
        if (front.load == 0) {
            if (front.editing)
                engine_.runEditingCommand(front.text);
            else
                engine_.runScript(front.text);
            outgoing_.pop_front();
            continue;
        }
        if (pieceSent)
            break;
        pieceSent = true;
        const std::string_view document = front.text;
        size_t end = std::min(document.size(), pieceOffset_ + limits_.scriptPieceBytes);
        // Between characters: each piece becomes a string of its own in the page.
        size_t cut = end;
        while (cut > pieceOffset_ && cut < document.size() &&
               (static_cast<unsigned char>(document[cut]) & 0xC0) == 0x80)
            --cut;
        if (cut > pieceOffset_)
            end = cut;
        const std::string load = std::to_string(front.load);
        std::string script = "htmledPiece(" + load + "," + std::to_string(piecesSent_) + ",'";
        EditorText::appendJsStringBody(script, document.substr(pieceOffset_, end - pieceOffset_));
        script += "');";
        ++piecesSent_;
        pieceOffset_ = end;
        if (end == document.size()) {
            script += "htmledLoadPieces(" + load + "," + std::to_string(piecesSent_) + ");";
            pieceOffset_ = 0;
            piecesSent_ = 0;
            outgoing_.pop_front();
        }
        engine_.runScript(script);
    }
    if (!outgoing_.empty() && !turnAsked_) {
        turnAsked_ = true;
        engine_.nextTurn([this] { sendSome(); });
    }
}

void PageCommands::scrollBottom() {
    send("myCKEscrollBottom();");
}
void PageCommands::scrollTop() {
    send("myCKEscrollTop();");
}
void PageCommands::source() {
    send("");
}

void PageCommands::report(uint64_t number) {
    send("htmledReport(" + std::to_string(number) + ");");
}

void PageCommands::answerBrowse(const std::string& number, const std::string& address) {
    send("CKEDITOR.tools.callFunction(" + number + ", '" + EditorText::jsStringBody(address) +
         "');");
}

void PageCommands::askPlace() {
    send("htmledSendPlace();");
}

void PageCommands::restorePlace(const std::string& place) {
    send("htmledRestorePlace('" + EditorText::jsStringBody(place) + "');");
}

void PageCommands::edit(Edit command) {
    if (command == Edit::Undo)
        return send(std::string(EditorEditing::undoScript));
    // A change the engine makes on its own is taken into CKEditor's history by a snapshot on
    // either side, which also has CKEditor report it.
    const bool changesDocument = command == Edit::Cut || command == Edit::Delete;
    if (changesDocument)
        send(std::string(EditorEditing::snapshotScript));
    switch (command) {
    case Edit::Cut:
        sendEditing("Cut");
        break;
    case Edit::Copy:
        sendEditing("Copy");
        break;
    case Edit::Paste:
        sendEditing("Paste");
        break;
    case Edit::Delete:
        sendEditing("Delete");
        break;
    case Edit::SelectAll:
        sendEditing("SelectAll");
        break;
    case Edit::Undo:
        break;
    }
    if (changesDocument)
        send(std::string(EditorEditing::snapshotScript));
}

void PageCommands::askCanUndo(std::function<void(bool)> answer) {
    engine_.ask(std::string(EditorEditing::canUndoExpression), std::move(answer));
}
