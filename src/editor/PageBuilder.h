#pragma once
// The editor page: the page text (template, page runtime, CKEditor's location, the document),
// its numbered page file in the process's page folder, and the creation script that turns the
// page's text area into CKEditor with the view's settings, toolbar fragment included.
//
// The builder owns its page file: it deletes it before writing the next and when it goes.
// Settings, assets, events, engine and process state are the view's and outlive the builder.
// Failures go to `EditorEvents::raiseError` (EditorCore.h).

#include "EditorAssets.h"
#include "EditorCore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PageBuilder {
public:
    PageBuilder(WebEngine& engine, EditorAssets& assets, EditorSettings& settings,
                EditorProcess& process, const EditorEvents& events);
    PageBuilder(const PageBuilder&) = delete;
    PageBuilder& operator=(const PageBuilder&) = delete;
    /// Deletes the page file.
    ~PageBuilder();

    /// Builds a new page with `html` as its document, writes it under the next number and has
    /// the engine load it; the previous page file is deleted first.
    void loadEditor(const std::string& html);
    /// The view's first page, from its own settings, unless its owner has loaded one already.
    void loadFirstPage();
    /// A loaded page reported complete: runs the creation script in it.
    void documentComplete();

    /// The page text for `html` (the document goes in last, escaped for the text area).
    std::string pageText(std::string_view html) const;
    /// The creation script for the current settings.
    std::string createCKE();
    /// `script` with its toolbar placeholder filled by buildToolbar.
    std::string loadToolbar(std::string script);
    /// The toolbar entries of the creation script: the groups of the configuration that
    /// `ckToolbar` names, then the buttons removed, on one line.
    std::string buildToolbar();
    /// Rewrites the removeButtons entry that ends `fragment`, adding the buttons the editor
    /// always removes ("Source" and "Sourcedialog" too unless `allowSource`).
    static void removeButtons(std::string& fragment, bool allowSource);
    /// Appends `name` unless `list` holds it already (exact case, as CKEditor matches).
    static void appendButton(std::vector<std::string>& list, const std::string& name);

    /// The page file last written; nothing before the first.
    const std::optional<std::filesystem::path>& pageFile() const { return htmlFile_; }

private:
    void createHtml(const std::string& page);

    WebEngine& engine_;
    EditorAssets& assets_;
    EditorSettings& settings_;
    EditorProcess& process_;
    const EditorEvents& events_;
    std::optional<std::filesystem::path> htmlFile_;
    int64_t ckInst_ = 0;
    bool pageLoaded_ = false;
};
