// The real platform services of a window, on their own: deferred calls, the system clipboard
// (also with an owner that never answers), the pop-up menu driven by the keyboard, and the
// file dialogs with their filters, typed names and Return.

#include "EventWait.h"
#include "TempFolder.h"
#include "TextChecks.h"
#include "WxWindowServices.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The real deferred call runs once after its delay, and never after its services are gone.
TEST(WxWindowServicesTest, aDeferredCallRunsOnceAndDiesWithItsServices) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "deferred");
    int ran = 0, cancelledRan = 0;
    bool later = false;
    auto services = std::make_unique<WxWindowServices>(frame);
    auto doomed = std::make_unique<WxWindowServices>(frame);
    doomed->callLater(20, [&] { ++cancelledRan; });
    doomed.reset();
    services->callLater(20, [&] { ++ran; });
    services->callLater(120, [&] { later = true; });
    ASSERT_TRUE(waitUntil([&] { return later; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cancelledRan, 0);
    frame->Destroy();
    drainEvents();
}

// The clipboard's text as the services read it, waiting for their answer.
std::optional<WindowServices::ClipboardRead> readClipboard(WindowServices& services) {
    std::optional<WindowServices::ClipboardRead> read;
    services.readClipboardText([&](WindowServices::ClipboardRead r) { read = std::move(r); });
    if (!waitUntil([&] { return read.has_value(); }))
        return std::nullopt;
    return read;
}

TEST(WxWindowServicesTest, theClipboardCarriesUnicodeTextBothWays) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "clipboard");
    WxWindowServices services(frame);
    const std::string text = "<p>caf\xC3\xA9 \xE6\xBC\xA2\xE5\xAD\x97</p>";
    services.setClipboardText(text);
    auto read = readClipboard(services);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, WindowServices::ClipboardStatus::Text);
    EXPECT_EQ(read->text, text);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "from elsewhere", -1);
    read = readClipboard(services);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "from elsewhere");
    frame->Destroy();
    drainEvents();
}

// An owner that never answers: the window goes on handling events meanwhile, and after the time
// limit the read ends with NoAnswer, once; services gone before then hear nothing.
TEST(WxWindowServicesTest, aClipboardOwnerThatNeverAnswersIsGivenUpOnWhileTheWindowGoesOn) {
    int toOwner[2], fromOwner[2];
    ASSERT_EQ(::pipe(toOwner), 0);
    ASSERT_EQ(::pipe(fromOwner), 0);
    const pid_t owner = ::fork();
    if (owner == 0) {
        ::dup2(toOwner[0], 0);
        ::dup2(fromOwner[1], 1);
        ::close(toOwner[1]);
        ::close(fromOwner[0]);
        ::execl(SILENT_CLIPBOARD_OWNER, SILENT_CLIPBOARD_OWNER, nullptr);
        ::_exit(127);
    }
    ::close(toOwner[0]);
    ::close(fromOwner[1]);
    char said[6] = {};
    ASSERT_EQ(::read(fromOwner[0], said, 5), 5);
    ASSERT_STREQ(said, "owner");

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "clipboard");
    WxWindowServices services(frame);
    auto doomed = std::make_unique<WxWindowServices>(frame);
    int answers = 0, doomedAnswers = 0;
    std::optional<WindowServices::ClipboardRead> read;
    services.readClipboardText([&](WindowServices::ClipboardRead r) {
        ++answers;
        read = std::move(r);
    });
    doomed->readClipboardText([&](WindowServices::ClipboardRead) { ++doomedAnswers; });
    doomed.reset();
    // Events keep flowing while the owner is silent.
    bool ticked = false;
    services.callLater(100, [&] { ticked = true; });
    ASSERT_TRUE(waitUntil([&] { return ticked; }));
    EXPECT_FALSE(read);
    ASSERT_TRUE(waitUntil([&] { return read.has_value(); }));
    // GTK gives up on its own only after half a minute, and then says there was no text.
    EXPECT_EQ(read->status, WindowServices::ClipboardStatus::NoAnswer);
    drainEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(doomedAnswers, 0);

    ::close(toOwner[1]);
    ::close(fromOwner[0]);
    ::waitpid(owner, nullptr, 0);
    frame->Destroy();
    drainEvents();
}

