// The main window for a screen-reader user and a keyboard-only user: its accessible tree read
// through AT-SPI by a separate client (as Orca reads it), actions run from there, the toolbar
// driven by keys on the real X display, the About window's link reached with Tab, the
// desktop's recently used list written by GTK, and files dragged in through XDND from a
// small window of another program. The platform's menus and dialogs are recorded
// instead of shown. The test runs on a session bus of its own, where the accessibility bus
// starts on demand.

#include "EventWait.h"
#include "MainWindowRig.h"
#include "TestFiles.h"
#include "WindowShortcuts.h"
#include "Window_About.h"
#include "Window_Main.h"

#include <LinkLabel.h>
#include <Pellam.h>
#include <Pellamvw.h>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <sstream>
#include <tsButton.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/simplebook.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;
namespace fs = std::filesystem;
using Call = RecordingServices::Call;

namespace {

// One object of the tree as the client printed it.
struct Node {
    int depth = 0;
    std::string role, name, description, states, actions;
    bool has(const std::string& state) const {
        std::stringstream list(states);
        for (std::string s; std::getline(list, s, ',');)
            if (s == state)
                return true;
        return false;
    }
};

// Runs the AT-SPI client with `args` while the window goes on answering; its output, or
// nothing when it failed.
std::optional<std::string> probe(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"/usr/bin/python3", ATSPI_PROBE};
    const std::string pid = std::to_string(::getpid());
    argv.push_back(pid.c_str());
    for (const auto& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    GError* error = nullptr;
    GSubprocess* process = g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error);
    if (!process) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return std::nullopt;
    }
    struct Result {
        bool done = false;
        bool ok = false;
        std::string out;
    } result;
    g_subprocess_communicate_utf8_async(
        process, nullptr, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
            auto* r = static_cast<Result*>(data);
            gchar* out = nullptr;
            if (g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), res, &out, nullptr,
                                                     nullptr)) {
                r->ok = g_subprocess_get_if_exited(G_SUBPROCESS(source)) &&
                        g_subprocess_get_exit_status(G_SUBPROCESS(source)) == 0;
                r->out = out ? out : "";
            }
            g_free(out);
            r->done = true;
        },
        &result);
    const bool done = waitUntil([&] { return result.done; }, 90s);
    if (!done)
        g_subprocess_force_exit(process);
    waitUntil([&] { return result.done; }, 10s);
    g_object_unref(process);
    if (!result.ok)
        return std::nullopt;
    return result.out;
}

std::vector<Node> readTree() {
    std::vector<Node> nodes;
    const auto out = probe({"dump"});
    if (!out)
        return nodes;
    std::stringstream lines(*out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string f; std::getline(parts, f, '\t');)
            fields.push_back(f);
        fields.resize(6);
        nodes.push_back(
            {std::atoi(fields[0].c_str()), fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return nodes;
}

const Node* named(const std::vector<Node>& nodes, const std::string& name) {
    for (const Node& n : nodes)
        if (n.name == name)
            return &n;
    return nullptr;
}

// The toolbar's button of that name (the menu bar has a "Help" too).
const Node* button(const std::vector<Node>& nodes, const std::string& name) {
    for (const Node& n : nodes)
        if (n.name == name && n.role.find("button") != std::string::npos)
            return &n;
    return nullptr;
}

std::string uriOf(const fs::path& file) {
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    std::string text = uri ? uri : "";
    g_free(uri);
    return text;
}

const fs::path dir = fs::temp_directory_path() / ("assistive-test-" + std::to_string(::getpid()));

class AssistiveAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::create_directories(dir);
        window = Window_Main::instance();
        ASSERT_TRUE(MainWindowRig::waitForEditor(window));
    }
    static void TearDownTestSuite() {
        if (Window_Main::existing())
            Window_Main::existing()->Destroy();
        drainEvents();
        fs::remove_all(dir);
    }

    void SetUp() override {
        services = MainWindowRig::recordServices(
                       window, {Call::Menus, Call::OpenDialog, Call::SaveDialog, Call::Messages,
                                Call::SaveQuestion, Call::Clipboard, Call::About, Call::Printing,
                                Call::Timers})
                       .get();
        services->unansweredSave = WindowServices::SaveAnswer::Discard;
        window->controls().tsButton_Editor->Pressed(true);
        window->Raise();
    }

    static GtkWidget* engine() {
        return GTK_WIDGET(window->controls().Pellam1->Pellamvw1->webView()->GetNativeBackend());
    }
    static bool editorHasFocus() { return gtk_widget_has_focus(engine()); }
    static bool focusEditor() {
        gtk_window_present(GTK_WINDOW(window->GetHandle()));
        gtk_widget_grab_focus(engine());
        return waitUntil([] { return window->IsActive() && editorHasFocus(); });
    }
    static void press(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
    }
    static tsButton* focused() {
        for (tsButton* b : WindowShortcuts::toolbarOrder(*window))
            if (b->HasFocus())
                return b;
        return nullptr;
    }

    static inline Window_Main* window = nullptr;
    RecordingServices* services = nullptr;
};

