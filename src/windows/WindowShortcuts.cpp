#include "WindowShortcuts.h"

#include "CommandTable.h"
#include "Window_Main.h"

#include <Pellam.h>
#include <Pellamvw.h>
#include <algorithm>
#include <climits>
#include <gtk/gtk.h>
#include <iterator>
#include <tsButton.h>
#include <wx/event.h>
#include <wx/webview.h>

namespace WindowShortcuts {

const Command* find(int keyCode, unsigned modifiers) {
    // Any modifier but these makes a key no shortcut, so the editor keeps it.
    if (modifiers & ~unsigned(wxMOD_CONTROL | wxMOD_SHIFT | wxMOD_ALT))
        return nullptr;
    KeyChord chord{.control = (modifiers & wxMOD_CONTROL) != 0,
                   .shift = (modifiers & wxMOD_SHIFT) != 0,
                   .alt = (modifiers & wxMOD_ALT) != 0};
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        chord.key = char(keyCode);
    else if (keyCode >= WXK_F1 && keyCode <= WXK_F24)
        chord.function = keyCode - WXK_F1 + 1;
    else
        return nullptr;
    return CommandTable::forKey(chord);
}

const Command* find(const wxKeyEvent& event) {
    int key = event.GetKeyCode();
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9)
        key = '0' + (key - WXK_NUMPAD0);
    return find(key, unsigned(event.GetModifiers()));
}

namespace {
// The page now shown takes the keys; the focus would otherwise stay with the hidden one. The
// engine's own widget is focused, not only its wx wrapper, so typing goes into the page.
void focusPage(wxWebView* view) {
    view->SetFocus();
    if (void* engine = view->GetNativeBackend())
        gtk_widget_grab_focus(GTK_WIDGET(engine));
}

tsButton* focusedButton(Window_Main& window) {
    for (tsButton* b : toolbarOrder(window))
        if (b->HasFocus())
            return b;
    return nullptr;
}

// The page the strip's view buttons say is shown.
void focusShownPage(Window_Main& window) {
    if (window.controls().tsButton_Preview->Pressed() &&
        window.controls().HTMLViewer1->GetNativeBackend())
        focusPage(window.controls().HTMLViewer1);
    else
        focusPage(window.controls().Pellam1->Pellamvw1->webView());
}

void toggleToolbarFocus(Window_Main& window) {
    if (focusedButton(window)) {
        focusShownPage(window);
        return;
    }
    // The current view's button first, as a tab list is entered at its current tab.
    tsButton* start = window.controls().tsButton_Preview->Pressed()
                          ? window.controls().tsButton_Preview
                          : window.controls().tsButton_Editor;
    if (!start->IsEnabled())
        start = stepFrom(window, start, INT_MIN);
    start->takeKeyboardFocus();
}

// The strip's own keys, heard by the focused button after the window's shortcuts.
void onToolbarKey(Window_Main& window, tsButton* button, wxKeyEvent& event) {
    if (event.GetModifiers() != wxMOD_NONE) {
        event.Skip();
        return;
    }
    int step = 0;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        step = -1;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        step = 1;
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        step = INT_MIN;
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        step = INT_MAX;
        break;
    case WXK_ESCAPE:
        focusShownPage(window);
        return;
    default:
        event.Skip();
        return;
    }
    stepFrom(window, button, step)->takeKeyboardFocus();
}
} // namespace

void run(Window_Main& window, const Command& command) {
    if (command.id == CommandId::ToolbarFocus) {
        toggleToolbarFocus(window);
        return;
    }
    window.runCommandFromKey(command);
    // The page of the view the key brought up takes the keys.
    if (const auto view = command.shows ? command.shows : command.worksIn)
        focusPage(*view == DocumentView::View::Preview
                      ? window.controls().HTMLViewer1
                      : window.controls().Pellam1->Pellamvw1->webView());
}

std::vector<tsButton*> toolbarOrder(Window_Main& window) {
    std::vector<tsButton*> buttons = {
        window.controls().tsButton_Editor, window.controls().tsButton_Preview,
        window.controls().tsButton_Open,   window.controls().tsButton_Save,
        window.controls().tsButton_Print,  window.controls().tsButton_Clear,
        window.controls().tsButton_Help};
    std::stable_sort(buttons.begin(), buttons.end(), [](tsButton* a, tsButton* b) {
        return a->GetPosition().x < b->GetPosition().x;
    });
    return buttons;
}

