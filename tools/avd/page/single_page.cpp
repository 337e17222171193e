// The single page put together: the parts of index.html that name other files replaced by what
// those files hold.
#include "tools/avd/page/single_page.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <regex>
#include <vector>

#include "package/markup_text.h"
#include "ui/folders.h"

namespace avd {

namespace {

// The parts of index.html that name the files the single page holds itself.
constexpr std::string_view kStylesheet = "<link rel=\"stylesheet\" href=\"page.css\">";
constexpr std::string_view kIcon = "href=\"vran4.svg\"";
constexpr std::string_view kPageScript = "<script type=\"module\" src=\"page.js\"></script>";
constexpr std::string_view kTitleStart = "<title>";
constexpr std::string_view kTitleEnd = "</title>";
// The page's modules are known to each other by these names in the import map.
constexpr std::string_view kModulePrefix = "vran-page/";
// The program's files, which the page runs rather than imports.
constexpr std::string_view kProgram = "game.js";
constexpr std::string_view kProgramWasm = "game.wasm";
// The files every built page has, of which the single page is made with any other modules.
constexpr std::array<std::string_view, 6> kBuiltPageFiles = {
    "index.html", "page.css", "vran4.svg", "page.js", kProgram, kProgramWasm};

bool IsModule(const std::string& name) {
  return name.ends_with(".js") && name != kProgram;
}

// Replaces the one PART of HTML with WITH; false when HTML does not hold it.
bool ReplacePart(std::string& html, std::string_view part, const std::string& with) {
  const std::size_t at = html.find(part);
  if (at == std::string::npos) {
    return false;
  }
  html.replace(at, part.size(), with);
  return true;
}

// A module's imports of its neighbours ("from './zip.js'") as imports of the map's names.
std::string WithMappedImports(const std::string& module) {
  static const std::regex neighbour(R"((\bfrom\s*|\bimport\s*)(['"])\./([\w.-]+\.js)\2)");
  return std::regex_replace(module, neighbour, "$1$2" + std::string(kModulePrefix) + "$3$2");
}

// The element that holds the program and the story, deflated in base64 (no character of which
// can end the element).
std::string CarriedFiles(const PageFiles& files, std::string_view story) {
  const std::pair<std::string_view, std::string_view> carried[] = {
      {kProgram, files.at(std::string(kProgram))},
      {kProgramWasm, files.at(std::string(kProgramWasm))},
      {"story.vran", story},
  };
  std::string json;
  for (const auto& [name, bytes] : carried) {
    json += (json.empty() ? "{" : ",") + ("\"" + std::string(name) + "\":\"") +
            Base64(Deflated(bytes)) + "\"";
  }
  return "<script type=\"application/json\" id=\"vran-files\">" + json + "}</script>\n";
}

// The import map of the page's modules, each a data address of its text, and the module that
// starts the page.
std::string ModuleScripts(const PageFiles& files) {
  std::string map;
  for (const auto& [name, text] : files) {
    if (IsModule(name)) {
      map += (map.empty() ? "{" : ",") + ("\"" + std::string(kModulePrefix) + name + "\":") +
             "\"data:text/javascript;base64," + Base64(WithMappedImports(text)) + "\"";
    }
  }
  return "<script type=\"importmap\">{\"imports\":" + map + "}}</script>\n" +
         "<script type=\"module\">import '" + std::string(kModulePrefix) + "page.js';</script>";
}

}  // namespace

bool ReadPageFiles(const std::string& dir, PageFiles& files, std::string& problem) {
  std::vector<ui::FolderEntry> entries;
  if (const int error = ui::ListFolder(dir, entries); error != 0) {
    problem = dir + ": " + ui::FolderErrorText(error);
    return false;
  }
  for (const ui::FolderEntry& entry : entries) {
    const std::string& name = entry.name;
    if (std::find(kBuiltPageFiles.begin(), kBuiltPageFiles.end(), name) != kBuiltPageFiles.end() ||
        name.ends_with(".js")) {
      std::string bytes;
      constexpr std::size_t kLargestPart = std::size_t{64} << 20;
      if (const int error = ui::ReadPlainFile(dir + "/" + name, kLargestPart, bytes); error != 0) {
        problem = dir + "/" + name + ": " + ui::FolderErrorText(error);
        return false;
      }
      files[name] = std::move(bytes);
    }
  }
  for (std::string_view needed : kBuiltPageFiles) {
    if (!files.contains(std::string(needed))) {
      problem = dir + " has no " + std::string(needed) + ", so it holds no built page";
      return false;
    }
  }
  return true;
}

bool MakeSinglePage(const PageFiles& files, std::string_view story, std::string_view title,
                    std::string& html, std::string& problem) {
  html = files.at("index.html");
  const std::string& css = files.at("page.css");
  if (css.find("</") != std::string::npos) {
    problem = "page.css holds \"</\", which would end its element in the page";
    return false;
  }
  const std::size_t titleAt = html.find(kTitleStart);
  const std::size_t titleEnd = html.find(kTitleEnd);
  if (titleAt == std::string::npos || titleEnd == std::string::npos || titleEnd < titleAt) {
    problem = "index.html has no <title>";
    return false;
  }
  html.replace(titleAt + kTitleStart.size(), titleEnd - titleAt - kTitleStart.size(),
               package::EscapedMarkup(title));
  const std::string icon =
      "href=\"data:image/svg+xml;base64," + Base64(files.at("vran4.svg")) + "\"";
  if (!ReplacePart(html, kStylesheet, "<style>\n" + css + "</style>") ||
      !ReplacePart(html, kIcon, icon) ||
      !ReplacePart(html, kPageScript, CarriedFiles(files, story) + ModuleScripts(files))) {
    problem = "index.html does not name page.css, vran4.svg and page.js as the page is built";
    return false;
  }
  return true;
}

std::string Base64(std::string_view bytes) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0);
    }
    for (std::size_t i = 0; i < 4; ++i) {
      text += i <= count ? kDigits[(group >> (18 - 6 * i)) & 63] : '=';
    }
  }
  return text;
}

std::string Deflated(std::string_view bytes) {
  z_stream stream{};
  // A raw stream (negative window bits): no zlib header, as "deflate-raw" wants it.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string packed(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

}  // namespace avd