TEST_F(AssistiveAccessTest, theToolbarIsNamedDescribedAndSaysWhichViewIsShown) {
    const std::vector<Node> tree = readTree();
    ASSERT_FALSE(tree.empty()) << "the AT-SPI client could not read the program";
    const Node* strip = named(tree, "Toolbar");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->role, "tool bar");

    struct Expected {
        const char* name;
        const char* role;
        const char* description;
        bool enabled;
        bool checked;
    };
    const Expected buttons[] = {
        {"Editor", "toggle button", "Editor (Ctrl+1)\\nCtrl+right-click", true, true},
        {"Preview", "toggle button", "Preview (Ctrl+2)", true, false},
        {"Open", "push button", "Open (Ctrl+O)\\nFrom Clipboard: Ctrl+Shift+O", true, false},
        {"Save", "push button", "Save (Ctrl+S)\\nTo Clipboard: Ctrl+Shift+S", true, false},
        {"Print", "push button", "Print (Ctrl+P)", false, false},
        {"Clear", "push button", "Clear: starts an empty document", true, false},
        {"Help", "push button", "Help (F1)", true, false},
    };
    for (const Expected& e : buttons) {
        SCOPED_TRACE(e.name);
        const Node* b = button(tree, e.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->role, e.role);
        EXPECT_EQ(b->depth, strip->depth + 1);
        EXPECT_EQ(b->description.rfind(e.description, 0), 0u) << b->description;
        EXPECT_EQ(b->has("enabled"), e.enabled) << b->states;
        EXPECT_EQ(b->has("checked"), e.checked) << b->states;
        EXPECT_TRUE(b->has("focusable")) << b->states;
        EXPECT_EQ(b->actions, "click");
    }
    // The editing area is named after the document, not after the page that holds CKEditor.
    const Node* editor = named(tree, window->commands().ck_filename);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->description, "The document, for editing");
}

TEST_F(AssistiveAccessTest, actionsRunFromTheClientDoWhatAClickDoes) {
    ASSERT_EQ(probe({"do", "Preview", "click"}), "done\n");
    ASSERT_TRUE(waitUntil([] { return window->controls().PagePanel1->GetSelection() == 2; }));
    EXPECT_TRUE(window->controls().tsButton_Print->IsEnabled());
    // The client hears which view is now the current one.
    const std::vector<Node> tree = readTree();
    ASSERT_NE(button(tree, "Preview"), nullptr);
    EXPECT_TRUE(button(tree, "Preview")->has("checked"));
    EXPECT_FALSE(button(tree, "Editor")->has("checked"));
    EXPECT_TRUE(button(tree, "Print")->has("enabled"));

    ASSERT_EQ(probe({"do", "Help", "click"}), "done\n");
    ASSERT_TRUE(waitUntil([&] { return services->menus.size() == 1; }));
    EXPECT_EQ(services->menus[0].items,
              (std::vector<std::string>{"Help Topics", "Check For Update", "-", "About"}));

    window->controls().tsButton_Editor->Pressed(true);
    EXPECT_FALSE(button(readTree(), "Print")->has("enabled"));
}

TEST_F(AssistiveAccessTest, theAboutLinkIsALinkWithItsAddressReachedWithTabAndOpenedWithEnter) {
    std::vector<std::string> opened;
    LinkLabel::setUrlOpenerForTesting([&](const std::string& url) { opened.push_back(url); });
    Window_About* about = Window_About::instance("4.22.1");
    about->Show();
    gtk_window_present(GTK_WINDOW(about->GetHandle()));
    ASSERT_TRUE(waitUntil([&] { return about->IsActive(); }));
    const std::string url = about->LinkLabel1->URL;

    const std::vector<Node> tree = readTree();
    const Node* link = named(tree, about->LinkLabel1->GetLabelText().utf8_string());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role, "link");
    EXPECT_EQ(link->description, url);
    EXPECT_EQ(link->actions, "click");
    ASSERT_EQ(probe({"do", link->name, "click"}), "done\n");
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));

    // From the OK button, Tab goes to the link, and on round to the button again.
    about->Button_Ok->SetFocus();
    ASSERT_TRUE(waitUntil([&] { return about->Button_Ok->HasFocus(); }));
    press(WXK_TAB);
    ASSERT_TRUE(waitUntil([&] { return about->LinkLabel1->HasFocus(); }));
    press(WXK_TAB);
    ASSERT_TRUE(waitUntil([&] { return about->Button_Ok->HasFocus(); }));
    press(WXK_TAB);
    ASSERT_TRUE(waitUntil([&] { return about->LinkLabel1->HasFocus(); }));
    ASSERT_TRUE(about->LinkLabel1->HasFocus());
    press(WXK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened, (std::vector<std::string>{url, url}));
    EXPECT_TRUE(about->IsShown());

    about->Destroy();
    drainEvents();
    LinkLabel::setUrlOpenerForTesting({});
}

