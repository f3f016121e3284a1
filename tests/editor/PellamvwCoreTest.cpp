// The editor view's logic without a web engine: a recording view stands in for the engine and
// remembers every script it was asked to run and every page it was asked to load.

#include "PellamvwCore.h"

#include "AppPaths.h"
#include "DebugLog.h"
#include "EditorText.h"
#include "PageFolder.h"
#include "editor_texts.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class RecordingView : public PellamvwCore {
public:
    RecordingView() {
        ckError = [this](const std::string& m) { errors.push_back(m); };
        ckReady = [this](const std::string& v) { readies.push_back(v); };
        ckDataChanged = [this](const std::string& h) { changes.push_back(h); };
        ckResized = [this] { ++resized; };
        ckPrint = [this] { ++prints; };
    }

    std::vector<std::string> scripts, errors, readies, changes;
    std::vector<fs::path> loaded;
    int resized = 0, prints = 0;

    using PellamvwCore::appendButton;
    using PellamvwCore::buildToolbar;
    using PellamvwCore::checkFolders;
    using PellamvwCore::ckPatched;
    using PellamvwCore::createCKE;
    using PellamvwCore::documentComplete;
    using PellamvwCore::handleChanges;
    using PellamvwCore::htmlFile;
    using PellamvwCore::Initialized;
    using PellamvwCore::loadFirstPage;
    using PellamvwCore::loadSkin;
    using PellamvwCore::openView;
    using PellamvwCore::rawHTML;
    using PellamvwCore::removeButtons;

    std::string pageText() const {
        std::ifstream in(*htmlFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

protected:
    void runScript(const std::string& script) override { scripts.push_back(script); }
    void loadPage(const fs::path& file) override { loaded.push_back(file); }
};

void writeFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A resources folder and an application folder of the test's own.
class EditorViewLogic : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("editor-core-test-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        resources = root / "share";
        app = root / "bin";
        fs::create_directories(resources);
        fs::create_directories(app);
        AppPaths::overrideForTesting(resources, app);
        PellamvwCore::resetClassStateForTesting();
    }
    void TearDown() override {
        AppPaths::overrideForTesting(std::nullopt, std::nullopt);
        fs::remove_all(root);
    }
    /// A ckeditor folder with the given skins under `base`.
    static void makeCKEditor(const fs::path& base,
                             std::initializer_list<const char*> skins = {"moono-lisa"}) {
        writeFile(base / "ckeditor" / "ckeditor.js", "/* ckeditor */");
        fs::create_directories(base / "ckeditor" / "skins");
        for (const char* skin : skins)
            fs::create_directories(base / "ckeditor" / "skins" / skin);
    }

    fs::path root, resources, app;
};

const std::string kDefaultButtons =
    "Maximize,BidiLtr,BidiRtl,Language,Save,PasteFromWord,About,Preview";

// ---- Page building ----------------------------------------------------------------------

TEST_F(EditorViewLogic, pagesAreNumberedProcessWideAndEachLoadDeletesTheViewsEarlierPage) {
    makeCKEditor(app);
    RecordingView first;
    first.openView();
    first.loadEditor("");
    EXPECT_EQ(first.htmlFile->filename(), "pellam1.html");
    const fs::path page1 = *first.htmlFile;
    first.loadEditor("<p>again</p>");
    EXPECT_EQ(first.htmlFile->filename(), "pellam2.html");
    EXPECT_FALSE(fs::exists(page1));
    {
        RecordingView second;
        second.openView();
        second.loadEditor("");
        EXPECT_EQ(second.htmlFile->filename(), "pellam3.html");
        EXPECT_TRUE(fs::exists(*first.htmlFile));
        EXPECT_EQ(second.htmlFile->parent_path(), PageFolder::path());
    }
    EXPECT_EQ(first.loaded, (std::vector<fs::path>{page1, *first.htmlFile}));
    EXPECT_TRUE(first.errors.empty());
}

