#include "WindowShortcuts.h"

#include "Window_Main.h"

#include <Pellam.h>
#include <Pellamvw.h>
#include <gtk/gtk.h>
#include <tsButton.h>
#include <wx/event.h>
#include <wx/webview.h>

namespace WindowShortcuts {

const std::vector<Shortcut>& table() {
    static const std::vector<Shortcut> shortcuts = {
        {'O', "tsButton_Open", "Open (Ctrl+O)", Command::OpenFromFile},
        {'S', "tsButton_Save", "Save (Ctrl+S)", Command::SaveToFile},
        {'P', "tsButton_Print", "Print (Ctrl+P)", Command::Print},
        {'1', "tsButton_Editor",
         "Editor (Ctrl+1)\nCtrl+right-click a misspelt word for spelling suggestions",
         Command::ShowEditor},
        {'2', "tsButton_Preview", "Preview (Ctrl+2)", Command::ShowPreview},
        {WXK_F1, "tsButton_Help", "Help (F1)", Command::Help},
    };
    return shortcuts;
}

const Shortcut* find(int keyCode, unsigned modifiers) {
    // F1 alone; everything else with Control alone, so Ctrl+Shift+S and the like stay with
    // the editor.
    const unsigned wanted = keyCode == WXK_F1 ? wxMOD_NONE : wxMOD_CONTROL;
    if (modifiers != wanted)
        return nullptr;
    for (const Shortcut& shortcut : table())
        if (shortcut.keyCode == keyCode)
            return &shortcut;
    return nullptr;
}

const Shortcut* find(const wxKeyEvent& event) {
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
} // namespace

void run(Window_Main& window, Command command) {
    switch (command) {
    case Command::OpenFromFile:
        window.commands_.openFromFile();
        break;
    case Command::SaveToFile:
        window.commands_.saveToFile();
        break;
    case Command::Print:
        // A latched button raises nothing, so an open preview is not refreshed twice.
        window.tsButton_Preview->Pressed(true);
        window.commands_.tsButton_Print_Action();
        focusPage(window.HTMLViewer1);
        break;
    case Command::ShowEditor:
        window.tsButton_Editor->Pressed(true);
        focusPage(window.Pellam1->Pellamvw1->webView());
        break;
    case Command::ShowPreview:
        window.tsButton_Preview->Pressed(true);
        focusPage(window.HTMLViewer1);
        break;
    case Command::Help:
        window.commands_.tsButton_Help_Action();
        break;
    }
}

namespace {

const Shortcut* findKey(const GdkEventKey& event) {
    guint keyval = gdk_keyval_to_upper(event.keyval);
    int key = 0;
    if ((keyval >= 'A' && keyval <= 'Z') || (keyval >= '0' && keyval <= '9'))
        key = int(keyval);
    else if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        key = '0' + int(keyval - GDK_KEY_KP_0);
    else if (keyval == GDK_KEY_F1)
        key = WXK_F1;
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

void runLater(Window_Main& window, Command command) {
    // Outside the key handler, since most commands open a modal dialog.
    window.CallAfter([&window, command] { run(window, command); });
}

// A web view hands a key to its page before anyone else hears of it, and passes it on only
// when the page leaves it alone, so CKEditor would act on the shortcut first (or keep it).
// This handler runs before the engine's own.
gboolean onEngineKeyPress(GtkWidget*, GdkEventKey* event, gpointer window) {
    const Shortcut* shortcut = findKey(*event);
    if (!shortcut)
        return FALSE;
    runLater(*static_cast<Window_Main*>(window), shortcut->command);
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
    for (const Shortcut& shortcut : table())
        if (wxWindow* button = window.FindWindow(shortcut.button))
            button->SetToolTip(shortcut.tooltip);

    // Keys on the window's other controls reach the frame before the control itself.
    window.Bind(wxEVT_CHAR_HOOK, [&window](wxKeyEvent& event) {
        if (const Shortcut* shortcut = find(event))
            runLater(window, shortcut->command);
        else
            event.Skip();
    });
    g_signal_connect(GTK_WINDOW(window.GetHandle()), "set-focus", G_CALLBACK(onFocusWidget),
                     &window);
    onFocusWidget(nullptr, GTK_WIDGET(window.Pellam1->Pellamvw1->webView()->GetNativeBackend()),
                  &window);
}

} // namespace WindowShortcuts