TEST_F(AssistiveAccessTest, f6ReachesTheToolbarWhereArrowsMoveAndSpaceEnterAndDownAct) {
    ASSERT_TRUE(focusEditor());
    press(WXK_F6);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Editor; }));

    // Left of the first stays; Right walks the strip, passing over the disabled Print.
    press(WXK_LEFT);
    press(WXK_RIGHT);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Preview; }));
    press(WXK_RIGHT);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Open; }));
    press(WXK_DOWN);
    ASSERT_TRUE(waitUntil([&] { return services->menus.size() == 1; }));
    EXPECT_EQ(services->menus[0].items, (std::vector<std::string>{"From File", "From Clipboard"}));
    press(WXK_RIGHT);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Save; }));
    press(WXK_RIGHT);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Clear; }));
    press(WXK_END);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Help; }));
    press(WXK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return services->menus.size() == 2; }));
    EXPECT_EQ(services->menus[1].items.front(), "Help Topics");

    // Space on Preview switches the view, and Print becomes reachable.
    press(WXK_HOME);
    press(WXK_RIGHT);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Preview; }));
    press(WXK_SPACE);
    ASSERT_TRUE(waitUntil([] { return window->controls().PagePanel1->GetSelection() == 2; }));
    press(WXK_RIGHT);
    press(WXK_RIGHT);
    press(WXK_RIGHT);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Print; }));

    // Escape goes back to the page shown; the buttons are not Tab stops afterwards.
    press(WXK_ESCAPE);
    ASSERT_TRUE(waitUntil([] { return focused() == nullptr; }));
    for (tsButton* b : WindowShortcuts::toolbarOrder(*window))
        EXPECT_FALSE(gtk_widget_get_can_focus(b->GetHandle())) << b->GetName();

    // From the editor again, F6 enters and F6 leaves.
    window->controls().tsButton_Editor->Pressed(true);
    ASSERT_TRUE(focusEditor());
    press(WXK_F6);
    ASSERT_TRUE(waitUntil([] { return focused() == window->controls().tsButton_Editor; }));
    press(WXK_F6);
    ASSERT_TRUE(waitUntil([] { return editorHasFocus(); }));
}