// The real pop-up menu, driven by the keyboard once it is open: separators are skipped, the
// chosen item's text comes back, and Escape dismisses it.
TEST(WxWindowServicesTest, thePopupMenuReturnsTheChosenTextOrNothing) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(50, 50), wxSize(300, 200));
    frame->Show();
    ASSERT_TRUE(waitUntil([&] { return frame->IsShownOnScreen(); }));
    WxWindowServices services(frame);
    std::vector<std::vector<int>> scripts = {{WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN},
                                             {WXK_ESCAPE}};
    size_t next = 0;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        const auto keys = scripts.at(next++);
        wxTheApp->CallAfter([keys] {
            wxUIActionSimulator sim;
            for (int key : keys)
                sim.Char(key);
        });
    });
    const std::vector<std::string> items = {"Help Topics", "Check For Update", "-", "About"};
    const wxPoint at = frame->ClientToScreen(wxPoint(10, 10));
    EXPECT_EQ(services.popupMenu(items, at.x, at.y), "About");
    EXPECT_EQ(services.popupMenu(items, at.x, at.y), std::nullopt);
    EXPECT_EQ(next, 2u);
    frame->Destroy();
    drainEvents();
}

// The open dialog offers text files, HTML among them, and not pictures or programs; cancelling
// it returns nothing.
TEST(WxWindowServicesTest, theOpenDialogOffersTextFilesOnlyAndCancelReturnsNothing) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "dialog");
    WxWindowServices services(frame);
    std::vector<std::pair<std::string, bool>> offered;
    // The dialog shows some turns after it is asked for; look for it until it is there.
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            if (!GTK_IS_FILE_CHOOSER_DIALOG(w->data) ||
                !gtk_widget_get_visible(GTK_WIDGET(w->data)))
                continue;
            if (GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(w->data))) {
                for (const char* mime : {"text/plain", "text/html", "text/css", "image/png",
                                         "application/x-executable", "application/pdf"}) {
                    GtkFileFilterInfo info{};
                    info.contains = GTK_FILE_FILTER_MIME_TYPE;
                    info.mime_type = mime;
                    offered.emplace_back(mime, gtk_file_filter_filter(filter, &info) != 0);
                }
            }
            poll.Stop();
            gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
            break;
        }
        g_list_free(windows);
    });
    poll.Start(50);
    EXPECT_EQ(services.chooseFileToOpen(), std::nullopt);
    const std::vector<std::pair<std::string, bool>> expected = {{"text/plain", true},
                                                                {"text/html", true},
                                                                {"text/css", true},
                                                                {"image/png", false},
                                                                {"application/x-executable", false},
                                                                {"application/pdf", false}};
    EXPECT_EQ(offered, expected);
    frame->Destroy();
    drainEvents();
}

GtkFileChooserDialog* shownFileDialog() {
    GtkFileChooserDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !found; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_FILE_CHOOSER_DIALOG(w->data);
    g_list_free(windows);
    return found;
}

void findChooserWidget(GtkWidget* widget, gpointer found) {
    if (GTK_IS_FILE_CHOOSER_WIDGET(widget))
        *static_cast<GtkWidget**>(found) = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), findChooserWidget, found);
}

// What a user does who types a name: Ctrl+L (or a first "/") opens the location field with the
// text.
void typeLocation(GtkFileChooserDialog* dialog, const std::string& text) {
    GtkWidget* chooser = nullptr;
    findChooserWidget(GTK_WIDGET(dialog), &chooser);
    ASSERT_NE(chooser, nullptr);
    g_signal_emit_by_name(chooser, "location-popup", text.c_str());
}

// Return, as a real key event through GTK's own dispatch.
void pressReturn(GtkFileChooserDialog* dialog) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(dialog))));
    event->key.keyval = GDK_KEY_Return;
    // Key bindings (the field's Return) are looked up by the key's code, not its name.
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                          GDK_KEY_Return, &keys, &count) &&
        count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Return on a file typed in the open dialog gives that file at once, within the key's own
