// One HTML file that holds the web page, its program and a story package, so that a story
// travels as one attachment and plays from file:// with no server: the page's stylesheet and
// icon written into it, its modules as data addresses of an import map, and the program, its
// WebAssembly and the story deflated in base64 in the element #vran-files, which the page's
// embedded_files.js reads.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace avd {

// The page's files by name, as the web build writes them into its site folder: index.html,
// page.css, the icon vran4.svg, the page's modules (every other *.js), and the program game.js
// with its game.wasm.
using PageFiles = std::map<std::string, std::string>;

// The files of the site folder that go into a single page, read from DIR; false with what is
// missing or cannot be read in PROBLEM.
bool ReadPageFiles(const std::string& dir, PageFiles& files, std::string& problem);

// The single page of the page's FILES playing the story package STORY, its tab titled TITLE.
// False with what is wrong in PROBLEM: index.html lacks a part the page is made of.
bool MakeSinglePage(const PageFiles& files, std::string_view story, std::string_view title,
                    std::string& html, std::string& problem);

// The bytes in base64, and the same of their raw deflate stream (as DecompressionStream's
// "deflate-raw" reads it).
std::string Base64(std::string_view bytes);
std::string Deflated(std::string_view bytes);

}  // namespace avd
