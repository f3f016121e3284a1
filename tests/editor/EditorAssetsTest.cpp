// CKEditor's folders, skins, toolbar files and the print patch, on folders of the test's own.

#include "EditorRig.h"
#include "editor_texts.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace editor_testing;

namespace {

// Adds nothing to EditorFolders, so each test gets its own resources and app scratch folders,
// pointed to through AppPaths, and a fresh EditorProcess.
class Assets : public EditorFolders {};

// The print plugin as the patch leaves it: exec calls execHostix with 'ckPrint', and canUndo,
// readOnly and modes keep the values of the stock text checked further down.
const std::string kPatchedPrint =
    "CKEDITOR.plugins.print={exec:function(a){execHostix('ckPrint','');},canUndo:!1,"
    "readOnly:1,modes:{wysiwyg:1}};";

// The resources copy wins when both folders exist. A plain file named ckeditor in resources makes
// the search fail even though the app folder has a usable copy: that case expects no folder and an
// error.
TEST_F(Assets, theResourcesFolderComesBeforeTheProgramsFolder) {
    const struct {
        const char* name;
        bool inResources, inApp, resourcesItemIsAFile;
        // A function rather than a path, because the fixture's folders are only known once SetUp
        // has run.
        std::optional<fs::path> (*expected)(const fs::path& resources, const fs::path& app);
        std::vector<std::string> errors;
    } cases[] = {
        {"both",
         true,
         true,
         false,
         [](auto& r, auto&) { return std::optional(r / "ckeditor"); },
         {}},
        {"beside the program only",
         false,
         true,
         false,
         [](auto&, auto& a) { return std::optional(a / "ckeditor"); },
         {}},
        {"none",
         false,
         false,
         false,
         [](auto&, auto&) { return std::optional<fs::path>(); },
         {"'ckeditor' subfolder not found in application folder"}},
        {"a file in the way in the resources",
         false,
         true,
         true,
         [](auto&, auto&) { return std::optional<fs::path>(); },
         {"'ckeditor' subfolder not found in application folder"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so both folders are cleared first to keep one case's layout
        // from carrying into the next.
        fs::remove_all(resources / "ckeditor");
        fs::remove_all(app / "ckeditor");
        if (c.inResources)
            makeCKEditor(resources);
        if (c.inApp)
            makeCKEditor(app);
        if (c.resourcesItemIsAFile)
            writeFile(resources / "ckeditor", "not a folder");
        RecordedEvents events;
        // A new EditorAssets and RecordedEvents per case, so the found folder and the errors come
        // only from this case's layout.
        EditorAssets assets(process, events);
        assets.checkFolders();
        EXPECT_EQ(assets.ckFolder(), c.expected(resources, app));
        // initialized follows whether a folder was found: "none" gives nullopt and false, "both"
        // gives resources/ckeditor and true.
        EXPECT_EQ(assets.initialized(), c.expected(resources, app).has_value());
        EXPECT_EQ(events.errors, c.errors);
        // Without CKEditor there is no editor: the user is told, and told what to do.
        ASSERT_EQ(events.userErrors.size(), c.errors.size());
        // Safe to index because the ASSERT above makes userErrors as long as errors, which is one
        // here.
        if (!c.errors.empty()) {
            EXPECT_THAT(events.userErrors[0], testing::HasSubstr("\"ckeditor\""));
            EXPECT_THAT(events.userErrors[0], testing::HasSubstr("Install HTML Editor again"));
        }
    }
}

// Only ckeditor.js, no skins. loadEditor reports the missing folder to the log and to the user,
// with the folder's path, yet the assets still count as initialized; loadSkin then gives an empty
// fragment and logs its own error.
TEST_F(Assets, aCKEditorFolderWithoutSkinsIsStillUsedAndOnceFoundIsNotSoughtAgain) {
    writeFile(app / "ckeditor" / "ckeditor.js", "");
    PageRig view(process);
    view.page.loadEditor("");
    EXPECT_EQ(view.events.errors,
              (std::vector<std::string>{"'skins' subfolder not found in 'ckeditor' folder"}));
    ASSERT_EQ(view.events.userErrors.size(), 1u);
    EXPECT_THAT(view.events.userErrors[0], testing::HasSubstr((app / "ckeditor").native()));
    EXPECT_TRUE(view.assets.initialized());
    std::string skin;
    EXPECT_EQ(view.assets.loadSkin(skin), "");
    EXPECT_EQ(view.events.errors.back(), "Error processing CKEditor skin");

    // With the folder gone, a second loadEditor on the same PageRig raises nothing. This shows the
    // folder found the first time is kept, not sought and checked again.
    fs::remove_all(app / "ckeditor");
    view.events.errors.clear();
    view.page.loadEditor("");
    EXPECT_TRUE(view.events.errors.empty());
}

TEST_F(Assets, aSkinIsDefaultedLowerCasedAndMustBeAFolderOfTheSkinsFolder) {
    makeCKEditor(app, {"moono-lisa", "moono-dark"});
    // A file among the skins, so the "plain-file" case shows that only folders are accepted.
    writeFile(app / "ckeditor" / "skins" / "plain-file", "");
    const struct {
        std::string skin, after, fragment, error;
    } cases[] = {
        {"", "moono-lisa", "skin: 'moono-lisa', ", ""},
        {"Moono-Lisa", "moono-lisa", "skin: 'moono-lisa', ", ""},
        {"MOONO-DARK", "moono-dark", "skin: 'moono-dark', ", ""},
        {"Nope", "nope", "", "'nope' subfolder not found in 'skins' folder"},
        {"plain-file", "plain-file", "", "'plain-file' subfolder not found in 'skins' folder"},
        {"../skins", "../skins", "", "'../skins' subfolder not found in 'skins' folder"},
        {"..", "..", "", "'..' subfolder not found in 'skins' folder"},
    };
    for (const auto& c : cases) {
        RecordedEvents events;
        EditorAssets assets(process, events);
        assets.checkFolders();
        // loadSkin takes the name by reference and writes back the normalised form. "MOONO-DARK"
        // leaves "moono-dark" and returns "skin: 'moono-dark', ". A rejected name such as "Nope"
        // stays lower-cased, gives an empty fragment and one logged error, but no user error.
        std::string skin = c.skin;
        EXPECT_EQ(assets.loadSkin(skin), c.fragment) << c.skin;
        EXPECT_EQ(skin, c.after);
        EXPECT_EQ(events.errors,
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
        // The editor comes up with its default skin: nothing for the user to do.
        EXPECT_TRUE(events.userErrors.empty());
    }
}

// near.js beside the resources ckeditor folder ("near") wins over the app copy ("far"), while
// far.js is found in app. An empty name gives the built-in text silently; an unknown name gives
// the built-in text plus one error.
TEST_F(Assets, aToolbarFileIsLookedForBesideTheCKEditorFolderFirstThenBesideTheProgram) {
    makeCKEditor(resources);
    writeFile(resources / "near.js", "near");
    writeFile(app / "near.js", "far");
    writeFile(app / "far.js", "far only");
    RecordedEvents events;
    EditorAssets assets(process, events);
    assets.checkFolders();
    EXPECT_EQ(assets.toolbarConfig("near.js"), "near");
    EXPECT_EQ(assets.toolbarConfig("far.js"), "far only");
    EXPECT_EQ(assets.toolbarConfig(""), editor_texts::toolbar_js());
    // Checked before gone.js, so the empty name is shown to raise nothing.
    EXPECT_TRUE(events.errors.empty());
    EXPECT_EQ(assets.toolbarConfig("gone.js"), editor_texts::toolbar_js());
    EXPECT_EQ(events.errors,
              (std::vector<std::string>{"Toolbar File gone.js not found, default used !"}));
}

TEST_F(Assets, theBuiltInToolbarConfigurationIsTheDescribedText) {
    const std::string_view text = editor_texts::toolbar_js();
    EXPECT_EQ(text.size(), 884u);
    EXPECT_EQ(
        text.rfind("CKEDITOR.editorConfig = function( config ) {\n\tconfig.toolbarGroups = [\n"),
        0u);
    EXPECT_TRUE(text.ends_with(
        "\t];\n\n\tconfig.removeButtons = 'Maximize,BidiLtr,BidiRtl,Language,Save,PasteFromWord';\n"
        "};"));
    EXPECT_EQ(editor_texts::print_stock_js(),
              "CKEDITOR.plugins.print={exec:function(a){CKEDITOR.env.gecko?a.window.$.print():a."
              "document.$.execCommand(\"Print\")},canUndo:!1,readOnly:1,modes:{wysiwyg:1}};");
}

// ---- The print patch --------------------------------------------------------------------

TEST_F(Assets, thePrintPatchRewritesTheResourcesCopyOncePerProcess) {
    // Surrounding text keeps the test honest: only the stock plugin text may change, and "a;" and
    // "b;" must survive.
    const std::string before = "a;" + std::string(editor_texts::print_stock_js()) + "b;";
    const fs::path script = resources / "ckeditor" / "ckeditor.js";
    writeFile(script, before);
    ::chmod(script.c_str(), 0640);
    RecordedEvents events;
    EditorAssets first(process, events);
    first.patchCK();
    // The attempt is recorded in the shared EditorProcess. That flag is what stops a later
    // EditorAssets over the same process from patching again.
    EXPECT_TRUE(process.printPatchAttempted);
    EXPECT_EQ(readBytes(script), "a;" + kPatchedPrint + "b;");
    // Replaced whole: the permissions stay, and nothing else is left in the folder.
    EXPECT_EQ(fs::status(script).permissions(), fs::perms(0640));
    // Exactly one entry is left, so no temporary or backup file stays beside the script.
    EXPECT_EQ(std::distance(fs::directory_iterator(resources / "ckeditor"), {}), 1);

    writeFile(script, before);
    // A new EditorAssets over the same process leaves the restored stock text alone: the patch
    // runs once per process, not once per EditorAssets.
    EditorAssets second(process, events);
    second.patchCK();
    EXPECT_EQ(readBytes(script), before);
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(Assets, thePrintPatchNeverChangesTheFileUnderAReaderThatHasItOpen) {
    const std::string before = std::string(editor_texts::print_stock_js()) + "// tail\n";
    const fs::path script = resources / "ckeditor" / "ckeditor.js";
    writeFile(script, before);
    // Opened before the patch. Afterwards the reader still sees the old bytes while the path gives
    // the new ones, so the file is replaced by a new one rather than rewritten in place.
    std::ifstream reader(script, std::ios::binary);
    RecordedEvents events;
    EditorAssets(process, events).patchCK();
    std::ostringstream seen;
    seen << reader.rdbuf();
    EXPECT_EQ(seen.str(), before);
    EXPECT_EQ(readBytes(script), kPatchedPrint + "// tail\n");
}

TEST_F(Assets, thePrintPatchWaitsForAWritableResourcesCopyAndIgnoresTheProgramsFolder) {
    const std::string stock(editor_texts::print_stock_js());
    writeFile(app / "ckeditor" / "ckeditor.js", stock);
    RecordedEvents events;
    EditorAssets(process, events).patchCK();
    // A stock script only in the app folder is never patched and does not even count as an
    // attempt.
    EXPECT_FALSE(process.printPatchAttempted);
    EXPECT_EQ(readBytes(app / "ckeditor" / "ckeditor.js"), stock);

    // A read-only folder cannot take the new file: the patch is left for a later view.
    writeFile(resources / "ckeditor" / "ckeditor.js", stock);
    ::chmod((resources / "ckeditor").c_str(), 0555);
    // Measured because root ignores the mode bits, so the locked-folder checks apply only when
    // access really refuses writing.
    const bool folderLocked = ::access((resources / "ckeditor").c_str(), W_OK) != 0;
    EditorAssets(process, events).patchCK();
    ::chmod((resources / "ckeditor").c_str(), 0755);
    if (folderLocked) { // root may write anywhere
        EXPECT_FALSE(process.printPatchAttempted);
        EXPECT_EQ(readBytes(resources / "ckeditor" / "ckeditor.js"), stock);
    }
    // The flag stayed false while the folder was locked, so once it is writable again this call
    // patches the resources copy.
    EditorAssets(process, events).patchCK();
    EXPECT_TRUE(process.printPatchAttempted);
    EXPECT_EQ(readBytes(resources / "ckeditor" / "ckeditor.js"), kPatchedPrint);
}

} // namespace