TEST_F(AssistiveAccessTest, theClipboardCommandsHaveKeysInsideTheEditor) {
    ASSERT_TRUE(focusEditor());
    press('O', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(waitUntil([&] { return services->clipboardRequests == 1; }));
    press('S', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(waitUntil([&] { return services->clipboardWrites.size() == 1; }));
    EXPECT_TRUE(services->menus.empty());
    EXPECT_EQ(services->openDialogs, 0);
}

// The real recent manager, writing into this test's own data folder.
TEST_F(AssistiveAccessTest, anOpenedFileReachesTheDesktopsRecentList) {
    const char* data = g_getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(fs::path(data).parent_path(), fs::path(HTMLED_TEST_DATA_PARENT));
    const fs::path list = fs::path(data) / "recently-used.xbel";
    const fs::path file = dir / "recent page.html";
    std::ofstream(file) << "<p>recent</p>";

    // The recording services leave the recent list to the real ones.
    window->commands().openFile(file);
    EXPECT_TRUE(waitUntil([&] { return readBytes(list).find(uriOf(file)) != std::string::npos; }))
        << readBytes(list);
    EXPECT_EQ(window->commands().ck_filename, "recent page.html");
    // The editor is named after the new document at once.
    AtkObject* editor = gtk_widget_get_accessible(engine());
    EXPECT_STREQ(atk_object_get_name(editor), "recent page.html");
}

std::vector<GSubprocess*> sources;

// Drags `uris` from a window of another program to `target`'s centre with the real pointer,
// and drops them there once the target's engine or drop site has heard the drag.
bool dragInto(wxWindow* target, const std::vector<std::string>& uris) {
    const fs::path ready = dir / "source-ready";
    fs::remove(ready);
    std::vector<const char*> argv = {"/usr/bin/python3", DRAG_SOURCE, "20", "20", ready.c_str()};
    for (const auto& u : uris)
        argv.push_back(u.c_str());
    argv.push_back(nullptr);
    GSubprocess* source = g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_NONE, nullptr);
    if (!source || !waitUntil([&] { return fs::exists(ready); }))
        return false;
    GtkWidget* widget = target->GetHandle();
    if (auto* view = dynamic_cast<wxWebView*>(target))
        widget = GTK_WIDGET(view->GetNativeBackend());
    // Heard on its way to whoever handles it (wx's drop sites answer before anyone else).
    struct Heard {
        GtkWidget* widget;
        int motions = 0;
        GdkDragContext* context = nullptr;
    } heardState{widget};
    const auto heard = [&heardState](int motions) { return heardState.motions >= motions; };
    const guint signal = g_signal_lookup("drag-motion", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(
        signal, 0,
        +[](GSignalInvocationHint*, guint, const GValue* values, gpointer state) -> gboolean {
            auto* h = static_cast<Heard*>(state);
            if (g_value_get_object(&values[0]) == G_OBJECT(h->widget)) {
                ++h->motions;
                h->context = GDK_DRAG_CONTEXT(g_value_get_object(&values[1]));
            }
            return TRUE;
        },
        &heardState, nullptr);
    wxUIActionSimulator sim;
    sim.MouseMove(100, 70);
    sim.MouseDown();
    const wxPoint to = target->GetScreenRect().GetPosition() + target->GetSize() / 2;
    // Past GTK's drag threshold in small steps, then over to the target.
    for (int i = 1; i <= 10; ++i) {
        sim.MouseMove(100 + i * 4, 70 + i * 2);
        drainEvents();
    }
    for (int i = 1; i <= 10; ++i) {
        sim.MouseMove(wxPoint(140, 90) + (to - wxPoint(140, 90)) * i / 10);
        drainEvents();
    }
    // Dropped once the target has said it takes the drag, and the display has its answer: the
    // pointer is driven through another connection, which could otherwise overtake it.
    const bool reached = waitUntil(
        [&] { return heard(1) && gdk_drag_context_get_selected_action(heardState.context) != 0; });
    gdk_display_sync(gdk_display_get_default());
    sim.MouseUp();
    g_signal_remove_emission_hook(signal, hook);
    // Left running: the target may ask for the data after the release.
    sources.push_back(source);
    return reached;
}

TEST_F(AssistiveAccessTest, filesDraggedFromAnotherProgramOpenOrGoInAsPictures) {
    window->Raise();
    std::ofstream(dir / "dropped.html") << "<p>Dropped on the editor</p>";
    std::ofstream(dir / "onto toolbar.html") << "<p>Dropped on a button</p>";
    std::ofstream(dir / "photo.png") << "not really a picture";

    // A page dropped on the editor opens as Open, From File would: no address typed in.
    ASSERT_TRUE(
        dragInto(window->controls().Pellam1->Pellamvw1->webView(), {uriOf(dir / "dropped.html")}));
    ASSERT_TRUE(waitUntil([] { return window->commands().ck_filename == "dropped.html"; }));
    ASSERT_TRUE(waitUntil([] {
        return window->controls().Pellam1->rawHTML().find("Dropped on the editor") !=
               std::string::npos;
    }));
    EXPECT_EQ(window->controls().Pellam1->rawHTML().find("file://"), std::string::npos);

    // A picture dropped into the editor goes in as a picture, and the document keeps its name.
    ASSERT_TRUE(
        dragInto(window->controls().Pellam1->Pellamvw1->webView(), {uriOf(dir / "photo.png")}));
    ASSERT_TRUE(waitUntil([] {
        return window->controls().Pellam1->rawHTML().find("src=\"file://") != std::string::npos;
    })) << window->controls().Pellam1->rawHTML();
    EXPECT_NE(window->controls().Pellam1->rawHTML().find("<img"), std::string::npos);
    EXPECT_EQ(window->commands().ck_filename, "dropped.html");

    // On the toolbar, a page opens too (the unsaved picture is let go of as the user says).
    ASSERT_TRUE(dragInto(window->controls().tsButton_Open, {uriOf(dir / "onto toolbar.html")}));
    ASSERT_TRUE(waitUntil([] { return window->commands().ck_filename == "onto toolbar.html"; }));
    for (GSubprocess* source : sources) {
        g_subprocess_force_exit(source);
        g_object_unref(source);
    }
    sources.clear();
}

} // namespace
