// The editor's everyday tools with the real CKEditor, under Xvfb, in a container of the main
// window's page size: find and replace, alignment, colours, the source dialog, the image
// dialog's Browse button with a stand-in for the desktop's file chooser, and the toolbar that
// holds them. With HTMLED_SCREENSHOT_DIR set, each tool is also photographed in the light and
// the dark skin.

#include "EventWait.h"
#include "PageProbe.h"
#include "Pellam.h"
#include "Pellamvw.h"
#include "WindowGrab.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The main window's page panel at its design size.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 700;

const std::string kHead = "<html>\n<head>\n\t<title>Tools</title>\n</head>\n<body>\n";
const std::string kFoot = "</body>\n</html>\n";

struct Seen {
    std::vector<std::string> readies;
    std::vector<std::string> changes;
    std::vector<std::string> errors;
    int resized = 0;
    int choosersShown = 0;
    // What the stand-in for the file chooser answers.
    std::optional<fs::path> chosen;
};

class EditorTools : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frame = new wxFrame(nullptr, wxID_ANY, "editor tools test");
        editor = new Pellam(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(kPageWidth, kPageHeight);
        seen = new Seen;
        editor->ckReady = [](const std::string& v) { seen->readies.push_back(v); };
        editor->ckDataChanged = [](const std::string& h) { seen->changes.push_back(h); };
        editor->ckError = [](const std::string& m) { seen->errors.push_back(m); };
        editor->ckResized = [] { ++seen->resized; };
        editor->chooseImageFile = [] {
            ++seen->choosersShown;
            return seen->chosen;
        };
        editor->Open = [] {
            // What the main window does when it opens.
            editor->ckIsReadOnly = false;
            editor->ckAllowSource = true;
            editor->ckSkin = "moono-lisa";
            editor->reloadEditor("");
        };
        frame->Show();
        ASSERT_TRUE(waitUntil([] { return !seen->readies.empty(); }, 30s));
    }

    static void TearDownTestSuite() {
        frame->Destroy();
        drainEvents();
        delete seen;
    }

    void TearDown() override {
        closeAll();
        EXPECT_TRUE(seen->errors.empty()) << seen->errors.front();
    }

    /// Closes any open dialog and drop-down panel, so the next step starts at the bare editor.
    static void closeAll() {
        run("(function () { for (var i = 0, d; i < 5 && (d = CKEDITOR.dialog.getCurrent()); i++) {"
            " d.hide(); }"
            "['TextColor', 'BGColor', 'Font', 'FontSize', 'Format', 'Styles'].forEach("
            "function (n) { var u = myCKE.ui.get(n); if (u && u._ && u._.panel) {"
            " u._.panel.hide(); } }); return 0; })()");
    }

    static wxWebView* view() { return editor->Pellamvw1->webView(); }

    /// The value of `expression` in the editor page.
    static std::string page(const std::string& expression) {
        return evalInPage(view(), expression).value_or("<no result>");
    }

    /// Runs `statements` in the editor page and waits until they have run.
    static void run(const std::string& statements) {
        page("(function () { " + statements + "; return 0; })()");
    }

    /// Polls the page until `expression` reads "true".
    static bool pageUntil(const std::string& expression) {
        return waitUntil([&] { return page("!!(" + expression + ")") == "true"; });
    }

    /// Loads `body` as the document and waits until CKEditor has reported it back.
    static bool loadAndWait(const std::string& body) {
        const size_t before = seen->changes.size();
        editor->loadData(kHead + body + kFoot, false);
        return waitUntil([&] { return seen->changes.size() > before; });
    }

    /// Waits for a reported document that contains `text`.
    static bool reported(const std::string& text) {
        return waitUntil([&] { return editor->rawHTML().find(text) != std::string::npos; });
    }

    /// Opens the dialog of `command` and waits until it shows.
    static bool openDialog(const std::string& command, const std::string& name) {
        // Shown, and its fields filled: CKEditor raises dialogShow after the dialog's onShow.
        run("window.htmledShown = ''; myCKE.once('dialogShow', function (evt) {"
            " window.htmledShown = evt.data.getName(); }); myCKE.focus();"
            " myCKE.execCommand('" +
            command + "')");
        return pageUntil("window.htmledShown === '" + name + "'");
    }

    /// Selects the contents of the document's first element named `tag`.
    static void selectFirst(const std::string& tag) {
        page("(function () { myCKE.focus(); var r = myCKE.createRange();"
             "r.selectNodeContents(myCKE.editable().findOne('" +
             tag + "')); r.select(); return 0; })()");
    }

    /// Reloads the page with `skin` and waits until it reports ready.
    static bool reloadWithSkin(const std::string& skin, bool allowSource = true) {
        const size_t readies = seen->readies.size();
        editor->ckSkin = skin;
        editor->ckAllowSource = allowSource;
        editor->reloadEditor(kHead + "<p>Sample text</p>\n" + kFoot);
        return waitUntil([&] { return seen->readies.size() > readies; }) &&
               pageUntil("myCKE.status === 'ready'");
    }

    /// Lets every message the page sent so far be handled: a resize report sent after them
    /// comes back only once the ones before it were handled.
    static bool pageMessagesHandled() {
        const int resized = seen->resized;
        page("execHostix('ckResiz', '')");
        return waitUntil([&] { return seen->resized > resized; });
    }

    static wxFrame* frame;
    static Pellam* editor;
    static Seen* seen;
};

