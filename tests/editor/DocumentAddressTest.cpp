/*
 * Tests how a document's file maps to an htmled-document address and back, which media types pages
 * may read, and how a page names a file relative to itself. ofDocument and baseOf percent-encode a
 * file's path under the "file" host, and fileOf turns such an address back into a path. A document
 * with no absolute file gets the "none" address, which resolves to nothing.
 */
#include "DocumentAddress.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace DocumentAddress;

TEST(DocumentAddress, aDocumentsFileAndFolderAreItsAddressAndBaseAndBackAgain) {
    // The path holds a space, a '#' and non-ASCII letters; each is percent-encoded, the letters as
    // their UTF-8 bytes, so "ü" becomes %C3%BC.
    const fs::path file = "/home/u/my site/#1/Grüße.html";
    EXPECT_EQ(ofDocument(file),
              "htmled-document://file/home/u/my%20site/%231/Gr%C3%BC%C3%9Fe.html");
    EXPECT_EQ(baseOf(file), "htmled-document://file/home/u/my%20site/%231/");
    EXPECT_EQ(fileOf(ofDocument(file)), file);
    // A query and a fragment on an address under the base are dropped when resolving it to a file.
    EXPECT_EQ(fileOf(baseOf(file) + "pictures/sea.png?v=2#top"),
              fs::path("/home/u/my site/#1/pictures/sea.png"));
}

TEST(DocumentAddress, aDocumentWithoutAFileResolvesNothing) {
    // A relative path is treated like no file at all, so both give the same "none" address.
    for (const auto& file : {std::optional<fs::path>{}, std::optional<fs::path>{"relative.html"}}) {
        const std::string address = ofDocument(file);
        EXPECT_EQ(address, "htmled-document://none/");
        EXPECT_EQ(fileOf(address), std::nullopt);
        EXPECT_EQ(fileOf(address + "pictures/sea.png"), std::nullopt);
    }
}

TEST(DocumentAddress, onlyWellFormedAddressesOfTheFilesPartNameAFile) {
    // ".." is folded and %2F decodes into a separator. A truncated or invalid escape, %00, a
    // missing path, another host or another scheme names no file.
    const struct {
        const char* address;
        std::optional<fs::path> file;
    } cases[] = {
        {"htmled-document://file/a/b.png", fs::path("/a/b.png")},
        {"htmled-document://file/a/../c.png", fs::path("/c.png")},
        {"htmled-document://file/a%2Fb.png", fs::path("/a/b.png")},
        {"htmled-document://file", std::nullopt},
        {"htmled-document://filex/a.png", std::nullopt},
        {"htmled-document://none/a.png", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"htmled-document://file/a%2", std::nullopt},
        {"htmled-document://file/a%zz", std::nullopt},
        {"htmled-document://file/a%00b", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileOf(c.address), c.file) << c.address;
}

TEST(DocumentAddress, pagesReadPicturesStyleSheetsFontsAndMediaOnly) {
    for (const char* shown :
         {"image/png", "image/svg+xml", "text/css", "font/woff2", "font/ttf",
          "application/x-font-ttf", "application/vnd.ms-fontobject", "audio/ogg", "video/mp4"})
        EXPECT_TRUE(isShownType(shown)) << shown;
    // "text/css2" is rejected, so matching is exact and not by prefix.
    for (const char* other : {"text/html", "text/plain", "application/octet-stream",
                              "inode/directory", "application/javascript", "text/css2", ""})
        EXPECT_FALSE(isShownType(other)) << other;
}

TEST(DocumentAddress, aPictureIsNamedRelativeToThePageThatShowsIt) {
    const fs::path page = "/home/u/site/index.html";
    EXPECT_EQ(relativeReference(page, "/home/u/site/pictures/sea.png"), "pictures/sea.png");
    EXPECT_EQ(relativeReference(page, "/home/u/shared/logo x.png"), "../shared/logo%20x.png");
    EXPECT_EQ(relativeReference(page, "/home/u/site/sea.png"), "sea.png");
    // From /home/u/site to the root is three levels up. The '#' in the name is encoded as %23 so
    // it is not read as a fragment.
    EXPECT_EQ(relativeReference(page, "/srv/Grüße#1.png"), "../../../srv/Gr%C3%BC%C3%9Fe%231.png");
}
