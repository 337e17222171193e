// A story as one HTML file: the page's parts written into it (its stylesheet, its icon, its
// modules as an import map's data addresses, the program and the story deflated in base64), the
// story's title in the tab, and a page that lacks a part refused; `avd page` without a built
// page says where one comes from.
#include "tools/avd/page/single_page.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/tools/avd/avd_process.h"

namespace avd {
namespace {

// A page as small as can be, of the parts the web build writes.
PageFiles TinyPage() {
  // The two imports differ in form and in quotes, so that the rewriting of names meets both. The
  // program holds a closing script tag, which would cut the page short if written plainly. The
  // length 8 for game.wasm is needed because its first byte is zero, where a plain literal would
  // end.
  return {
      {"index.html",
       "<html><head><title>VRAN 4</title><link rel=\"icon\" href=\"vran4.svg\">"
       "<link rel=\"stylesheet\" href=\"page.css\"></head><body>"
       "<script type=\"module\" src=\"page.js\"></script></body></html>"},
      {"page.css", "body { color: black; }\n"},
      {"vran4.svg", "<svg/>"},
      {"page.js", "import {zip} from './zip.js';\nimport * as twin from \"./text_twin.js\";\n"},
      {"zip.js", "export const zip = 1;\n"},
      {"text_twin.js", "export const twin = 2;\n"},
      {"game.js", "var Module; // </script> inside the program\n"},
      {"game.wasm", std::string("\0asm\1\0\0\0", 8)},
  };
}

std::string Inflated(const std::string& packed) {
  z_stream stream{};
  // Negative window bits tell zlib to expect a bare deflate stream, without header or checksum, so
  // Deflated has to write just that.
  inflateInit2(&stream, -15);
  // The output must fit in this one buffer of 1 MiB, as inflate is called once. Longer content
  // would stop before Z_STREAM_END and fail the check below.
  std::string bytes(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_out = static_cast<uInt>(bytes.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  bytes.resize(stream.total_out);
  inflateEnd(&stream);
  return bytes;
}

std::string FromBase64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  // The group is not cleared between bytes: old bits move up and fall off the top, and the mask
  // picks out the eight that count.
  std::uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') {
      break;
    }
    // For "Zg==" the digits are 25 and 32, which make 25 * 64 + 32 = 1632 in 12 bits. Shifted
    // right by 4 that is 102, the letter f; the 4 bits left over are filler and are dropped at the
    // "=". The text must hold base64 digits alone, since others are not noticed.
    group = group << 6 | static_cast<std::uint32_t>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>(group >> bits & 0xFF);
    }
  }
  return bytes;
}

TEST(SinglePageTest, Base64AndTheDeflatedBytesReadBack) {
  // The lengths cover no, one and two padding signs. The last case has a zero byte inside and
  // needs both / and +, the digits that differ between base64 alphabets.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\xfe", 3), "/wD+"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64(bytes), text);
    // The decoder is held to the same table, because the page test below relies on it.
    EXPECT_EQ(FromBase64(text), bytes);
  }
  const std::string long_text(100000, 'a');
  // Reading back alone would also pass for bytes stored as they are; the size shows that they
  // really shrink.
  EXPECT_LT(Deflated(long_text).size(), 1000u);
  EXPECT_EQ(Inflated(Deflated(long_text)), long_text);
}