TEST_F(EditorViewLogic, destroyingAViewDeletesItsPageAndAMissingPageRaisesNothing) {
    makeCKEditor(app);
    fs::path page;
    {
        RecordingView view;
        view.openView();
        view.loadEditor("");
        page = *view.htmlFile;
        EXPECT_TRUE(fs::exists(page));
    }
    EXPECT_FALSE(fs::exists(page));
    RecordingView view;
    view.openView();
    view.loadEditor("");
    fs::remove(*view.htmlFile);
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(EditorViewLogic, theFirstPageComesFromTheViewsOwnSettingsOnlyWhenTheOwnerLoadedNone) {
    makeCKEditor(app);
    RecordingView view;
    view.openView();
    view.loadFirstPage();
    EXPECT_EQ(view.loaded.size(), 1u);
    view.loadEditor("<p>owner</p>");
    view.loadFirstPage();
    EXPECT_EQ(view.loaded.size(), 2u);

    RecordingView owned;
    owned.openView();
    owned.loadEditor("<p>owner</p>");
    owned.loadFirstPage();
    EXPECT_EQ(owned.loaded.size(), 1u);
}

TEST_F(EditorViewLogic, thePageTemplateIsFilledWithTheRuntimeTransportAndCKEditorsLocation) {
    makeCKEditor(app / "with space#1");
    AppPaths::overrideForTesting(resources, app / "with space#1");
    RecordingView view;
    view.openView();
    view.loadEditor("");
    const std::string page = view.pageText();
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<title>Ruvirezezadiv</title>"), std::string::npos);
    EXPECT_NE(page.find("<body onresize=\"resizeCKE()\">"), std::string::npos);
    EXPECT_NE(page.find("<script src=\"" + EditorText::urlPath(app / "with space#1") +
                        "/ckeditor/ckeditor.js\"></script>"),
              std::string::npos);
    EXPECT_NE(page.find("%20space%231/ckeditor"), std::string::npos);
    EXPECT_NE(page.find("function chunkCKE(ckData)"), std::string::npos);
    EXPECT_NE(page.find("var eventUsed = 'JavaScriptRequest';"), std::string::npos);
    EXPECT_NE(page.find("const useChunks = false;"), std::string::npos);
    EXPECT_NE(page.find("const maxSize = 0;"), std::string::npos);
    EXPECT_NE(page.find("var debug = false;"), std::string::npos);
    for (const char* placeholder :
         {"%js%", "%jsvar%", "%chunks%", "%chunkSize%", "%path%", "%debug%", "%HTML%"})
        EXPECT_EQ(page.find(placeholder), std::string::npos) << placeholder;
    // An empty document leaves the text area with the template's framing alone.
    EXPECT_NE(page.find("<textarea name=\"gEditor\" id=\"gEditor\">\n\t\t\n</textarea>"),
              std::string::npos);
}

TEST_F(EditorViewLogic, theDocumentGoesInLastEscapedAndItsPlaceholderTextsStayUntouched) {
    makeCKEditor(app);
    RecordingView view;
    view.openView();
    const std::string doc =
        "<p>%path% %js% %HTML% %jsvar% %debug%</p></textarea><script>x()</script>";
    view.loadEditor(doc);
    EXPECT_NE(view.pageText().find("\t\t" + EditorText::htmlEscape(doc) + "\n</textarea>"),
              std::string::npos);
    EXPECT_NE(view.pageText().find("&lt;/textarea&gt;&lt;script&gt;"), std::string::npos);
}

TEST_F(EditorViewLogic, withoutACKEditorFolderThePageIsStillBuiltAndTheFolderIsSoughtAgain) {
    RecordingView view;
    view.openView();
    view.loadEditor("");
    EXPECT_EQ(view.errors,
              (std::vector<std::string>{"'ckeditor' subfolder not found in application folder"}));
    EXPECT_NE(view.pageText().find("<script src=\"/ckeditor/ckeditor.js\">"), std::string::npos);
    EXPECT_EQ(view.loaded.size(), 1u);
    EXPECT_FALSE(view.Initialized);
    makeCKEditor(app);
    view.loadEditor("");
    EXPECT_TRUE(view.Initialized);
    EXPECT_EQ(view.errors.size(), 1u);
}

TEST_F(EditorViewLogic, aPageThatCannotBeWrittenIsReportedAndNothingIsLoaded) {
    makeCKEditor(app);
    RecordingView view;
    view.openView();
    view.loadEditor("");
    const fs::path old = *view.htmlFile;
    // The next name is taken by a folder, so the page file cannot be created.
    const fs::path blocked = *PageFolder::path() / "pellam2.html";
    fs::create_directory(blocked);
    view.loadEditor("<p>new</p>");
    fs::remove(blocked);
    EXPECT_EQ(view.errors,
              (std::vector<std::string>{"Error writing to temp file '" + blocked.native() + "'"}));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(view.htmlFile, old);
    EXPECT_EQ(view.loaded.size(), 1u);
    view.loadEditor("");
    EXPECT_EQ(view.htmlFile->filename(), "pellam3.html");
}

// ---- The creation script ----------------------------------------------------------------

TEST_F(EditorViewLogic, theCreationScriptCarriesTheViewsSettings) {
    makeCKEditor(app);
    const struct {
        int64_t mode;
        bool readOnly;
        std::string language, expectMode, expectReadOnly, expectLanguage;
    } cases[] = {
        {0, false, "", "startupMode: 'wysiwyg',", "readOnly: false,", "language: '',"},
        {1, true, "de", "startupMode: 'source',", "readOnly: true,", "language: 'de',"},
        {-1, false, "pt-br", "startupMode: 'source',", "readOnly: false,", "language: 'pt-br',"},
    };
    for (const auto& c : cases) {
        RecordingView view;
        view.openView();
        view.loadEditor("");
        view.ckMode = c.mode;
        view.ckIsReadOnly = c.readOnly;
        view.ckLanguage = c.language;
        const std::string script = view.createCKE();
        EXPECT_NE(script.find(c.expectMode), std::string::npos) << script;
        EXPECT_NE(script.find(c.expectReadOnly), std::string::npos);
        EXPECT_NE(script.find(c.expectLanguage), std::string::npos);
        EXPECT_NE(script.find("\tskin: 'moono-lisa', \n"), std::string::npos);
        EXPECT_NE(script.find("\ttoolbarGroups : [\t\t{ name: 'document'"), std::string::npos);
        EXPECT_NE(script.find("myCKE = CKEDITOR.replace('gEditor', {"), std::string::npos);
        EXPECT_NE(script.find("removePlugins: "
                              "'elementspath,exportpdf,resize,print,templates,newpage,sourcearea,"
                              "scayt,wsc',"),
                  std::string::npos);
        EXPECT_EQ(script.find('%'), std::string::npos) << script;
    }
}

TEST_F(EditorViewLogic, everyCompletedDocumentRunsTheCreationScriptAgain) {
    makeCKEditor(app);
    RecordingView view;
    view.openView();
    view.loadEditor("");
    view.documentComplete();
    view.documentComplete();
    ASSERT_EQ(view.scripts.size(), 2u);
    EXPECT_EQ(view.scripts[0], view.scripts[1]);
    EXPECT_EQ(view.scripts[0], view.createCKE());
}

// ---- Folders, skin, toolbar, print patch -------------------------------------------------

TEST_F(EditorViewLogic, checkFoldersPrefersTheResourcesFolderThenTheApplicationsFolder) {
    makeCKEditor(app);
    makeCKEditor(resources);
    RecordingView view;
    view.openView();
    view.loadEditor("");
    EXPECT_NE(view.pageText().find(EditorText::urlPath(resources) + "/ckeditor/ckeditor.js"),
              std::string::npos);

    fs::remove_all(resources / "ckeditor");
    writeFile(resources / "ckeditor", "not a folder");
    RecordingView blocked;
    blocked.checkFolders();
    EXPECT_EQ(blocked.errors,
              (std::vector<std::string>{"'ckeditor' subfolder not found in application folder"}));
    EXPECT_FALSE(blocked.Initialized);
}

TEST_F(EditorViewLogic, aCKEditorFolderWithoutSkinsIsStillUsedAndOnceFoundIsNotSoughtAgain) {
    writeFile(app / "ckeditor" / "ckeditor.js", "");
    RecordingView view;
    view.checkFolders();
    EXPECT_EQ(view.errors,
              (std::vector<std::string>{"'skins' subfolder not found in 'ckeditor' folder"}));
    EXPECT_TRUE(view.Initialized);
    EXPECT_EQ(view.loadSkin(), "");
    EXPECT_EQ(view.errors.back(), "Error processing CKEditor skin");

    fs::remove_all(app / "ckeditor");
    view.errors.clear();
    view.loadEditor("");
    for (const auto& e : view.errors)
        EXPECT_NE(e, "'ckeditor' subfolder not found in application folder");
}

TEST_F(EditorViewLogic, loadSkinDefaultsAndLowerCasesTheSkinName) {
    makeCKEditor(app, {"moono-lisa", "moono-dark"});
    const struct {
        std::string skin, after, fragment, error;
    } cases[] = {
        {"", "moono-lisa", "skin: 'moono-lisa', ", ""},
        {"Moono-Lisa", "moono-lisa", "skin: 'moono-lisa', ", ""},
        {"MOONO-DARK", "moono-dark", "skin: 'moono-dark', ", ""},
        {"Nope", "nope", "", "'nope' subfolder not found in 'skins' folder"},
        {"../skins", "../skins", "", "'../skins' subfolder not found in 'skins' folder"},
    };
    for (const auto& c : cases) {
        RecordingView view;
        view.checkFolders();
        view.ckSkin = c.skin;
        EXPECT_EQ(view.loadSkin(), c.fragment) << c.skin;
        EXPECT_EQ(view.ckSkin, c.after);
        EXPECT_EQ(view.errors,
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

TEST_F(EditorViewLogic, theDefaultToolbarConfigurationIs884Characters) {
    EXPECT_EQ(editor_texts::toolbar_js().size(), 884u);
    EXPECT_EQ(editor_texts::toolbar_js().back(), ';');
    EXPECT_EQ(editor_texts::print_stock_js().size(), 155u);
}

TEST_F(EditorViewLogic, theToolbarFragmentFromTheDefaultAndFromToolbarFiles) {
    makeCKEditor(app);
    const std::string groups =
        "config.toolbarGroups = [\n\t\t{ name: 'basicstyles', groups: [ 'basicstyles' ] }\n\t];\n";
    const std::string groupsOut =
        "toolbarGroups : [\t\t{ name: 'basicstyles', groups: [ 'basicstyles' ] }\t],";
    const struct {
        const char* name;
        std::string file; // empty: the default configuration
        std::string text;
        bool allowSource;
        std::string tail; // what the fragment ends with
        std::vector<std::string> errors;
    } cases[] = {
        {"default without Source",
         "",
         "",
         false,
         "\t],\t removeButtons : '" + kDefaultButtons + ",Source'",
         {}},
        {"default with Source",
         "",
         "",
         true,
         "\t],\t removeButtons : '" + kDefaultButtons + "'",
         {}},
        {"file removing Underline",
         "bar.js",
         "CKEDITOR.editorConfig = function( config ) {\n\t" + groups +
             "\n\tconfig.removeButtons = 'Underline';\n};",
         true,
         groupsOut + "\t removeButtons : 'Underline,Maximize,Save,About,Preview'",
         {}},
        {"file removing Underline, no Source",
         "bar.js",
         "x\r\n\t" + groups + "\r\n\tconfig.removeButtons = 'Underline';\r\n};",
         false,
         groupsOut + "\t removeButtons : 'Underline,Maximize,Save,About,Preview,Source'",
         {}},
        {"file already removing Source",
         "bar.js",
         "\t" + groups + "\tconfig.removeButtons = 'Source,Save';\n};",
         false,
         groupsOut + "\t removeButtons : 'Source,Save,Maximize,About,Preview'",
         {}},
        {"file without removeButtons",
         "bar.js",
         "\t" + groups + "};",
         true,
         "toolbarGroups : [\t\t{ name: 'basicstyles', groups: [ 'basicstyles' ] }\t], "
         "removeButtons "
         ": 'Maximize,Save,About,Preview'",
         {}},
        {"file without toolbarGroups",
         "bar.js",
         "CKEDITOR.editorConfig = function( config ) {};",
         false,
         " removeButtons : 'Maximize,Save,About,Preview,Source'",
         {"couldn't locate toolbarGroups[] section in bar.js !"}},
        {"missing file",
         "missing.js",
         "",
         true,
         "\t],\t removeButtons : '" + kDefaultButtons + "'",
         {"Toolbar File missing.js not found, default used !"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty())
            writeFile(app / c.file, c.text);
        RecordingView view;
        view.checkFolders();
        view.ckToolbar = c.file;
        view.ckAllowSource = c.allowSource;
        const std::string fragment = view.buildToolbar();
        ASSERT_GE(fragment.size(), c.tail.size());
        EXPECT_EQ(fragment.substr(fragment.size() - c.tail.size()), c.tail) << fragment;
        EXPECT_EQ(fragment.find('\n'), std::string::npos);
        EXPECT_EQ(fragment.find('\r'), std::string::npos);
        EXPECT_EQ(view.errors, c.errors);
    }
}

TEST_F(EditorViewLogic, theDefaultToolbarFragmentIsTheGroupsOnOneLineThenTheButtonList) {
    makeCKEditor(app);
    RecordingView view;
    view.checkFolders();
    std::string expected(editor_texts::toolbar_js());
    expected = expected.substr(expected.find("config.toolbarGroups"));
    expected = expected.substr(0, expected.find("\n\n"));
    EditorText::replaceAll(expected, "config.toolbarGroups =", "toolbarGroups :");
    EditorText::replaceAll(expected, "];", "],");
    expected = EditorText::cleanEndOfLine(expected) + "\t removeButtons : '" + kDefaultButtons +
               ",Source'";
    EXPECT_EQ(view.buildToolbar(), expected);
}

TEST_F(EditorViewLogic, aToolbarFileIsLookedForBesideTheCKEditorFolderFirst) {
    makeCKEditor(resources);
    writeFile(resources / "bar.js",
              "config.toolbarGroups = [ 'near' ];\nconfig.removeButtons = 'A';\n};");
    writeFile(app / "bar.js", "config.toolbarGroups = [ 'far' ];\nconfig.removeButtons = 'B';\n};");
    RecordingView view;
    view.checkFolders();
    view.ckToolbar = "bar.js";
    view.ckAllowSource = true;
    EXPECT_EQ(view.buildToolbar(),
              "toolbarGroups : [ 'near' ], removeButtons : 'A,Maximize,Save,About,Preview'");
}

TEST_F(EditorViewLogic, appendButtonAddsANameOnlyOnceAndMatchesCase) {
    std::vector<std::string> list;
    RecordingView::appendButton(list, "Save");
    RecordingView::appendButton(list, "Save");
    RecordingView::appendButton(list, "save");
    EXPECT_EQ(list, (std::vector<std::string>{"Save", "save"}));
}

TEST_F(EditorViewLogic, printPatchRewritesTheResourcesCopyOfCKEditorOncePerProcess) {
    const std::string before = "a;" + std::string(editor_texts::print_stock_js()) + "b;";
    writeFile(resources / "ckeditor" / "ckeditor.js", before);
    RecordingView first;
    first.openView();
    EXPECT_TRUE(first.ckPatched);
    EXPECT_EQ(readFile(resources / "ckeditor" / "ckeditor.js"),
              "a;CKEDITOR.plugins.print={exec:function(a){execHostix('ckPrint','');},canUndo:!1,"
              "readOnly:1,modes:{wysiwyg:1}};b;");

    writeFile(resources / "ckeditor" / "ckeditor.js", before);
    RecordingView second;
    second.openView();
    EXPECT_EQ(readFile(resources / "ckeditor" / "ckeditor.js"), before);
}

TEST_F(EditorViewLogic, aCKEditorBesideTheApplicationIsFoundButNeverPatched) {
    const std::string stock(editor_texts::print_stock_js());
    writeFile(app / "ckeditor" / "ckeditor.js", stock);
    fs::create_directories(app / "ckeditor" / "skins" / "moono-lisa");
    RecordingView view;
    view.openView();
    view.loadEditor("");
    EXPECT_TRUE(view.Initialized);
    EXPECT_FALSE(view.ckPatched);
    EXPECT_EQ(readFile(app / "ckeditor" / "ckeditor.js"), stock);
}

// ---- Messages and commands --------------------------------------------------------------

TEST_F(EditorViewLogic, onlyTheFirstSevenCharactersOfAMessageDecide) {
    const struct {
        std::string message;
        std::vector<std::string> readies, changes;
        int resized, prints, sources;
    } cases[] = {
        {"ckVers=4.22.1 (Standard)", {"4.22.1 (Standard)"}, {}, 0, 0, 0},
        {"ckVers=", {""}, {}, 0, 0, 0},
        {"ckResiz", {}, {}, 1, 0, 0},
        {"ckResized", {}, {}, 1, 0, 0},
        {"ckPrinting", {}, {}, 0, 1, 0},
        {"ckReadyNow", {}, {}, 0, 0, 1},
        {"ckData=", {}, {""}, 0, 0, 0},
        {"ckData=<p>x</p>", {}, {"<p>x</p>"}, 0, 0, 0},
        {"", {}, {}, 0, 0, 0},
        {"ckRead", {}, {}, 0, 0, 0},
        {"Ruvirezezadiv", {}, {}, 0, 0, 0},
        {"JS intialized with event JavaScriptRequest", {}, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        DebugLog::Capture log;
        RecordingView view;
        view.handleChanges(c.message);
        EXPECT_EQ(view.readies, c.readies);
        EXPECT_EQ(view.changes, c.changes);
        EXPECT_EQ(view.resized, c.resized);
        EXPECT_EQ(view.prints, c.prints);
        EXPECT_EQ(log.count("Source?"), c.sources);
        if (!c.changes.empty()) {
            EXPECT_EQ(view.rawHTML, c.changes.back());
        }
        EXPECT_TRUE(view.scripts.empty());
    }
}

TEST_F(EditorViewLogic, chunkedDocumentsAreJoinedAndReportedOnce) {
    const std::string marker(PellamvwCore::incompleteMarker);
    const std::vector<std::string> pieces = {"ckChunkInit=0003", "ckChunk0000=ab", "ckChunk0001=cd",
                                             "ckChunk0002=e"};
    auto with = [&](std::vector<std::string> tail) {
        auto all = pieces;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const struct {
        const char* name;
        std::vector<std::string> messages;
        std::vector<std::string> changes;
    } cases[] = {
        {"complete", with({"ckChunkSent=0003"}), {"abcde"}},
        {"count differs", with({"ckChunkSent=0004"}), {marker + "abcde"}},
        {"piece outside the slots is ignored",
         with({"ckChunk0003=XX", "ckChunk9999=YY", "ckChunkSent=0003"}),
         {"abcde"}},
        {"a piece that never came stays empty",
         {"ckChunkInit=0002", "ckChunk0001=b", "ckChunkSent=0002"},
         {"b"}},
        {"no Init, count 0", {"ckChunkSent=0000"}, {""}},
        {"no Init, count 2", {"ckChunkSent=0002"}, {marker}},
        {"pieces with non-ASCII text",
         {"ckChunkInit=0002", "ckChunk0000=Grü", "ckChunk0001=ße", "ckChunkSent=0002"},
         {"Grüße"}},
        {"a count beyond four digits is capped",
         {"ckChunkInit=99999999999", "ckChunk0000=a", "ckChunkSent=99999999999"},
         {marker + "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingView view;
        for (const auto& m : c.messages)
            view.handleChanges(m);
        EXPECT_EQ(view.changes, c.changes);
        EXPECT_EQ(view.rawHTML, c.changes.back());
    }
}

TEST_F(EditorViewLogic, loadHTMLScrollsToTheEndOnTheNextReadyOnlyWhenAsked) {
    DebugLog::Capture log;
    RecordingView view;
    view.loadHTML("<p>doc</p>", true);
    ASSERT_EQ(view.scripts, (std::vector<std::string>{"myCKE.setData('<p>doc<\\/p>');"}));
    view.handleChanges("ckReady");
    view.handleChanges("ckReady");
    EXPECT_EQ(view.scripts.size(), 2u);
    EXPECT_EQ(view.scripts.back(), "myCKEscrollBottom();");
    EXPECT_EQ(log.count("Source?"), 2);

    // An empty document runs nothing and keeps the wish to scroll.
    view.loadHTML("<p>x</p>", true);
    view.loadHTML("", false);
    EXPECT_EQ(view.scripts.size(), 3u);
    view.handleChanges("ckReady");
    EXPECT_EQ(view.scripts.back(), "myCKEscrollBottom();");
}

TEST_F(EditorViewLogic, commandsRunOneScriptEachWithTheirTextAsAnEscapedLiteral) {
    const struct {
        std::function<void(RecordingView&)> command;
        std::vector<std::string> scripts;
    } cases[] = {
        {[](RecordingView& v) { v.insertHTML("<p>one\r\ntwo</p>"); },
         {"myCKE.insertHtml('<p>one\\r\\ntwo<\\/p>');"}},
        {[](RecordingView& v) { v.insertText("it's C:\\ \u2028"); },
         {"myCKE.insertText('it\\'s C:\\\\ \\u2028');"}},
        {[](RecordingView& v) { v.loadHTML("<pre>a\nb</pre>", false); },
         {"myCKE.setData('<pre>a\\nb<\\/pre>');"}},
        {[](RecordingView& v) { v.insertHTML(""); }, {}},
        {[](RecordingView& v) { v.insertText(""); }, {}},
        {[](RecordingView& v) { v.scrollTop(); }, {"myCKEscrollTop();"}},
        {[](RecordingView& v) { v.scrollBottom(); }, {"myCKEscrollBottom();"}},
        {[](RecordingView& v) { v.source(); }, {""}},
    };
    for (const auto& c : cases) {
        RecordingView view;
        c.command(view);
        EXPECT_EQ(view.scripts, c.scripts);
    }
}

TEST_F(EditorViewLogic, theBridgeScriptPostsToTheNamedHandlerFromTheTopFrameOnly) {
    const std::string bridge = PellamvwCore::bridgeScript();
    EXPECT_NE(bridge.find("window.webkit.messageHandlers.htmledHost"), std::string::npos);
    EXPECT_NE(bridge.find("if (window !== window.top)"), std::string::npos);
    EXPECT_NE(bridge.find("window.executeInHostix = function(name, data)"), std::string::npos);
}

} // namespace
