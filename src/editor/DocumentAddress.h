#pragma once
// Where a document shown in the program's views is, as the web engine sees it. A document that
// came from a file is shown at its own file's path under the program's scheme, so its relative
// pictures, style sheets and fonts resolve as they would beside the file in a browser; the
// program's views then read from disk only files that a page shows (pictures, style sheets,
// fonts, media), never a folder or a file of another kind. A document without a file (from the
// clipboard, a new one) is shown at an address under which nothing resolves.
// No toolkit here.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace DocumentAddress {

/// The scheme, registered with the web engine as a local one.
inline constexpr std::string_view scheme = "htmled-document";

/// The address of a document read from or saved to `file`; of a document without one when
/// there is no file.
std::string ofDocument(const std::optional<std::filesystem::path>& file);

/// The folder address (ending in "/") the document at `file` resolves its references against.
std::string baseOf(const std::filesystem::path& file);

/// The local file that `address` names for a page to show, when it names one: an absolute path
/// under the documents' part of the scheme, percent-escapes decoded, any query or fragment
/// left out. Nothing for any other address, a malformed escape or a NUL.
std::optional<std::filesystem::path> fileOf(std::string_view address);

/// Whether a file of this MIME type is something a page shows: a picture, a style sheet, a
/// font, sound or video.
bool isShownType(std::string_view mimeType);

/// How a page saved at `documentFile` names `file`: a relative reference with escaped
/// segments ("pictures/sea.png", "../shared/logo%20x.png").
std::string relativeReference(const std::filesystem::path& documentFile,
                              const std::filesystem::path& file);

} // namespace DocumentAddress