wxFrame* EditorTools::frame = nullptr;
Pellam* EditorTools::editor = nullptr;
Seen* EditorTools::seen = nullptr;

TEST_F(EditorTools, theToolPluginsAreLoadedAndNoCloudServiceOne) {
    const std::string loaded = "['docprops', 'find', 'justify', 'colorbutton', 'colordialog', "
                               "'font', 'showblocks', 'sourcedialog', 'filebrowser']";
    EXPECT_EQ(page(loaded + ".filter(function (n) { return !myCKE.plugins[n]; }).join()"), "");
    // Neither loaded into this editor nor even registered with CKEditor.
    const std::string absent = "['cloudservices', 'easyimage', 'exportpdf', 'scayt', 'wsc', "
                               "'elementspath', 'resize', 'print', 'templates', 'newpage', "
                               "'sourcearea']";
    EXPECT_EQ(page(absent + ".filter(function (n) { return !!myCKE.plugins[n]; }).join()"), "");
    // ckeditor.js carries the spell-check-as-you-type plugin's code, never run; the others
    // were not even fetched.
    EXPECT_EQ(page("['cloudservices', 'easyimage', 'exportpdf', 'wsc'].filter("
                   "function (n) { return !!CKEDITOR.plugins.registered[n]; }).join()"),
              "");
    EXPECT_EQ(page("[].filter.call(document.querySelectorAll('script[src]'), function (s) {"
                   " return s.src.indexOf('file:') !== 0; }).length"),
              "0");
    EXPECT_EQ(page("myCKE.config.fullPage"), "true");
}

TEST_F(EditorTools, findAndReplaceHaveTheDesktopsKeys) {
    EXPECT_EQ(page("myCKE.getCommandKeystroke('find', true).join()"), page("CKEDITOR.CTRL + 70"));
    EXPECT_EQ(page("myCKE.getCommandKeystroke('replace', true).join()"),
              page("CKEDITOR.CTRL + 72"));
}

