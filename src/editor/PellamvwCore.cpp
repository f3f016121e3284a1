#include "PellamvwCore.h"

#include "AppPaths.h"
#include "DebugLog.h"
#include "EditorText.h"
#include "PageFolder.h"
#include "editor_texts.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using EditorText::replaceAll;
using EditorText::replaceFirst;

int64_t PellamvwCore::nbrInst = 0;
std::string PellamvwCore::eventUsed;
std::string PellamvwCore::withChunks;
std::string PellamvwCore::chunkSize;
bool PellamvwCore::ckPatched = false;

namespace {

constexpr std::string_view kRequestTransport = "JavaScriptRequest";
// Indices are read as exactly four digits, so no chunked document has more pieces than this;
// a larger count from the page cannot make the host reserve unbounded memory.
constexpr long long kMaxChunkSlots = 10000;

bool itemExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isWritable(const fs::path& p) {
    return ::access(p.c_str(), W_OK) == 0;
}
bool isReadable(const fs::path& p) {
    return ::access(p.c_str(), R_OK) == 0;
}

std::optional<std::string> readWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

bool writeWhole(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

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

} // namespace

PellamvwCore::~PellamvwCore() {
    removeQuietly(htmlFile);
}

std::string PellamvwCore::bridgeScript() {
    std::string script(editor_texts::bridge_js());
    replaceAll(script, "%handler%", messageHandlerName);
    return script;
}

void PellamvwCore::resetClassStateForTesting() {
    nbrInst = 0;
    eventUsed.clear();
    withChunks.clear();
    chunkSize.clear();
    ckPatched = false;
}

// ---- Commands into the page -------------------------------------------------------------

void PellamvwCore::insertHTML(const std::string& html) {
    if (html.empty())
        return;
    runScript("myCKE.insertHtml('" + EditorText::jsStringBody(html) + "');");
}

void PellamvwCore::insertText(const std::string& text) {
    if (text.empty())
        return;
    runScript("myCKE.insertText('" + EditorText::jsStringBody(text) + "');");
}

void PellamvwCore::loadHTML(const std::string& html, bool scroll) {
    if (html.empty())
        return;
    scrollWhenReady = scroll;
    runScript("myCKE.setData('" + EditorText::jsStringBody(html) + "');");
}

void PellamvwCore::scrollBottom() {
    runScript("myCKEscrollBottom();");
}
void PellamvwCore::scrollTop() {
    runScript("myCKEscrollTop();");
}
void PellamvwCore::source() {
    runScript("");
}

// ---- The page ---------------------------------------------------------------------------

void PellamvwCore::openView() {
    getEventUsed();
    patchCK();
}

void PellamvwCore::loadFirstPage() {
    if (!pageLoaded_)
        loadEditor("");
}

void PellamvwCore::loadEditor(const std::string& html) {
    pageLoaded_ = true;
    if (!Initialized)
        checkFolders();
    std::string page = scriptEditor(editor_texts::page_html());
    // The document goes in last, so placeholder texts inside it stay as they are; escaped, so
    // "</textarea>" in it cannot end the text area, whose value is still exactly the document.
    replaceFirst(page, "%HTML%", EditorText::htmlEscape(html));
    createHtml(page);
    if (htmlFile && itemExists(*htmlFile) && isReadable(*htmlFile))
        loadPage(*htmlFile);
}

std::string PellamvwCore::scriptEditor(std::string_view pageTemplate) const {
    std::string page(pageTemplate);
    replaceFirst(page, "%js%", editor_texts::runtime_js());
    replaceAll(page, "%jsvar%", eventUsed);
    replaceAll(page, "%chunks%", withChunks);
    replaceAll(page, "%chunkSize%", chunkSize);
    std::string path;
    if (ckFolder && ckFolder->has_parent_path())
        path = EditorText::urlPath(ckFolder->parent_path());
    replaceAll(page, "%path%", path);
    replaceAll(page, "%debug%", "false");
    return page;
}

void PellamvwCore::createHtml(const std::string& page) {
    if (htmlFile && itemExists(*htmlFile))
        removeQuietly(htmlFile);
    ckInst = ++nbrInst;
    const std::string name = "pellam" + std::to_string(ckInst) + ".html";
    const auto folder = PageFolder::path();
    if (!folder) {
        std::error_code ec;
        raiseError("Error: temp file is Nil '" + (fs::temp_directory_path(ec) / name).native() +
                   "'");
        return;
    }
    const fs::path item = *folder / name;
    if (!writeWhole(item, page)) {
        raiseError("Error writing to temp file '" + item.native() + "'");
        return;
    }
    htmlFile = item;
}

void PellamvwCore::documentComplete() {
    runScript(createCKE());
}

std::string PellamvwCore::createCKE() {
    std::string script(editor_texts::create_js());
    replaceFirst(script, "%readOnly%", ckIsReadOnly ? "true" : "false");
    replaceFirst(script, "%lang%", EditorText::jsStringBody(ckLanguage));
    replaceFirst(script, "%skin%", loadSkin());
    script = loadToolbar(std::move(script), "");
    replaceFirst(script, "%mode%", ckMode != 0 ? "'source'" : "'wysiwyg'");
    replaceAll(script, "%debug%", "false");
    return script;
}

void PellamvwCore::raiseError(const std::string& message) {
    if (ckError)
        ckError(message);
}

// ---- CKEditor's folders, skin, toolbar and print patch ---------------------------------

void PellamvwCore::checkFolders() {
    fs::path f = AppPaths::resourcesDir() / "ckeditor";
    if (!itemExists(f))
        f = AppPaths::executableDir() / "ckeditor";
    if (!isFolder(f)) {
        raiseError("'ckeditor' subfolder not found in application folder");
        return;
    }
    ckFolder = f;
    const fs::path s = f / "skins";
    if (isFolder(s))
        ckSkinsFolder = s;
    else
        raiseError("'skins' subfolder not found in 'ckeditor' folder");
    Initialized = true;
}

std::string PellamvwCore::loadSkin() {
    if (ckSkin.empty())
        ckSkin = "moono-lisa";
    ckSkin = EditorText::asciiLower(ckSkin);
    if (!ckSkinsFolder) {
        raiseError("Error processing CKEditor skin");
        return "";
    }
    // A skin is a folder name; a path would lead the lookup out of the skins folder.
    const bool plainName = ckSkin.find('/') == std::string::npos && ckSkin != "." && ckSkin != "..";
    std::error_code ec;
    const auto status = fs::status(*ckSkinsFolder / ckSkin, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        raiseError("Error processing CKEditor skin");
        return "";
    }
    if (plainName && fs::is_directory(status))
        return "skin: '" + EditorText::jsStringBody(ckSkin) + "', ";
    raiseError("'" + ckSkin + "' subfolder not found in 'skins' folder");
    return "";
}

std::string PellamvwCore::loadToolbar(std::string script, const std::string& fileName) {
    if (!fileName.empty())
        ckToolbar = fileName;
    replaceFirst(script, "%toolbar%", buildToolbar());
    return script;
}

std::string PellamvwCore::buildToolbar() {
    std::string config;
    if (ckToolbar.empty()) {
        config = editor_texts::toolbar_js();
    } else {
        std::optional<fs::path> file;
        if (ckFolder && itemExists(ckFolder->parent_path() / ckToolbar))
            file = ckFolder->parent_path() / ckToolbar;
        else if (itemExists(AppPaths::executableDir() / ckToolbar))
            file = AppPaths::executableDir() / ckToolbar;
        std::optional<std::string> text;
        if (file)
            text = readWhole(*file);
        if (text) {
            config = std::move(*text);
        } else {
            raiseError(file ? "Toolbar File " + ckToolbar + " could not be read, default used !"
                            : "Toolbar File " + ckToolbar + " not found, default used !");
            config = editor_texts::toolbar_js();
        }
    }

    std::string section;
    const auto p = config.find("config.toolbarGroups");
    if (p == std::string::npos) {
        raiseError("couldn't locate toolbarGroups[] section in " + ckToolbar + " !");
    } else {
        // From "config.toolbarGroups" to the end, less the closing ";", line break, "}" and
        // ";", so the section ends with the closing quote of the removeButtons value.
        section = tailLess(config, p, 4);
    }
    replaceAll(section, "config.toolbarGroups =", "toolbarGroups :");
    replaceAll(section, "config.removeButtons =", "removeButtons :");
    replaceAll(section, "];", "],");
    removeButtons(section);
    return EditorText::cleanEndOfLine(section);
}

void PellamvwCore::removeButtons(std::string& fragment) const {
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
    if (!ckAllowSource)
        appendButton(list, "Source");
    fragment = head;
    fragment += entry;
    fragment += EditorText::join(list, ",");
    fragment += "'";
}

void PellamvwCore::appendButton(std::vector<std::string>& list, const std::string& name) {
    // CKEditor matches button names by exact case, and so do we.
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

void PellamvwCore::getEventUsed() {
    eventUsed = kRequestTransport;
    withChunks = "false";
    chunkSize = "0";
}

void PellamvwCore::patchCK() {
    if (ckPatched)
        return;
    std::string replacement;
    if (eventUsed == kRequestTransport) {
        replacement = editor_texts::print_request_js();
    } else {
        replacement = editor_texts::print_title_js();
        replaceAll(replacement, "%jsvar%", eventUsed);
    }
    const fs::path r = AppPaths::resourcesDir() / "ckeditor";
    if (!itemExists(r) || !isWritable(r))
        return;
    const fs::path j = r / "ckeditor.js";
    if (!itemExists(j) || !isWritable(j))
        return;
    ckPatched = true;
    auto text = readWhole(j);
    if (!text)
        return;
    // A file patched by an earlier run no longer holds the stock command and is left alone.
    if (replaceFirst(*text, editor_texts::print_stock_js(), replacement))
        writeWhole(j, *text);
}

// ---- Messages from the page -------------------------------------------------------------

void PellamvwCore::handleChanges(const std::string& message) {
    if (message.size() < 7)
        return;
    // The value (everything after the key) is taken where it is used: a document can be
    // megabytes long and is copied once, into rawHTML.
    const std::string_view key = std::string_view(message).substr(0, 7);
    if (key == "ckVers=") {
        if (ckReady)
            ckReady(message.substr(7));
    } else if (key == "ckResiz") {
        if (ckResized)
            ckResized();
    } else if (key == "ckData=") {
        rawHTML.assign(message, 7);
        if (ckDataChanged)
            ckDataChanged(rawHTML);
    } else if (key == "ckChunk") {
        handleChunk(message);
    } else if (key == "ckPrint") {
        if (ckPrint)
            ckPrint();
    } else if (key == "ckReady") {
        DebugLog::write("Source?");
        if (scrollWhenReady) {
            scrollWhenReady = false;
            scrollBottom();
        }
    }
}

void PellamvwCore::handleChunk(const std::string& message) {
    const std::string_view text(message);
    const size_t partStart = EditorText::utf8Offset(text, 7);
    const size_t partEnd = EditorText::utf8Offset(text, 11);
    const std::string_view part = text.substr(partStart, partEnd - partStart);
    const std::string_view body = text.substr(EditorText::utf8Offset(text, 12));
    if (part == "Init") {
        chunk.clear();
        const long long n = std::clamp(EditorText::readWholeNumber(body), 0LL, kMaxChunkSlots);
        chunk.resize(static_cast<size_t>(n));
    } else if (part == "Sent") {
        const long long n = EditorText::readWholeNumber(body);
        if (n != static_cast<long long>(chunk.size()))
            chunk.insert(chunk.begin(), std::string(incompleteMarker));
        rawHTML = EditorText::join(chunk, "");
        if (ckDataChanged)
            ckDataChanged(rawHTML);
    } else {
        // A piece outside the slots made by the last "Init" belongs to no document: dropped.
        const long long i = EditorText::readWholeNumber(part);
        if (i >= 0 && i < static_cast<long long>(chunk.size()))
            chunk[static_cast<size_t>(i)] = std::string(body);
    }
}
