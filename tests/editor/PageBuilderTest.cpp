// The page builder: the page file, the page text around a document, the creation script and
// its toolbar fragment, with a recording engine in place of the web view.

#include "EditorRig.h"
#include "PageFolder.h"
#include "editor_texts.h"

#include <memory>

using namespace editor_testing;

namespace {

class PageBuilding : public EditorFolders {};

// The built-in toolbar groups as the creation script carries them: one line, tabs kept.
const std::string kDefaultGroups =
    "toolbarGroups : ["
    "\t\t{ name: 'document', groups: [ 'mode', 'document', 'doctools' ] },"
    "\t\t{ name: 'clipboard', groups: [ 'clipboard', 'undo' ] },"
    "\t\t{ name: 'editing', groups: [ 'find', 'selection', 'spellchecker', 'editing' ] },"
    "\t\t{ name: 'forms', groups: [ 'forms' ] },"
    "\t\t'/',"
    "\t\t{ name: 'basicstyles', groups: [ 'basicstyles', 'cleanup' ] },"
    "\t\t{ name: 'paragraph', groups: [ 'list', 'indent', 'blocks', 'align', 'bidi', "
    "'paragraph' ] },"
    "\t\t{ name: 'links', groups: [ 'links' ] },"
    "\t\t{ name: 'insert', groups: [ 'insert' ] },"
    "\t\t'/',"
    "\t\t{ name: 'styles', groups: [ 'styles' ] },"
    "\t\t{ name: 'colors', groups: [ 'colors' ] },"
    "\t\t{ name: 'tools', groups: [ 'tools' ] },"
    "\t\t{ name: 'others', groups: [ 'others' ] },"
    "\t\t{ name: 'about', groups: [ 'about' ] }"
    "\t],";

TEST_F(PageBuilding, pagesAreNumberedProcessWideAndEachLoadDeletesTheViewsEarlierPage) {
    makeCKEditor(app);
    PageRig first(process);
    first.page.loadEditor("");
    EXPECT_EQ(first.page.pageFile()->filename(), "pellam1.html");
    const fs::path page1 = *first.page.pageFile();
    first.page.loadEditor("<p>again</p>");
    EXPECT_EQ(first.page.pageFile()->filename(), "pellam2.html");
    EXPECT_FALSE(fs::exists(page1));
    fs::path page3;
    {
        PageRig second(process);
        second.page.loadEditor("");
        page3 = *second.page.pageFile();
        EXPECT_EQ(page3.filename(), "pellam3.html");
        EXPECT_TRUE(fs::exists(*first.page.pageFile()));
        EXPECT_EQ(page3.parent_path(), PageFolder::path());
    }
    // Destroying a builder deletes its page.
    EXPECT_FALSE(fs::exists(page3));
    EXPECT_EQ(first.engine.loaded, (std::vector<fs::path>{page1, *first.page.pageFile()}));
    EXPECT_TRUE(first.events.errors.empty());

    // Another process state starts counting afresh.
    EditorProcess other;
    PageRig fresh(other);
    fresh.page.loadEditor("");
    EXPECT_EQ(fresh.page.pageFile()->filename(), "pellam1.html");
}

TEST_F(PageBuilding, aPageFileRemovedFromTheDiskIsNoErrorWhenTheBuilderGoes) {
    makeCKEditor(app);
    auto rig = std::make_unique<PageRig>(process);
    rig->page.loadEditor("");
    fs::remove(*rig->page.pageFile());
    rig.reset();
    SUCCEED();
}

TEST_F(PageBuilding, theFirstPageComesFromTheViewsOwnSettingsOnlyWhenTheOwnerLoadedNone) {
    makeCKEditor(app);
    PageRig view(process);
    view.page.loadFirstPage();
    EXPECT_EQ(view.engine.loaded.size(), 1u);
    view.page.loadEditor("<p>owner</p>");
    view.page.loadFirstPage();
    EXPECT_EQ(view.engine.loaded.size(), 2u);

    PageRig owned(process);
    owned.page.loadEditor("<p>owner</p>");
    owned.page.loadFirstPage();
    EXPECT_EQ(owned.engine.loaded.size(), 1u);
}

TEST_F(PageBuilding, thePageLoadsCKEditorFromItsFolderWithTheRuntimeAndNoPlaceholderLeft) {
    makeCKEditor(app / "with space#1");
    AppPaths::overrideForTesting(resources, app / "with space#1");
    PageRig view(process);
    view.page.loadEditor("");
    const std::string page = readBytes(*view.page.pageFile());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<title>Ruvirezezadiv</title>"), std::string::npos);
    EXPECT_NE(page.find("<body onresize=\"resizeCKE()\">"), std::string::npos);
    EXPECT_NE(
        page.find("<script src=\"" + app.native() + "/with%20space%231/ckeditor/ckeditor.js\">"),
        std::string::npos);
    EXPECT_NE(page.find("function chunkCKE(ckData)"), std::string::npos);
    for (const char* placeholder : {"%js%", "%jsvar%", "%chunks%", "%path%", "%debug%", "%HTML%"})
        EXPECT_EQ(page.find(placeholder), std::string::npos) << placeholder;
    // An empty document leaves the text area with the template's framing alone.
    EXPECT_NE(page.find("<textarea name=\"gEditor\" id=\"gEditor\">\n\t\t\n</textarea>"),
              std::string::npos);
}

TEST_F(PageBuilding, theDocumentGoesInLastEscapedAndItsPlaceholderTextsStayUntouched) {
    makeCKEditor(app);
    PageRig view(process);
    view.page.loadEditor("<p>%path% %js% %HTML% %debug% & co</p></textarea><script>x()</script>");
    EXPECT_NE(
        readBytes(*view.page.pageFile())
            .find("\t\t&lt;p&gt;%path% %js% %HTML% %debug% &amp; co&lt;/p&gt;&lt;/textarea&gt;"
                  "&lt;script&gt;x()&lt;/script&gt;\n</textarea>"),
        std::string::npos);
}

TEST_F(PageBuilding, withoutACKEditorFolderThePageIsStillBuiltAndTheFolderIsSoughtAgain) {
    PageRig view(process);
    view.page.loadEditor("");
    EXPECT_EQ(view.events.errors,
              (std::vector<std::string>{"'ckeditor' subfolder not found in application folder"}));
    EXPECT_NE(readBytes(*view.page.pageFile()).find("<script src=\"/ckeditor/ckeditor.js\">"),
              std::string::npos);
    EXPECT_EQ(view.engine.loaded.size(), 1u);
    makeCKEditor(app);
    view.page.loadEditor("");
    EXPECT_TRUE(view.assets.initialized());
    EXPECT_EQ(view.events.errors.size(), 1u);
}

TEST_F(PageBuilding, aPageThatCannotBeWrittenIsReportedAndNothingIsLoaded) {
    makeCKEditor(app);
    PageRig view(process);
    view.page.loadEditor("");
    const fs::path old = *view.page.pageFile();
    // The next name is taken by a folder, so the page file cannot be put there.
    const fs::path blocked = *PageFolder::path() / "pellam2.html";
    fs::create_directory(blocked);
    view.page.loadEditor("<p>new</p>");
    fs::remove(blocked);
    EXPECT_EQ(view.events.errors,
              (std::vector<std::string>{"Error writing to temp file '" + blocked.native() + "'"}));
    // No page, no editor: the user hears where it could not be written.
    ASSERT_EQ(view.events.userErrors.size(), 1u);
    EXPECT_NE(view.events.userErrors[0].find(PageFolder::path()->native()), std::string::npos);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(view.page.pageFile(), old);
    EXPECT_EQ(view.engine.loaded.size(), 1u);
    // Nothing half-written is left in the page folder (beside the folder's own lock).
    for (const auto& entry : fs::directory_iterator(*PageFolder::path())) {
        if (entry.path().filename() != "lock") {
            EXPECT_EQ(entry.path().extension(), ".html") << entry.path();
        }
    }
    view.page.loadEditor("");
    EXPECT_EQ(view.page.pageFile()->filename(), "pellam3.html");
}

// ---- The creation script ----------------------------------------------------------------

TEST_F(PageBuilding, theCreationScriptCarriesTheViewsSettings) {
    makeCKEditor(app, {"moono-lisa", "moono-dark"});
    const struct {
        int64_t mode;
        bool readOnly;
        std::string language, skin, expectMode, expectReadOnly, expectLanguage, expectSkin;
    } cases[] = {
        {0, false, "", "", "startupMode: 'wysiwyg',", "readOnly: false,", "language: '',",
         "\tskin: 'moono-lisa', \n"},
        {1, true, "de", "Moono-Dark", "startupMode: 'source',", "readOnly: true,",
         "language: 'de',", "\tskin: 'moono-dark', \n"},
        {-1, false, "pt-br", "moono-lisa", "startupMode: 'source',", "readOnly: false,",
         "language: 'pt-br',", "\tskin: 'moono-lisa', \n"},
        {0, false, "x'y", "nope", "startupMode: 'wysiwyg',", "readOnly: false,",
         "language: 'x\\'y',", "\t\n"},
    };
    for (const auto& c : cases) {
        PageRig view(process);
        view.page.loadEditor("");
        view.settings.ckMode = c.mode;
        view.settings.ckIsReadOnly = c.readOnly;
        view.settings.ckLanguage = c.language;
        view.settings.ckSkin = c.skin;
        const std::string script = view.page.createCKE();
        SCOPED_TRACE(script);
        EXPECT_NE(script.find(c.expectMode), std::string::npos);
        EXPECT_NE(script.find(c.expectReadOnly), std::string::npos);
        EXPECT_NE(script.find(c.expectLanguage), std::string::npos);
        EXPECT_NE(script.find(c.expectSkin), std::string::npos);
        EXPECT_NE(script.find("\t" + kDefaultGroups), std::string::npos);
        EXPECT_NE(script.find("myCKE = CKEDITOR.replace('gEditor', {"), std::string::npos);
        EXPECT_EQ(script.find('%'), std::string::npos);
    }
}

TEST_F(PageBuilding, everyCompletedDocumentRunsTheCreationScriptWithTheSettingsOfThatMoment) {
    makeCKEditor(app);
    PageRig view(process);
    view.page.loadEditor("");
    view.page.documentComplete();
    view.settings.ckIsReadOnly = true;
    view.page.documentComplete();
    ASSERT_EQ(view.engine.scripts.size(), 2u);
    EXPECT_NE(view.engine.scripts[0].find("readOnly: false,"), std::string::npos);
    EXPECT_NE(view.engine.scripts[1].find("readOnly: true,"), std::string::npos);
}

// ---- The toolbar fragment ---------------------------------------------------------------

TEST_F(PageBuilding, theBuiltInToolbarIsItsGroupsOnOneLineThenTheButtonsRemoved) {
    makeCKEditor(app);
    const struct {
        bool allowSource;
        std::string fragment;
    } cases[] = {
        {false, kDefaultGroups + "\t removeButtons : "
                                 "'Maximize,BidiLtr,BidiRtl,Language,Save,PasteFromWord,About,"
                                 "Preview,Source,Sourcedialog'"},
        {true, kDefaultGroups + "\t removeButtons : "
                                "'Maximize,BidiLtr,BidiRtl,Language,Save,PasteFromWord,About,"
                                "Preview'"},
    };
    for (const auto& c : cases) {
        PageRig view(process);
        view.assets.checkFolders();
        view.settings.ckAllowSource = c.allowSource;
        EXPECT_EQ(view.page.buildToolbar(), c.fragment);
        EXPECT_TRUE(view.events.errors.empty());
    }
}

TEST_F(PageBuilding, aToolbarFileGivesItsGroupsAndItsButtonsPlusTheOnesAlwaysRemoved) {
    makeCKEditor(app);
    const std::string groups =
        "config.toolbarGroups = [\n\t\t{ name: 'basicstyles', groups: [ 'basicstyles' ] }\n\t];\n";
    const std::string groupsOut =
        "toolbarGroups : [\t\t{ name: 'basicstyles', groups: [ 'basicstyles' ] }\t],";
    const struct {
        const char* name;
        std::string file;
        std::string text; // empty: no such file
        bool allowSource;
        std::string fragment;
        std::vector<std::string> errors;
    } cases[] = {
        {"file removing Underline",
         "bar.js",
         "CKEDITOR.editorConfig = function( config ) {\n\t" + groups +
             "\n\tconfig.removeButtons = 'Underline';\n};",
         true,
         groupsOut + "\t removeButtons : 'Underline,Maximize,Save,About,Preview'",
         {}},
        {"line breaks as CR LF, no Source",
         "bar.js",
         "x\r\n\t" + groups + "\r\n\tconfig.removeButtons = 'Underline';\r\n};",
         false,
         groupsOut +
             "\t removeButtons : 'Underline,Maximize,Save,About,Preview,Source,Sourcedialog'",
         {}},
        {"file already removing Source",
         "bar.js",
         "\t" + groups + "\tconfig.removeButtons = 'Source,Save';\n};",
         false,
         groupsOut + "\t removeButtons : 'Source,Save,Maximize,About,Preview,Sourcedialog'",
         {}},
        {"file without removeButtons",
         "bar.js",
         "\t" + groups + "};",
         true,
         groupsOut + " removeButtons : 'Maximize,Save,About,Preview'",
         {}},
        {"file without toolbarGroups",
         "bar.js",
         "CKEDITOR.editorConfig = function( config ) {};",
         false,
         " removeButtons : 'Maximize,Save,About,Preview,Source,Sourcedialog'",
         {"couldn't locate toolbarGroups[] section in bar.js !"}},
        {"missing file",
         "missing.js",
         "",
         true,
         kDefaultGroups + "\t removeButtons : "
                          "'Maximize,BidiLtr,BidiRtl,Language,Save,PasteFromWord,About,Preview'",
         {"Toolbar File missing.js not found, default used !"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty())
            writeFile(app / c.file, c.text);
        PageRig view(process);
        view.assets.checkFolders();
        view.settings.ckToolbar = c.file;
        view.settings.ckAllowSource = c.allowSource;
        EXPECT_EQ(view.page.buildToolbar(), c.fragment);
        EXPECT_EQ(view.events.errors, c.errors);
    }
}

TEST_F(PageBuilding, aButtonIsRemovedOnceAndNamesMatchInExactCase) {
    const struct {
        std::string fragment;
        bool allowSource;
        std::string after;
    } cases[] = {
        {"removeButtons : 'Save,save'", true,
         " removeButtons : 'Save,save,Maximize,About,Preview'"},
        {"removeButtons : 'Preview,Maximize'", false,
         " removeButtons : 'Preview,Maximize,Save,About,Source,Sourcedialog'"},
        {"removeButtons : 'source'", false,
         " removeButtons : 'source,Maximize,Save,About,Preview,Source,Sourcedialog'"},
    };
    for (const auto& c : cases) {
        std::string fragment = c.fragment;
        PageBuilder::removeButtons(fragment, c.allowSource);
        EXPECT_EQ(fragment, c.after);
    }
}

} // namespace
