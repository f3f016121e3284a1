// What a drop of files does, from the address list a file manager hands over.

#include "DroppedFiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Action = DroppedFiles::Action;

TEST(DroppedFilesTest, onlyLocalFilesAreTakenFromTheAddressList) {
    const std::string list = "# a comment a file manager may write\r\n"
                             "file:///home/u/site/index.html\r\n"
                             "https://example.org/page.html\r\n"
                             "file:///home/u/My%20Pictures/caf%C3%A9.PNG\r\n"
                             "file://remotehost/share/x.html\r\n";
    EXPECT_EQ(
        DroppedFiles::localFiles(list),
        (std::vector<fs::path>{"/home/u/site/index.html", "/home/u/My Pictures/caf\xC3\xA9.PNG"}));
    EXPECT_TRUE(DroppedFiles::localFiles("").empty());
    EXPECT_TRUE(DroppedFiles::localFiles("mailto:someone@example.org\n").empty());
}

TEST(DroppedFilesTest, aPictureIntoTheEditorIsInsertedAndEverythingElseOpens) {
    struct Case {
        const char* what;
        std::vector<fs::path> files;
        bool intoEditor;
        DroppedFiles::Plan plan;
    };
    const fs::path page = "/s/index.html", photo = "/s/photo.JPG", logo = "/s/logo.svg";
    const Case cases[] = {
        {"nothing", {}, true, {}},
        {"a page on the editor", {page}, true, {Action::Open, {page}}},
        {"a page on the toolbar", {page}, false, {Action::Open, {page}}},
        {"a picture on the editor", {photo}, true, {Action::InsertPictures, {photo}}},
        // Elsewhere a picture opens as any file would (and is refused as not text).
        {"a picture on the toolbar", {photo}, false, {Action::Open, {photo}}},
        {"pictures and a page", {photo, page, logo}, true, {Action::InsertPictures, {photo, logo}}},
        {"a page first", {page, photo}, true, {Action::Open, {page}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DroppedFiles::plan(c.files, c.intoEditor), c.plan);
    }
}

TEST(DroppedFilesTest, thePictureElementCarriesTheFilesAddressSafely) {
    EXPECT_EQ(DroppedFiles::pictureElement("/home/u/a \"b\" <c> & d.png"),
              "<img alt=\"\" src=\"file:///home/u/a%20%22b%22%20%3Cc%3E%20&amp;%20d.png\">");
    EXPECT_EQ(DroppedFiles::pictureElement("relative.png"), "");
}

} // namespace