TEST_F(EditorTools, replaceAllChangesEveryOccurrenceAndTheHostHearsOfIt) {
    ASSERT_TRUE(loadAndWait("<p>A cat, a Cat and a catalogue.</p>\n<p>One more cat.</p>\n"));
    ASSERT_TRUE(openDialog("replace", "find"));
    // CKEditor tells the count in an alert, which would wait for a click.
    run("window.alert = function (m) { window.htmledAlert = m; }");
    const size_t before = seen->changes.size();
    page("(function () { var d = CKEDITOR.dialog.getCurrent();"
         "d.setValueOf('replace', 'txtFindReplace', 'cat');"
         "d.setValueOf('replace', 'txtReplace', 'dog');"
         "d.getContentElement('replace', 'btnReplaceAll').click(); return 0; })()");
    ASSERT_TRUE(waitUntil([&] { return seen->changes.size() > before; }));
    ASSERT_TRUE(reported("One more dog."));
    EXPECT_EQ(editor->rawHTML(),
              kHead + "<p>A dog, a dog and a dogalogue.</p>\n\n<p>One more dog.</p>\n" + kFoot);
    EXPECT_EQ(page("window.htmledAlert"), "4 occurrence(s) replaced.");
}

TEST_F(EditorTools, alignmentAndColoursGiveTheirMarkup) {
    const struct {
        const char* command;
        std::string paragraph;
    } alignments[] = {
        {"justifycenter", "<p style=\"text-align: center;\">Aligned</p>"},
        {"justifyright", "<p style=\"text-align: right;\">Aligned</p>"},
        {"justifyblock", "<p style=\"text-align: justify;\">Aligned</p>"},
        {"justifyleft", "<p>Aligned</p>"},
    };
    // Each command from where the one before left the paragraph, so each changes it.
    ASSERT_TRUE(loadAndWait("<p>Aligned</p>\n"));
    for (const auto& a : alignments) {
        SCOPED_TRACE(a.command);
        selectFirst("p");
        const size_t before = seen->changes.size();
        page("myCKE.execCommand('" + std::string(a.command) + "')");
        ASSERT_TRUE(waitUntil([&] { return seen->changes.size() > before; }));
        EXPECT_EQ(editor->rawHTML(), kHead + a.paragraph + "\n" + kFoot);
    }

    // The colours through their panels, as a user picks them.
    const struct {
        const char* button;
        std::string span;
    } colours[] = {
        {"textcolor", "<span style=\"color:#e74c3c;\">Word</span>"},
        {"bgcolor", "<span style=\"background-color:#e74c3c;\">Word</span>"},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.button);
        closeAll();
        ASSERT_TRUE(loadAndWait("<p>Word</p>\n"));
        selectFirst("p");
        page("document.querySelector('.cke_button__" + std::string(c.button) + "').click()");
        // Both colour buttons share one panel frame, each with a block of its own.
        const std::string box = "(function () { var f = [].filter.call("
                                "document.querySelectorAll('.cke_panel iframe'), function (f) {"
                                " return f.offsetParent !== null; })[0];"
                                " return f && f.contentDocument && [].filter.call("
                                "f.contentDocument.querySelectorAll('a.cke_colorbox[data-value="
                                "\"E74C3C\"]'), function (a) { return a.offsetParent !== null;"
                                " })[0]; })()";
        ASSERT_TRUE(pageUntil(box));
        const size_t before = seen->changes.size();
        page(box + ".click()");
        ASSERT_TRUE(waitUntil([&] { return seen->changes.size() > before; }));
        EXPECT_EQ(editor->rawHTML(), kHead + "<p>" + c.span + "</p>\n" + kFoot);
    }
}

TEST_F(EditorTools, theSourceDialogShowsTheWholePageAndItsEditsReachTheHost) {
    ASSERT_TRUE(loadAndWait("<p>Before</p>\n"));
    ASSERT_TRUE(openDialog("sourcedialog", "sourcedialog"));
    EXPECT_EQ(page("CKEDITOR.dialog.getCurrent().getValueOf('main', 'data')"),
              kHead + "<p>Before</p>\n" + kFoot);
    const size_t before = seen->changes.size();
    page("(function () { var d = CKEDITOR.dialog.getCurrent();"
         "d.setValueOf('main', 'data', '<html><head><title>Edited</title></head><body>"
         "<h1>After</h1><p>in the source</p></body></html>');"
         "d.getButton('ok').click(); return 0; })()");
    ASSERT_TRUE(waitUntil([&] { return seen->changes.size() > before; }));
    ASSERT_TRUE(reported("After"));
    EXPECT_EQ(editor->rawHTML(), "<html>\n<head>\n\t<title>Edited</title>\n</head>\n<body>\n"
                                 "<h1>After</h1>\n\n<p>in the source</p>\n" +
                                     kFoot);
    EXPECT_TRUE(pageUntil("!CKEDITOR.dialog.getCurrent()"));
}