tsButton* stepFrom(Window_Main& window, tsButton* from, int step) {
    const std::vector<tsButton*> buttons = toolbarOrder(window);
    const auto usable = [](tsButton* b) { return b->IsEnabled() && b->IsShown(); };
    if (step == INT_MIN || step == INT_MAX) {
        std::vector<tsButton*> enabled;
        std::copy_if(buttons.begin(), buttons.end(), std::back_inserter(enabled), usable);
        if (enabled.empty())
            return from;
        return step == INT_MIN ? enabled.front() : enabled.back();
    }
    auto at = std::find(buttons.begin(), buttons.end(), from);
    if (at == buttons.end())
        return from;
    // GNOME's toolbars stop at the ends rather than wrap.
    for (auto i = at - buttons.begin() + step; i >= 0 && i < std::ptrdiff_t(buttons.size());
         i += step)
        if (usable(buttons[size_t(i)]))
            return buttons[size_t(i)];
    return from;
}

namespace {

const Command* findKey(const GdkEventKey& event) {
    guint keyval = gdk_keyval_to_upper(event.keyval);
    int key = 0;
    if ((keyval >= 'A' && keyval <= 'Z') || (keyval >= '0' && keyval <= '9'))
        key = int(keyval);
    else if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        key = '0' + int(keyval - GDK_KEY_KP_0);
    else if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        key = WXK_F1 + int(keyval - GDK_KEY_F1);
    else
        return nullptr;
    unsigned modifiers = wxMOD_NONE;
    if (event.state & GDK_CONTROL_MASK)
        modifiers |= wxMOD_CONTROL;
    if (event.state & GDK_SHIFT_MASK)
        modifiers |= wxMOD_SHIFT;
    if (event.state & (GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK))
        modifiers |= wxMOD_ALT;
    return find(key, modifiers);
}

void runLater(Window_Main& window, const Command& command) {
    // Outside the key handler, since most commands open a modal dialog.
    window.CallAfter([&window, &command] { run(window, command); });
}

// A web view hands a key to its page before anyone else hears of it, and passes it on only
// when the page leaves it alone, so CKEditor would act on the shortcut first (or keep it).
// This handler runs before the engine's own.
gboolean onEngineKeyPress(GtkWidget*, GdkEventKey* event, gpointer window) {
    const Command* command = findKey(*event);
    if (!command)
        return FALSE;
    runLater(*static_cast<Window_Main*>(window), *command);
    return TRUE;
}

// Whenever a web view (the editor, or the preview once it exists) takes the focus, its
// engine gets the handler above, once.
void onFocusWidget(GtkWindow*, GtkWidget* widget, gpointer window) {
    static const GType webView = g_type_from_name("WebKitWebView");
    if (!widget || !webView || !G_TYPE_CHECK_INSTANCE_TYPE(widget, webView))
        return;
    if (g_object_get_data(G_OBJECT(widget), "html-editor-shortcuts"))
        return;
    g_object_set_data(G_OBJECT(widget), "html-editor-shortcuts", window);
    g_signal_connect(widget, "key-press-event", G_CALLBACK(onEngineKeyPress), window);
}

} // namespace

void attach(Window_Main& window) {
    for (tsButton* button : toolbarOrder(window))
        button->Bind(wxEVT_KEY_DOWN,
                     [&window, button](wxKeyEvent& event) { onToolbarKey(window, button, event); });

    // Keys on the window's other controls reach the frame before the control itself.
    window.Bind(wxEVT_CHAR_HOOK, [&window](wxKeyEvent& event) {
        if (const Command* command = find(event))
            runLater(window, *command);
        else
            event.Skip();
    });
    g_signal_connect(GTK_WINDOW(window.GetHandle()), "set-focus", G_CALLBACK(onFocusWidget),
                     &window);
    onFocusWidget(nullptr,
                  GTK_WIDGET(window.controls().Pellam1->Pellamvw1->webView()->GetNativeBackend()),
                  &window);
}

} // namespace WindowShortcuts