TEST(SinglePageTest, ThePageHoldsItsPartsTheProgramAndTheStory) {
  std::string html;
  std::string problem;
  ASSERT_TRUE(MakeSinglePage(TinyPage(), "PK story bytes", "Mala & <prica>", html, problem))
      << problem;
  EXPECT_NE(html.find("<title>Mala &amp; &lt;prica&gt;</title>"), std::string::npos);
  EXPECT_NE(html.find("<style>\nbody { color: black; }\n</style>"), std::string::npos);
  EXPECT_NE(html.find("href=\"data:image/svg+xml;base64," + Base64("<svg/>") + "\""),
            std::string::npos);
  // With the parts written in, a reference left to a separate file would make the page depend on
  // files it no longer comes with.
  EXPECT_EQ(html.find("src=\"page.js\""), std::string::npos);
  EXPECT_EQ(html.find("href=\"page.css\""), std::string::npos);

  // The modules, by the import map's names, import each other by those names.
  std::smatch module;
  const std::string page = "\"vran-page/page.js\":\"data:text/javascript;base64,([^\"]*)\"";
  ASSERT_TRUE(std::regex_search(html, module, std::regex(page)));
  // Relative names cannot be resolved from a data address, so imports have to use the import map's
  // names. The quotes stay as each module had them.
  EXPECT_EQ(FromBase64(module[1]),
            "import {zip} from 'vran-page/zip.js';\n"
            "import * as twin from \"vran-page/text_twin.js\";\n");
  EXPECT_NE(html.find("\"vran-page/zip.js\":"), std::string::npos);
  // The program is not one of the page's modules; it is carried in deflated form, as checked
  // below.
  EXPECT_EQ(html.find("\"vran-page/game.js\""), std::string::npos);
  EXPECT_NE(html.find("<script type=\"module\">import 'vran-page/page.js';</script>"),
            std::string::npos);
  // The import map has to come before the module script that uses its names, or the browser could
  // not resolve them.
  EXPECT_LT(html.find("type=\"importmap\""), html.find("<script type=\"module\">"));

  // The program and the story, deflated in base64, so that nothing in them ends the element.
  for (const auto& [name, bytes] :
       std::map<std::string, std::string>{{"game.js", TinyPage().at("game.js")},
                                          {"game.wasm", TinyPage().at("game.wasm")},
                                          {"story.vran", "PK story bytes"}}) {
    std::smatch carried;
    ASSERT_TRUE(std::regex_search(html, carried, std::regex("\"" + name + "\":\"([^\"]*)\"")))
        << name;
    EXPECT_EQ(Inflated(FromBase64(carried[1])), bytes) << name;
  }
  EXPECT_EQ(html.find("</script> inside"), std::string::npos);
}

TEST(SinglePageTest, APageWithoutThePartsItIsMadeOfIsRefused) {
  // One message covers the stylesheet, the icon and the script, so two of the cases expect the
  // same words.
  const std::pair<std::string, std::string> cases[] = {
      {"<title>VRAN 4</title>", "index.html has no <title>"},
      {"<link rel=\"stylesheet\" href=\"page.css\">",
       "index.html does not name page.css, vran4.svg and page.js as the page is built"},
      {"<script type=\"module\" src=\"page.js\"></script>",
       "index.html does not name page.css, vran4.svg and page.js as the page is built"},
  };
  for (const auto& [part, message] : cases) {
    PageFiles files = TinyPage();
    std::string& index = files["index.html"];
    // Each part must stand in TinyPage letter for letter: if it were not found, erase would throw.
    // The reference changes the copy in files, which is what gets passed on.
    index.erase(index.find(part), part.size());
    std::string html;
    std::string problem;
    EXPECT_FALSE(MakeSinglePage(files, "", "x", html, problem)) << part;
    EXPECT_EQ(problem, message) << part;
  }
}

class PageToolTest : public avd_test::WorkFolderTest {
 protected:
  PageToolTest() : WorkFolderTest("avd-page") {}
};

TEST_F(PageToolTest, WithoutABuiltPageItSaysWhereOneComesFrom) {
  // The folder exists but has nothing in it, so the complaint is about index.html and not about
  // the folder.
  std::filesystem::create_directories(work / "empty");
  const avd_test::RunResult run =
      Avd("page --page empty " + avd_test::Quoted(VRAN_STORY_SOURCE_DIR) + " out.html");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "avd: empty has no index.html, so it holds no built page\n");
  EXPECT_FALSE(std::filesystem::exists(work / "out.html"));
  EXPECT_EQ(Avd("page only-one.html").status, 2);
}

}  // namespace
}  // namespace avd
