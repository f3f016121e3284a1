#include "PageBuilder.h"

#include "EditorText.h"
#include "PageFolder.h"
#include "ProgramFile.h"
#include "editor_texts.h"

#include <algorithm>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using EditorText::replaceAll;
using EditorText::replaceFirst;

namespace {

void removeQuietly(const std::optional<fs::path>& file) {
    if (!file)
        return;
    std::error_code ec;
    fs::remove(*file, ec);
}

// Everything from `pos` to the end of `text`, less its last `drop` characters (UTF-8).
std::string tailLess(const std::string& text, size_t pos, size_t drop) {
    std::string_view tail(text);
    tail.remove_prefix(pos);
    size_t chars = 0;
    for (unsigned char c : tail)
        if ((c & 0xC0) != 0x80)
            ++chars;
    return std::string(
        tail.substr(0, EditorText::utf8Offset(tail, chars > drop ? chars - drop : 0)));
}

// The editor's page lives in a file; without it there is no editor.
std::string pageNotWritten(const fs::path& folder) {
    return "The editor cannot start: its page could not be written to the folder " +
           folder.native() +
           ".\n\nMake room on that disk or make the folder writable (or point TMPDIR at another "
           "folder), then start HTML Editor again.";
}

} // namespace

PageBuilder::PageBuilder(WebEngine& engine, EditorAssets& assets, EditorSettings& settings,
                         EditorProcess& process, const EditorEvents& events)
    : engine_(engine), assets_(assets), settings_(settings), process_(process), events_(events) {}

PageBuilder::~PageBuilder() {
    removeQuietly(htmlFile_);
}

void PageBuilder::loadFirstPage() {
    if (!pageLoaded_)
        loadEditor("");
}

void PageBuilder::loadEditor(const std::string& html) {
    pageLoaded_ = true;
    if (!assets_.initialized())
        assets_.checkFolders();
    createHtml(pageText(html));
    if (htmlFile_ && ::access(htmlFile_->c_str(), R_OK) == 0)
        engine_.loadPage(*htmlFile_);
}

std::string PageBuilder::pageText(std::string_view html) const {
    std::string page(editor_texts::page_html());
    replaceFirst(page, "%js%", editor_texts::runtime_js());
    std::string path;
    if (assets_.ckFolder() && assets_.ckFolder()->has_parent_path())
        path = EditorText::urlPath(assets_.ckFolder()->parent_path());
    replaceAll(page, "%path%", path);
    // The document goes in last, so placeholder texts inside it stay as they are; escaped, so
    // "</textarea>" in it cannot end the text area, whose value is still exactly the document.
    replaceFirst(page, "%HTML%", EditorText::htmlEscape(html));
    return page;
}

void PageBuilder::createHtml(const std::string& page) {
    removeQuietly(htmlFile_);
    ckInst_ = ++process_.pagesTaken;
    const std::string name = "pellam" + std::to_string(ckInst_) + ".html";
    const auto folder = PageFolder::path();
    if (!folder) {
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        events_.raiseError("Error: temp file is Nil '" + (temp / name).native() + "'",
                           pageNotWritten(temp));
        return;
    }
    const fs::path item = *folder / name;
    if (ProgramFile::writeWhole(item, page)) {
        events_.raiseError("Error writing to temp file '" + item.native() + "'",
                           pageNotWritten(*folder));
        return;
    }
    htmlFile_ = item;
}

void PageBuilder::documentComplete() {
    engine_.runScript(createCKE());
}

std::string PageBuilder::createCKE() {
    std::string script(editor_texts::tools_js());
    script += editor_texts::create_js();
    replaceFirst(script, "%readOnly%", settings_.ckIsReadOnly ? "true" : "false");
    replaceFirst(script, "%lang%", EditorText::jsStringBody(settings_.ckLanguage));
    replaceFirst(script, "%skin%", assets_.loadSkin(settings_.ckSkin));
    script = loadToolbar(std::move(script));
    replaceFirst(script, "%mode%", settings_.ckMode != 0 ? "'source'" : "'wysiwyg'");
    return script;
}

std::string PageBuilder::loadToolbar(std::string script) {
    replaceFirst(script, "%toolbar%", buildToolbar());
    return script;
}

std::string PageBuilder::buildToolbar() {
    const std::string config = assets_.toolbarConfig(settings_.ckToolbar);
    std::string section;
    const auto p = config.find("config.toolbarGroups");
    if (p == std::string::npos) {
        events_.raiseError("couldn't locate toolbarGroups[] section in " + settings_.ckToolbar +
                           " !");
    } else {
        // From "config.toolbarGroups" to the end, less the closing ";", line break, "}" and
        // ";", so the section ends with the closing quote of the removeButtons value.
        section = tailLess(config, p, 4);
    }
    replaceAll(section, "config.toolbarGroups =", "toolbarGroups :");
    replaceAll(section, "config.removeButtons =", "removeButtons :");
    replaceAll(section, "];", "],");
    removeButtons(section, settings_.ckAllowSource);
    return EditorText::cleanEndOfLine(section);
}

void PageBuilder::removeButtons(std::string& fragment, bool allowSource) {
    constexpr std::string_view entry = " removeButtons : '";
    std::string head;
    std::vector<std::string> list;
    const auto p = fragment.find("removeButtons");
    if (p != std::string::npos) {
        head = fragment.substr(0, p);
        const size_t b = p + 17; // just after "removeButtons : '"
        if (b < fragment.size()) {
            const auto q = fragment.find('\'', b);
            list = EditorText::split(
                std::string_view(fragment).substr(b, q == std::string::npos ? q : q - b), ',');
        }
    } else {
        head = fragment;
        // A file whose groups end the fragment ("]" with no "];" after it) would otherwise
        // run the entry straight after the array, and CKEditor would get a script that does
        // not parse: no editor at all instead of one with fewer buttons removed.
        const auto last = head.find_last_not_of(" \t\r\n");
        if (last != std::string::npos && head[last] != ',')
            head.insert(last + 1, ",");
    }
    for (const char* name : {"Maximize", "Save", "About", "Preview"})
        appendButton(list, name);
    // The source dialog's button as well as the source mode's: either shows the HTML.
    if (!allowSource) {
        appendButton(list, "Source");
        appendButton(list, "Sourcedialog");
    }
    fragment = head;
    fragment += entry;
    fragment += EditorText::join(list, ",");
    fragment += "'";
}

void PageBuilder::appendButton(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}