/// A real click through the X server on the top page's element that `element` (a script
/// expression) names.
void clickInPage(wxWebView* view, const std::function<std::string(const std::string&)>& page,
                 const std::string& element) {
    const std::string where = page("(function(){var r=" + element +
                                   ".getBoundingClientRect();return Math.round(r.left+r.width/2)"
                                   "+' '+Math.round(r.top+r.height/2)})()");
    int x = 0, y = 0;
    ASSERT_EQ(sscanf(where.c_str(), "%d %d", &x, &y), 2) << where;
    wxUIActionSimulator sim;
    sim.MouseMove(view->ClientToScreen(wxPoint(x, y)));
    drainEvents();
    sim.MouseClick();
}

TEST_F(EditorTools, browsePutsTheChosenFilesAddressIntoTheImageDialog) {
    ASSERT_TRUE(openDialog("image", "image"));
    const std::string field = "CKEDITOR.dialog.getCurrent().getValueOf('info', 'txtUrl')";
    const std::string browse = "CKEDITOR.dialog.getCurrent().getContentElement('info', 'browse')";
    EXPECT_EQ(page(browse + ".getElement().isVisible()"), "true");
    page("CKEDITOR.dialog.getCurrent().setValueOf('info', 'txtUrl', 'kept.png')");

    // The button pressed by a script, with the page's own number, shows nothing: the user
    // pressed nothing in this view. A script that read the number could otherwise open the
    // chooser whenever it liked.
    seen->chosen = fs::path("/tmp/unasked.png");
    int shown = seen->choosersShown;
    page(browse + ".click()");
    page("execHostix('ckBrows=' + myCKE._.filebrowserFn, '')");
    ASSERT_TRUE(pageMessagesHandled());
    EXPECT_EQ(seen->choosersShown, shown);
    EXPECT_EQ(page(field), "kept.png");

    // Cancel leaves the field as it was.
    seen->chosen.reset();
    shown = seen->choosersShown;
    clickInPage(view(), page, browse + ".getElement().$");
    ASSERT_TRUE(waitUntil([&] { return seen->choosersShown > shown; }));
    ASSERT_TRUE(pageMessagesHandled());
    EXPECT_EQ(page(field), "kept.png");

    // A forged request with a number that is not the page's file-browser callback (here one
    // of CKEditor's other callbacks) changes nothing and shows no chooser.
    seen->chosen = fs::path("/tmp/forged.png");
    shown = seen->choosersShown;
    page("execHostix('ckBrows=' + (myCKE._.filebrowserFn + 1), '')");
    page("execHostix('ckBrows=' + myCKE._.filebrowserFn + ');alert(1', '')");
    ASSERT_TRUE(pageMessagesHandled());
    EXPECT_EQ(seen->choosersShown, shown);
    EXPECT_EQ(page(field), "kept.png");

    // A chosen file arrives as its file address, escaped as the desktop writes it.
    seen->chosen = fs::path("/tmp/holiday pictures/Grüße #1.png");
    clickInPage(view(), page, browse + ".getElement().$");
    ASSERT_TRUE(pageUntil(field + " !== 'kept.png'"));
    EXPECT_EQ(page(field), "file:///tmp/holiday%20pictures/Gr%C3%BC%C3%9Fe%20%231.png");
    EXPECT_EQ(seen->choosersShown, shown + 1);

    // A document with a file names the picture as its saved page will: relative to it.
    editor->setDocumentFile(fs::path("/tmp/site/index.html"));
    for (const auto& [chosen, named] :
         {std::pair<fs::path, std::string>{"/tmp/site/pictures/sea.png", "pictures/sea.png"},
          {"/tmp/shared/logo #1.png", "../shared/logo%20%231.png"}}) {
        seen->chosen = chosen;
        page("CKEDITOR.dialog.getCurrent().setValueOf('info', 'txtUrl', 'kept.png')");
        clickInPage(view(), page, browse + ".getElement().$");
        ASSERT_TRUE(pageUntil(field + " !== 'kept.png'"));
        EXPECT_EQ(page(field), named);
    }
    editor->setDocumentFile(std::nullopt);
}

