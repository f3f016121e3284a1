#pragma once
// Whole HTML documents of a chosen size for the benchmark, built from varied blocks (headings,
// paragraphs with inline markup, lists, tables, a <pre> block, quotes, backslashes and non-ASCII
// text) so CKEditor parses and serialises something like a real page.

#include <cstddef>
#include <string>

/// A full document (doctype, head, body) of at least `bytes` bytes of UTF-8, whose last paragraph
/// carries `marker` as its id: the marker's presence in the editor's data shows it came back.
std::string generateDocument(size_t bytes, const std::string& marker);
