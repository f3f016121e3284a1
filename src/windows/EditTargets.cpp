#include "EditTargets.h"

#include <Pellamvw.h>
#include <functional>
#include <gtk/gtk.h>
#include <string>
#include <webkit2/webkit2.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>
#include <wx/webview.h>

namespace {

class TextFieldTarget : public EditTarget {
public:
    explicit TextFieldTarget(wxTextCtrl* text) : text_(text) {}
    const void* control() const override { return text_.get(); }
    void queryAbilities(std::function<void(EditAbilities)> done) override {
        EditAbilities a;
        if (text_) {
            a.undo = text_->CanUndo();
            a.cut = text_->CanCut();
            a.copy = text_->CanCopy();
            a.paste = text_->CanPaste();
            a.del = text_->IsEditable() && text_->CanCopy();
            a.selectAll = !text_->IsEmpty();
        }
        done(a);
    }
    void perform(EditCommand command) override {
        if (!text_)
            return;
        switch (command) {
        case EditCommand::Undo:
            text_->Undo();
            break;
        case EditCommand::Cut:
            text_->Cut();
            break;
        case EditCommand::Copy:
            text_->Copy();
            break;
        case EditCommand::Paste:
            text_->Paste();
            break;
        case EditCommand::Delete: {
            long from = 0, to = 0;
            text_->GetSelection(&from, &to);
            text_->Remove(from, to);
            break;
        }
        case EditCommand::SelectAll:
            text_->SelectAll();
            break;
        }
    }

private:
    wxWeakRef<wxTextCtrl> text_;
};

WebKitWebView* engineOf(wxWebView* view) {
    return WEBKIT_WEB_VIEW(view->GetNativeBackend());
}

// Collects the engine's answers, each asked without waiting, and hands them on when the last
// one is in. The engine keeps the view alive until it has answered.
struct PendingAnswers {
    EditAbilities abilities;
    int outstanding = 0;
    bool editor = false;
    std::function<void(EditAbilities)> done;

    void one() {
        if (--outstanding > 0)
            return;
        abilities.del = abilities.cut;
        done(abilities);
        delete this;
    }
};

struct EngineQuestion {
    PendingAnswers* pending;
    bool EditAbilities::*field;
};

void askEngine(WebKitWebView* engine, const char* command, PendingAnswers* pending,
               bool EditAbilities::*field) {
    auto* question = new EngineQuestion{pending, field};
    webkit_web_view_can_execute_editing_command(
        engine, command, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<EngineQuestion> q(static_cast<EngineQuestion*>(data));
            q->pending->abilities.*(q->field) = webkit_web_view_can_execute_editing_command_finish(
                                                    WEBKIT_WEB_VIEW(source), result, nullptr) != 0;
            q->pending->one();
        },
        question);
}

using UndoQuestion = std::function<void(std::function<void(bool)>)>;

// Asks the engine, without waiting, what it can do on the focused frame; whether there is
// something to undo is asked of `askUndo` when there is one, else of the engine too.
void askAbilities(WebKitWebView* engine, std::function<void(EditAbilities)> done,
                  const UndoQuestion& askUndo) {
    g_object_ref(engine);
    auto* pending = new PendingAnswers;
    pending->done = [engine, done = std::move(done)](EditAbilities a) {
        g_object_unref(engine);
        done(a);
    };
    pending->abilities.selectAll = true;
    pending->outstanding = 4;
    askEngine(engine, WEBKIT_EDITING_COMMAND_CUT, pending, &EditAbilities::cut);
    askEngine(engine, WEBKIT_EDITING_COMMAND_COPY, pending, &EditAbilities::copy);
    askEngine(engine, WEBKIT_EDITING_COMMAND_PASTE, pending, &EditAbilities::paste);
    if (askUndo)
        askUndo([pending](bool undo) {
            pending->abilities.undo = undo;
            pending->one();
        });
    else
        askEngine(engine, WEBKIT_EDITING_COMMAND_UNDO, pending, &EditAbilities::undo);
}