// handling; Return with the focus on
// the dialog's Cancel button still cancels.
TEST(WxWindowServicesTest, returnOnATypedFileOpensItAndOnCancelCancels) {
    const TempFolder dir("open-return");
    const fs::path file = dir / "page.html";
    std::ofstream(file) << "<p>page</p>";
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "dialog");
    WxWindowServices services(frame);
    bool closedAtOnce = false;
    auto choose = [&](bool onCancel) {
        bool typed = false;
        wxTimer poll;
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkFileChooserDialog* dialog = shownFileDialog();
            if (!dialog)
                return;
            if (typed || std::chrono::steady_clock::now() > giveUp) {
                // Still open: the key did nothing.
                poll.Stop();
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
                return;
            }
            typed = true;
            typeLocation(dialog, file.string());
            if (onCancel)
                gtk_widget_grab_focus(
                    gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL));
            pressReturn(dialog);
            closedAtOnce = !gtk_widget_get_visible(GTK_WIDGET(dialog));
        });
        // Long enough for GTK's own answer to a key on a button, a quarter of a second.
        poll.Start(1000);
        auto chosen = services.chooseFileToOpen();
        EXPECT_TRUE(typed);
        return chosen;
    };
    EXPECT_EQ(choose(false), file);
    // Not after GTK's quarter-second button press, twice over.
    EXPECT_TRUE(closedAtOnce);
    EXPECT_EQ(choose(true), std::nullopt);
    frame->Destroy();
    drainEvents();
}

// GTK's question whether to replace a file, shown over the save dialog.
GtkMessageDialog* shownQuestion() {
    GtkMessageDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !found; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_MESSAGE_DIALOG(w->data);
    g_list_free(windows);
    return found;
}

// The save dialog opens in the folder of the document's own file with its name in the name
// field; Return then chooses that very file, after GTK's question whether to replace it. A
// name that is not UTF-8 stands there as its display name and still means the file itself.
TEST(WxWindowServicesTest, theSaveDialogOpensOnTheDocumentsFileAndReturnChoosesIt) {
    const TempFolder dir("save-return");
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "dialog");
    WxWindowServices services(frame);
    struct Seen {
        std::string folder, name, question;
    };
    auto choose = [&](const fs::path& proposed) {
        Seen seen;
        bool pressed = false;
        wxTimer poll;
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (GtkMessageDialog* question = shownQuestion()) {
                gchar* text = nullptr;
                g_object_get(question, "text", &text, nullptr);
                seen.question = text ? text : "";
                g_free(text);
                gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
                return;
            }
            GtkFileChooserDialog* dialog = shownFileDialog();
            if (!dialog)
                return;
            if (pressed || std::chrono::steady_clock::now() > giveUp) {
                if (std::chrono::steady_clock::now() > giveUp) {
                    poll.Stop();
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
                }
                return;
            }
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
            // GTK fills the name field once it has read the folder.
            gchar* name = gtk_file_chooser_get_current_name(chooser);
            seen.name = name ? name : "";
            g_free(name);
            if (seen.name.empty())
                return;
            gchar* folder = gtk_file_chooser_get_current_folder(chooser);
            seen.folder = folder ? folder : "";
            g_free(folder);
            pressed = true;
            pressReturn(dialog);
        });
        poll.Start(100);
        auto chosen = services.chooseFileToSave(proposed);
        poll.Stop();
        EXPECT_TRUE(pressed);
        return std::make_pair(chosen, seen);
    };

    const fs::path own = dir / "notes.html";
    std::ofstream(own) << "<p>notes</p>";
    auto [chosen, seen] = choose(own);
    EXPECT_EQ(chosen, own);
    EXPECT_EQ(seen.folder, dir.string());
    EXPECT_EQ(seen.name, "notes.html");
    EXPECT_TRUE(contains(seen.question, "notes.html")) << seen.question;

    const fs::path latin = dir / "caf\xE9.html";
    std::ofstream(latin) << "<p>latin</p>";
    std::tie(chosen, seen) = choose(latin);
    EXPECT_EQ(chosen, latin);
    EXPECT_TRUE(seen.name.starts_with("caf\xEF\xBF\xBD.html")) << seen.name;

    frame->Destroy();
    drainEvents();
}

} // namespace
