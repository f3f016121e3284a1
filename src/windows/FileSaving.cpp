#include "FileSaving.h"

#include <gio/gio.h>
#include <memory>

namespace FileSaving {
namespace {

template <typename T> struct Unref {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T> using Ref = std::unique_ptr<T, Unref<T>>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

std::string displayName(const std::filesystem::path& file) {
    std::unique_ptr<gchar, decltype(&g_free)> name(g_filename_display_basename(file.c_str()),
                                                   &g_free);
    return name.get();
}

std::string failure(const std::filesystem::path& target, const GError* error) {
    std::string reason = error ? error->message : "Unknown error";
    if (!reason.empty() && reason.back() != '.')
        reason += '.';
    return "The file \u201C" + displayName(target) + "\u201D could not be saved. " + reason;
}

} // namespace

std::optional<std::string> save(const std::filesystem::path& target, std::string_view bytes,
                                std::string_view ending) {
    Ref<GFile> file(g_file_new_for_path(target.c_str()));
    Ref<GCancellable> cancellable(g_cancellable_new());
    GError* raw = nullptr;
    // No etag (the file is replaced whatever happened to it meanwhile), no backup file left
    // beside the user's, and no flags: GIO then keeps the file's owner, mode and links.
    Ref<GFileOutputStream> stream(
        g_file_replace(file.get(), nullptr, FALSE, G_FILE_CREATE_NONE, cancellable.get(), &raw));
    Error error(raw);
    if (!stream)
        return failure(target, error.get());
    GOutputStream* out = G_OUTPUT_STREAM(stream.get());
    for (std::string_view part : {bytes, ending}) {
        if (part.empty())
            continue;
        if (!g_output_stream_write_all(out, part.data(), part.size(), nullptr, cancellable.get(),
                                       &raw)) {
            error.reset(raw);
            // Closing normally would still put the half-written file in place of the old one;
            // closing cancelled drops it and keeps the old file.
            g_cancellable_cancel(cancellable.get());
            g_output_stream_close(out, cancellable.get(), nullptr);
            return failure(target, error.get());
        }
    }
    if (!g_output_stream_close(out, cancellable.get(), &raw)) {
        error.reset(raw);
        return failure(target, error.get());
    }
    return std::nullopt;
}

} // namespace FileSaving