// A web view showing a page (the preview): cut, copy, paste, delete and select all are the
// engine's own editing commands on the focused frame.
class WebViewTarget : public EditTarget {
public:
    explicit WebViewTarget(wxWebView* view) : view_(view) {}
    const void* control() const override { return view_.get(); }
    void queryAbilities(std::function<void(EditAbilities)> done) override {
        if (!view_)
            return done({});
        askAbilities(engineOf(view_.get()), std::move(done), {});
    }
    void perform(EditCommand command) override {
        if (!view_)
            return;
        WebKitWebView* engine = engineOf(view_.get());
        switch (command) {
        case EditCommand::Undo:
            webkit_web_view_execute_editing_command(engine, WEBKIT_EDITING_COMMAND_UNDO);
            break;
        case EditCommand::Cut:
            webkit_web_view_execute_editing_command(engine, WEBKIT_EDITING_COMMAND_CUT);
            break;
        case EditCommand::Copy:
            webkit_web_view_execute_editing_command(engine, WEBKIT_EDITING_COMMAND_COPY);
            break;
        case EditCommand::Paste:
            webkit_web_view_execute_editing_command(engine, WEBKIT_EDITING_COMMAND_PASTE);
            break;
        case EditCommand::Delete:
            webkit_web_view_execute_editing_command(engine, "Delete");
            break;
        case EditCommand::SelectAll:
            webkit_web_view_execute_editing_command(engine, WEBKIT_EDITING_COMMAND_SELECT_ALL);
            break;
        }
    }

private:
    wxWeakRef<wxWebView> view_;
};

// The editor's view: everything goes through its channel, so an edit runs after whatever the
// program sent the page before it (a document still going in in pieces, say). Undo is
// CKEditor's own.
class EditorTarget : public EditTarget {
public:
    explicit EditorTarget(Pellamvw* editor) : editor_(editor) {}
    const void* control() const override { return editor_ ? editor_->webView() : nullptr; }
    void queryAbilities(std::function<void(EditAbilities)> done) override {
        if (!editor_)
            return done({});
        askAbilities(engineOf(editor_->webView()), std::move(done),
                     [editor = editor_.get()](std::function<void(bool)> answer) {
                         editor->askCanUndo(std::move(answer));
                     });
    }
    void perform(EditCommand command) override {
        if (!editor_)
            return;
        editor_->edit(pageEdit(command));
    }

private:
    static PageCommands::Edit pageEdit(EditCommand command) {
        switch (command) {
        case EditCommand::Undo:
            return PageCommands::Edit::Undo;
        case EditCommand::Cut:
            return PageCommands::Edit::Cut;
        case EditCommand::Copy:
            return PageCommands::Edit::Copy;
        case EditCommand::Paste:
            return PageCommands::Edit::Paste;
        case EditCommand::Delete:
            return PageCommands::Edit::Delete;
        case EditCommand::SelectAll:
            break;
        }
        return PageCommands::Edit::SelectAll;
    }

    wxWeakRef<Pellamvw> editor_;
};

// The deepest wx control whose native widget holds `focus`.
wxWindow* controlHolding(wxWindow* window, GtkWidget* focus) {
    wxWindow* found = nullptr;
    std::function<void(wxWindow*)> visit = [&](wxWindow* w) {
        GtkWidget* handle = w->GetHandle();
        if (handle && (handle == focus || gtk_widget_is_ancestor(focus, handle)))
            found = w;
        for (wxWindow* child : w->GetChildren())
            if (!child->IsTopLevel())
                visit(child);
    };
    visit(window);
    return found;
}

} // namespace

std::shared_ptr<EditTarget> focusedEditTarget(wxWindow* window) {
    GtkWidget* top = window ? window->GetHandle() : nullptr;
    if (!top || !GTK_IS_WINDOW(top))
        return nullptr;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    if (!focus)
        return nullptr;
    wxWindow* control = controlHolding(window, focus);
    if (!control || control == window || !control->IsShownOnScreen())
        return nullptr;
    if (auto* text = dynamic_cast<wxTextCtrl*>(control))
        return std::make_shared<TextFieldTarget>(text);
    if (auto* view = dynamic_cast<wxWebView*>(control)) {
        if (auto* editor = dynamic_cast<Pellamvw*>(view->GetParent()))
            return std::make_shared<EditorTarget>(editor);
        return std::make_shared<WebViewTarget>(view);
    }
    return nullptr;
}