/// How many rows the toolbar takes.
int toolbarRows(const std::function<std::string(const std::string&)>& page) {
    const std::string rows =
        page("(function () { var tops = {}; [].forEach.call(document.querySelectorAll("
             "'.cke_top .cke_toolbar'), function (t) { if (t.offsetHeight) { tops[Math.round("
             "t.getBoundingClientRect().top)] = 1; } }); return Object.keys(tops).length; })()");
    return std::atoi(rows.c_str());
}

TEST_F(EditorTools, theToolbarHoldsEveryNewToolInThreeRowsAtTheDesignWidth) {
    const std::string buttons =
        "['find', 'replace', 'justifyleft', 'justifycenter', 'justifyright', 'justifyblock', "
        "'textcolor', 'bgcolor', 'showblocks', 'sourcedialog']";
    // Reachable with Alt+F10: a button of a toolbar's keyboard ring, in a visible toolbar.
    const std::string missing =
        buttons + ".filter(function (b) { var e = document.querySelector('.cke_top "
                  ".cke_toolbar a.cke_button__' + b); return !e || !e.offsetHeight; }).concat("
                  "['font', 'fontsize'].filter(function (c) { var e = document.querySelector("
                  "'.cke_top .cke_combo__' + c + ' a.cke_combo_button'); return !e || "
                  "!e.offsetHeight; })).join()";
    for (const char* skin : {"moono-lisa", "moono-dark"}) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(reloadWithSkin(skin));
        ASSERT_EQ(editor->Pellamvw1->GetSize(), wxSize(kPageWidth, kPageHeight));
        EXPECT_EQ(page(missing), "");
        EXPECT_EQ(toolbarRows(page), 3);
    }
    // Without ckAllowSource there is no way to the source.
    ASSERT_TRUE(reloadWithSkin("moono-lisa", false));
    EXPECT_EQ(page("!!document.querySelector('.cke_button__sourcedialog')"), "false");
    EXPECT_EQ(page("!!document.querySelector('.cke_button__source')"), "false");
    ASSERT_TRUE(reloadWithSkin("moono-lisa"));
}

// ---- The dark skin ------------------------------------------------------------------------

