#include "DroppedFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <glib.h>
#include <string_view>

std::vector<std::filesystem::path> DroppedFiles::localFiles(const std::string& uriList) {
    std::vector<std::filesystem::path> files;
    gchar** uris = g_uri_list_extract_uris(uriList.c_str());
    for (gchar** uri = uris; uri && *uri; ++uri) {
        gchar* host = nullptr;
        gchar* name = g_filename_from_uri(*uri, &host, nullptr);
        // A file on another machine is not ours to open by its path here.
        const bool local = !host || std::string_view(host) == "localhost" ||
                           std::string_view(host) == g_get_host_name();
        if (name && local)
            files.emplace_back(name);
        g_free(name);
        g_free(host);
    }
    g_strfreev(uris);
    return files;
}

bool DroppedFiles::isPicture(const std::filesystem::path& file) {
    static constexpr std::array<std::string_view, 10> pictures = {
        ".png", ".jpg", ".jpeg", ".gif", ".webp", ".svg", ".bmp", ".ico", ".avif", ".jfif"};
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(pictures.begin(), pictures.end(), extension) != pictures.end();
}

DroppedFiles::Plan DroppedFiles::plan(const std::vector<std::filesystem::path>& files,
                                      bool intoEditor) {
    if (files.empty())
        return {};
    // The first file says what the drop is; the editor holds one document, so a drop to
    // open takes only that one.
    if (intoEditor && isPicture(files.front())) {
        Plan p{Action::InsertPictures, {}};
        std::copy_if(files.begin(), files.end(), std::back_inserter(p.files), isPicture);
        return p;
    }
    return {Action::Open, {files.front()}};
}

std::string DroppedFiles::pictureElement(const std::filesystem::path& picture) {
    gchar* uri = g_filename_to_uri(picture.c_str(), nullptr, nullptr);
    if (!uri)
        return {};
    // The address escapes quotes, spaces and "<"; only "&" is left to write as markup.
    std::string address;
    for (const char* c = uri; *c; ++c)
        address += *c == '&' ? std::string("&amp;") : std::string(1, *c);
    g_free(uri);
    return "<img alt=\"\" src=\"" + address + "\">";
}