/// The contrast ratio of two CSS colours "rgb(r, g, b)" as the web's guidelines define it.
double contrast(const std::string& a, const std::string& b) {
    auto luminance = [](const std::string& css) {
        double c[3] = {0, 0, 0};
        std::sscanf(css.c_str(), "rgb%*[a](%lf, %lf, %lf", &c[0], &c[1], &c[2]);
        if (css.rfind("rgb(", 0) == 0)
            std::sscanf(css.c_str(), "rgb(%lf, %lf, %lf", &c[0], &c[1], &c[2]);
        for (double& v : c) {
            v /= 255.0;
            v = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The text colour and the background colour that `element` (an expression) shows, the
/// background being the first one up its ancestors that is not transparent.
std::pair<std::string, std::string>
colours(const std::function<std::string(const std::string&)>& page, const std::string& element) {
    const std::string fg =
        page("(function (e) { return e.ownerDocument.defaultView.getComputedStyle(e).color; })(" +
             element + ")");
    const std::string bg =
        page("(function (e) { for (; e && e.nodeType === 1; e = e.parentNode) { var c = "
             "e.ownerDocument.defaultView.getComputedStyle(e).backgroundColor; if (c !== "
             "'rgba(0, 0, 0, 0)' && c !== 'transparent') { return c; } } return 'none'; })(" +
             element + ")");
    return {fg, bg};
}

TEST_F(EditorTools, theNewPiecesAreLegibleAndDarkInTheDarkSkin) {
    ASSERT_TRUE(reloadWithSkin("moono-dark"));
    struct Piece {
        const char* name;
        std::function<bool()> open;
        std::string element;
    };
    const std::string panelDoc = "[].filter.call(document.querySelectorAll('.cke_panel iframe'), "
                                 "function (f) { return f.offsetParent !== null; })[0]"
                                 ".contentDocument";
    const Piece pieces[] = {
        {"find dialog label", [] { return openDialog("find", "find"); },
         "CKEDITOR.dialog.getCurrent().getContentElement('find', 'txtFindFind').getElement()"
         ".$.querySelector('label')"},
        {"find dialog field", [] { return openDialog("find", "find"); },
         "CKEDITOR.dialog.getCurrent().getContentElement('find', 'txtFindFind')"
         ".getInputElement().$"},
        {"replace tab label", [] { return openDialog("replace", "find"); },
         "CKEDITOR.dialog.getCurrent().getContentElement('replace', 'txtReplace').getElement()"
         ".$.querySelector('label')"},
        {"source text", [] { return openDialog("sourcedialog", "sourcedialog"); },
         "CKEDITOR.dialog.getCurrent().getContentElement('main', 'data').getInputElement().$"},
        {"colour panel automatic",
         [&] {
             run("myCKE.focus(); document.querySelector('.cke_button__textcolor').click()");
             return pageUntil(panelDoc + ".querySelector('.cke_colorauto')");
         },
         panelDoc + ".querySelector('.cke_colorauto')"},
        {"colour panel more colours",
         [&] {
             run("myCKE.focus(); document.querySelector('.cke_button__bgcolor').click()");
             return pageUntil(panelDoc + ".querySelector('.cke_colormore')");
         },
         panelDoc + ".querySelector('.cke_colormore')"},
        {"colour dialog", [] { return openDialog("colordialog", "colordialog"); },
         "CKEDITOR.dialog.getCurrent().parts.contents.$.querySelector('label')"},
        {"font list",
         [&] {
             run("myCKE.focus(); document.querySelector('.cke_combo__font a').click()");
             return pageUntil(panelDoc + ".querySelector('.cke_panel_listItem a')");
         },
         panelDoc + ".querySelector('.cke_panel_grouptitle')"},
    };
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.name);
        ASSERT_TRUE(piece.open());
        const auto [fg, bg] = colours(page, piece.element);
        EXPECT_GE(contrast(fg, bg), 4.5) << fg << " on " << bg;
        // Dark: the background is the darker of the two.
        EXPECT_LT(contrast(bg, "rgb(0, 0, 0)"), contrast(fg, "rgb(0, 0, 0)")) << bg;
        closeAll();
    }
    ASSERT_TRUE(reloadWithSkin("moono-lisa"));
}

// ---- Pictures ------------------------------------------------------------------------------

bool sameImage(const wxImage& a, const wxImage& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    const size_t bytes = size_t(a.GetWidth()) * size_t(a.GetHeight()) * 3;
    return std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

TEST_F(EditorTools, everyToolIsPhotographedInTheLightAndTheDarkSkin) {
    if (!std::getenv("HTMLED_SCREENSHOT_DIR"))
        GTEST_SKIP() << "HTMLED_SCREENSHOT_DIR names no folder for the pictures";
    // A picture of our own, in a folder whose name needs escaping in an address.
    const fs::path folder = fs::temp_directory_path() / "editor tools pictures";
    fs::create_directories(folder);
    const fs::path picture = folder / "Grüße 1.png";
    wxImage drawn(240, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x)
            drawn.SetRGB(x, y, x, 80 + y, 255 - x);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(drawn.SaveFile(wxString::FromUTF8(picture.native()), wxBITMAP_TYPE_PNG));

    // The image dialog with the picture chosen through Browse, for the end of the heading.
    auto browseImage = [&] {
        seen->chosen = picture;
        run("myCKE.focus(); var r = myCKE.createRange(); r.moveToElementEditEnd("
            "myCKE.editable().findOne('h1')); r.select()");
        if (!openDialog("image", "image"))
            return false;
        page("CKEDITOR.dialog.getCurrent().getContentElement('info', 'browse').click()");
        return pageUntil("CKEDITOR.dialog.getCurrent().getValueOf('info', 'txtUrl')"
                         ".indexOf('file:') === 0");
    };
    const std::string panelShown = "[].some.call(document.querySelectorAll('.cke_panel iframe'), "
                                   "function (f) { return f.offsetParent !== null && "
                                   "f.contentDocument.querySelector('.cke_panel_block'); })";
    const struct {
        const char* name;
        std::function<bool()> open;
    } shots[] = {
        {"toolbar", [] { return true; }},
        {"find", [] { return openDialog("find", "find"); }},
        {"replace", [] { return openDialog("replace", "find"); }},
        {"textcolor",
         [&] {
             selectFirst("p");
             page("document.querySelector('.cke_button__textcolor').click()");
             return pageUntil(panelShown);
         }},
        {"bgcolor",
         [&] {
             selectFirst("p");
             page("document.querySelector('.cke_button__bgcolor').click()");
             return pageUntil(panelShown);
         }},
        {"colordialog", [] { return openDialog("colordialog", "colordialog"); }},
        {"font",
         [&] {
             selectFirst("p");
             page("document.querySelector('.cke_combo__font a').click()");
             return pageUntil(panelShown);
         }},
        {"fontsize",
         [&] {
             selectFirst("p");
             page("document.querySelector('.cke_combo__fontsize a').click()");
             return pageUntil(panelShown);
         }},
        {"showblocks",
         [] {
             page("myCKE.execCommand('showblocks')");
             return pageUntil("myCKE.getCommand('showblocks').state === CKEDITOR.TRISTATE_ON");
         }},
        {"source", [] { return openDialog("sourcedialog", "sourcedialog"); }},
        {"image", [&] { return browseImage(); }},
        {"image-inserted",
         [&] {
             if (!browseImage())
                 return false;
             run("CKEDITOR.dialog.getCurrent().getButton('ok').click()");
             return reported("<img");
         }},
    };
    const std::string sample =
        "<h1>Everyday tools</h1>\n<p style=\"text-align:center\">A centred paragraph with "
        "<span style=\"color:#e74c3c\">red</span> and <span style=\"background-color:#f1c40f\">"
        "highlighted</span> words in <span style=\"font-family:Georgia,serif\">Georgia</span>."
        "</p>\n<p>A cat, another cat and a catalogue.</p>\n";
    wxImage previous;
    for (const char* skin : {"moono-lisa", "moono-dark"}) {
        ASSERT_TRUE(reloadWithSkin(skin));
        ASSERT_TRUE(loadAndWait(sample));
        for (const auto& shot : shots) {
            SCOPED_TRACE(std::string(skin) + " " + shot.name);
            ASSERT_TRUE(shot.open());
            // The display shows the new state once the picture differs from the one before and
            // has stopped changing for a moment (WebKit paints in a process of its own).
            wxImage now;
            auto stableSince = std::chrono::steady_clock::now();
            ASSERT_TRUE(waitUntil(
                [&] {
                    const wxImage next = grabClientArea(frame);
                    const auto t = std::chrono::steady_clock::now();
                    if (!sameImage(next, now))
                        stableSince = t;
                    now = next;
                    return !sameImage(now, previous) && t - stableSince > 400ms;
                },
                15s));
            saveScreenshot(now, std::string(skin) + "-" + shot.name);
            previous = now;
            closeAll();
            if (std::string(shot.name) == "showblocks")
                page("myCKE.execCommand('showblocks')");
        }
    }
    fs::remove_all(folder);
    ASSERT_TRUE(reloadWithSkin("moono-lisa"));
}

} // namespace
