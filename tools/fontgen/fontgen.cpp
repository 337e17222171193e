// fontgen: turns an 8x8 PCF bitmap font and two Hershey JHF stroked fonts into the C++ tables
// of ui/fonts.h, so no font data is kept in the repository.
//
// Usage: fontgen OUT.cpp BITMAP8x8.pcf.gz TRIPLEX.jhf SMALL.jhf
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/hershey/jhf.h"

namespace {

// A font file that cannot be used; the message names the file and what is wrong with it.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> ReadGzipFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw FontError(path + ": cannot open the file");
  }
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 4096> chunk{};
  while (true) {
    int got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) {
      int code = 0;
      std::string message = gzerror(file, &code);
      gzclose(file);
      throw FontError(path + ": cannot decompress: " + message);
    }
    if (got == 0) {
      break;
    }
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
  }
  gzclose(file);
  return data;
}

// ---- PCF: the X11 compiled bitmap font format ----

// Table types in a PCF table of contents.
constexpr std::uint32_t kPcfProperties = 1u << 0;
constexpr std::uint32_t kPcfAccelerators = 1u << 1;
constexpr std::uint32_t kPcfMetrics = 1u << 2;
constexpr std::uint32_t kPcfBitmaps = 1u << 3;
constexpr std::uint32_t kPcfEncodings = 1u << 5;
constexpr std::uint32_t kPcfBdfAccelerators = 1u << 8;

// Bits of a table's format word.
constexpr std::uint32_t kPcfGlyphPadMask = 3u;
constexpr std::uint32_t kPcfByteMsbFirst = 1u << 2;
constexpr std::uint32_t kPcfBitMsbFirst = 1u << 3;
constexpr std::uint32_t kPcfScanUnitShift = 4;
constexpr std::uint32_t kPcfCompressedMetrics = 0x100;
constexpr std::uint32_t kPcfFormatMask = 0xFFFFFF00u;
constexpr std::uint32_t kPcfDefaultFormat = 0x000;
constexpr std::uint32_t kPcfAccelWithInkBounds = 0x100;

// Reads numbers out of a PCF file, checking every read against the file's end.
class PcfReader {
 public:
  PcfReader(const std::vector<std::uint8_t>& data, std::string path)
      : data_(data), path_(std::move(path)) {}

  void Seek(std::size_t position) {
    if (position > data_.size()) {
      Fail("a table lies past the end of the file");
    }
    position_ = position;
  }
  std::size_t Position() const { return position_; }
  void SetMsbFirst(bool msbFirst) { msbFirst_ = msbFirst; }

  std::uint8_t U8() {
    Need(1);
    return data_[position_++];
  }
  std::uint16_t U16() {
    Need(2);
    std::uint16_t a = data_[position_];
    std::uint16_t b = data_[position_ + 1];
    position_ += 2;
    return static_cast<std::uint16_t>(msbFirst_ ? (a << 8) | b : (b << 8) | a);
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    Need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint32_t byte = data_[position_ + static_cast<std::size_t>(i)];
      value |= msbFirst_ ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    position_ += 4;
    return value;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  // The format word that starts every table: always least significant byte first.
  std::uint32_t Format() {
    msbFirst_ = false;
    std::uint32_t format = U32();
    msbFirst_ = (format & kPcfByteMsbFirst) != 0;
    return format;
  }
  std::vector<std::uint8_t> Bytes(std::size_t count) {
    Need(count);
    auto begin = data_.begin() + static_cast<std::ptrdiff_t>(position_);
    position_ += count;
    return {begin, begin + static_cast<std::ptrdiff_t>(count)};
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw FontError(path_ + ": not a usable PCF font: " + what);
  }

 private:
  void Need(std::size_t count) const {
    if (count > data_.size() || position_ > data_.size() - count) {
      Fail("the file ends inside a table");
    }
  }

  const std::vector<std::uint8_t>& data_;
  std::string path_;
  std::size_t position_ = 0;
  bool msbFirst_ = false;
};

struct PcfTable {
  std::uint32_t format = 0;
  std::uint32_t offset = 0;
};

struct PcfMetrics {
  int left = 0;   // left side bearing
  int right = 0;  // right side bearing
  int ascent = 0;
  int descent = 0;
};

PcfMetrics ReadMetrics(PcfReader& reader, bool compressed) {
  PcfMetrics m;
  if (compressed) {
    m.left = reader.U8() - 0x80;
    m.right = reader.U8() - 0x80;
    reader.U8();  // advance width
    m.ascent = reader.U8() - 0x80;
    m.descent = reader.U8() - 0x80;
    return m;
  }
  m.left = reader.I16();
  m.right = reader.I16();
  reader.I16();  // advance width
  m.ascent = reader.I16();
  m.descent = reader.I16();
  reader.U16();  // attributes
  return m;
}

std::map<std::uint32_t, PcfTable> ReadTableOfContents(PcfReader& reader) {
  reader.SetMsbFirst(false);
  if (reader.U32() != 0x70636601u) {  // "\1fcp"
    reader.Fail("it does not start with the PCF signature");
  }
  std::uint32_t count = reader.U32();
  if (count > 64) {
    reader.Fail("its table of contents is damaged");
  }
  std::map<std::uint32_t, PcfTable> tables;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t type = reader.U32();
    PcfTable table;
    table.format = reader.U32();
    reader.U32();  // size
    table.offset = reader.U32();
    tables[type] = table;
  }
  return tables;
}

const PcfTable& Table(const std::map<std::uint32_t, PcfTable>& tables, std::uint32_t type,
                      const char* name, const PcfReader& reader) {
  auto found = tables.find(type);
  if (found == tables.end()) {
    reader.Fail(std::string("it has no ") + name + " table");
  }
  return found->second;
}

// Opens a table and checks that its format word is one this reader knows.
std::uint32_t OpenTable(PcfReader& reader, const PcfTable& table, std::uint32_t allowedKind) {
  reader.Seek(table.offset);
  std::uint32_t format = reader.Format();
  std::uint32_t kind = format & kPcfFormatMask;
  if (kind != kPcfDefaultFormat && kind != allowedKind) {
    reader.Fail("a table has an unknown format");
  }
  return format;
}

// The character set the font's properties name, such as "ISO8859-1" (empty when not given).
std::string ReadCharset(PcfReader& reader, const PcfTable& table) {
  OpenTable(reader, table, kPcfDefaultFormat);
  std::uint32_t count = reader.U32();
  if (count > 4096) {
    reader.Fail("its properties are damaged");
  }
  struct Property {
    std::uint32_t name = 0;
    bool isString = false;
    std::uint32_t value = 0;
  };
  std::vector<Property> properties(count);
  for (auto& property : properties) {
    property.name = reader.U32();
    property.isString = reader.U8() != 0;
    property.value = reader.U32();
  }
  if ((count & 3) != 0) {
    reader.Seek(reader.Position() + 4 - (count & 3));
  }
  std::uint32_t stringsSize = reader.U32();
  std::vector<std::uint8_t> strings = reader.Bytes(stringsSize);
  auto text = [&](std::uint32_t offset) {
    if (offset >= strings.size()) {
      reader.Fail("a property name lies outside its strings");
    }
    auto begin = strings.begin() + offset;
    return std::string(begin, std::find(begin, strings.end(), 0));
  };
  std::string registry;
  std::string encoding;
  for (const auto& property : properties) {
    std::string name = text(property.name);
    if (property.isString && name == "CHARSET_REGISTRY") {
      registry = text(property.value);
    } else if (property.isString && name == "CHARSET_ENCODING") {
      encoding = text(property.value);
    }
  }
  return registry.empty() ? "" : registry + "-" + encoding;
}

// The cell's rows above the baseline.
int ReadFontAscent(PcfReader& reader, const PcfTable& table, int& descent) {
  OpenTable(reader, table, kPcfAccelWithInkBounds);
  reader.Bytes(8);  // flags and padding
  int ascent = reader.I32();
  descent = reader.I32();
  return ascent;
}

std::vector<PcfMetrics> ReadAllMetrics(PcfReader& reader, const PcfTable& table) {
  std::uint32_t format = OpenTable(reader, table, kPcfCompressedMetrics);
  bool compressed = (format & kPcfFormatMask) == kPcfCompressedMetrics;
  std::uint32_t count = compressed ? reader.U16() : reader.U32();
  if (count > 65536) {
    reader.Fail("its metrics are damaged");
  }
  std::vector<PcfMetrics> metrics;
  for (std::uint32_t i = 0; i < count; ++i) {
    metrics.push_back(ReadMetrics(reader, compressed));
  }
  return metrics;
}

// The glyphs' bitmaps, rows padded as the format says, with the most significant bit of each
// byte leftmost and bytes in reading order.
struct PcfBitmaps {
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint8_t> data;
  int rowPad = 1;
};

PcfBitmaps ReadBitmaps(PcfReader& reader, const PcfTable& table) {
  std::uint32_t format = OpenTable(reader, table, kPcfDefaultFormat);
  PcfBitmaps bitmaps;
  std::uint32_t count = reader.U32();
  if (count > 65536) {
    reader.Fail("its bitmaps are damaged");
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    bitmaps.offsets.push_back(reader.U32());
  }
  std::array<std::uint32_t, 4> sizes{};
  for (auto& size : sizes) {
    size = reader.U32();
  }
  std::uint32_t padIndex = format & kPcfGlyphPadMask;
  bitmaps.rowPad = 1 << padIndex;
  bitmaps.data = reader.Bytes(sizes[padIndex]);
  if ((format & kPcfBitMsbFirst) == 0) {
    for (auto& byte : bitmaps.data) {
      std::uint8_t reversed = 0;
      for (int bit = 0; bit < 8; ++bit) {
        reversed = static_cast<std::uint8_t>(reversed | (((byte >> bit) & 1) << (7 - bit)));
      }
      byte = reversed;
    }
  }
  // Rows are stored in scan units; when bytes and bits run in different orders, the bytes of
  // each unit are reversed.
  std::size_t unit = std::size_t{1} << ((format >> kPcfScanUnitShift) & 3);
  bool byteMsb = (format & kPcfByteMsbFirst) != 0;
  bool bitMsb = (format & kPcfBitMsbFirst) != 0;
  if (byteMsb != bitMsb && unit > 1) {
    if (bitmaps.data.size() % unit != 0) {
      reader.Fail("its bitmap data is not a whole number of scan units");
    }
    for (std::size_t i = 0; i < bitmaps.data.size(); i += unit) {
      std::reverse(bitmaps.data.begin() + static_cast<std::ptrdiff_t>(i),
                   bitmaps.data.begin() + static_cast<std::ptrdiff_t>(i + unit));
    }
  }
  return bitmaps;
}

// Glyph index of each code 0..255; -1 where the font has none.
std::array<int, 256> ReadEncodings(PcfReader& reader, const PcfTable& table) {
  OpenTable(reader, table, kPcfDefaultFormat);
  int firstColumn = reader.I16();
  int lastColumn = reader.I16();
  int firstRow = reader.I16();
  int lastRow = reader.I16();
  reader.I16();  // default character
  if (firstColumn < 0 || lastColumn > 255 || firstColumn > lastColumn || firstRow < 0 ||
      lastRow > 255 || firstRow > lastRow) {
    reader.Fail("its encoding table is damaged");
  }
  std::array<int, 256> glyphOf{};
  glyphOf.fill(-1);
  int columns = lastColumn - firstColumn + 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 0; column < columns; ++column) {
      std::uint16_t glyph = reader.U16();
      int code = row * 256 + firstColumn + column;
      if (glyph != 0xFFFF && code < 256) {
        glyphOf[static_cast<std::size_t>(code)] = glyph;
      }
    }
  }
  return glyphOf;
}

using BitmapCell = std::array<std::uint8_t, 8>;

std::array<BitmapCell, 256> ReadBitmapFont(const std::string& path) {
  std::vector<std::uint8_t> data = ReadGzipFile(path);
  PcfReader reader(data, path);
  auto tables = ReadTableOfContents(reader);

  if (tables.count(kPcfProperties) != 0) {
    std::string charset = ReadCharset(reader, tables.at(kPcfProperties));
    // ISO 646 IRV (ASCII) and ISO 10646 agree with ISO 8859-1 on the codes they share.
    if (!charset.empty() && charset != "ISO8859-1" && charset != "ISO10646-1" &&
        charset != "ISO646.1991-IRV") {
      reader.Fail("its characters are " + charset + ", not ISO 8859-1");
    }
  }
  const PcfTable& accelerators = tables.count(kPcfBdfAccelerators) != 0
                                     ? tables.at(kPcfBdfAccelerators)
                                     : Table(tables, kPcfAccelerators, "accelerators", reader);
  int fontDescent = 0;
  int fontAscent = ReadFontAscent(reader, accelerators, fontDescent);
  if (fontAscent + fontDescent != 8) {
    reader.Fail("its cell is " + std::to_string(fontAscent + fontDescent) + " pixels tall, not 8");
  }
  std::vector<PcfMetrics> metrics =
      ReadAllMetrics(reader, Table(tables, kPcfMetrics, "metrics", reader));
  PcfBitmaps bitmaps = ReadBitmaps(reader, Table(tables, kPcfBitmaps, "bitmaps", reader));
  std::array<int, 256> glyphOf =
      ReadEncodings(reader, Table(tables, kPcfEncodings, "encodings", reader));
  if (metrics.size() != bitmaps.offsets.size()) {
    reader.Fail("its metrics and bitmaps count different glyphs");
  }

  std::array<BitmapCell, 256> cells{};
  int drawn = 0;
  for (std::size_t code = 0; code < 256; ++code) {
    int glyph = glyphOf[code];
    if (glyph < 0) {
      continue;
    }
    if (static_cast<std::size_t>(glyph) >= metrics.size()) {
      reader.Fail("character " + std::to_string(code) + " names a glyph that does not exist");
    }
    const PcfMetrics& m = metrics[static_cast<std::size_t>(glyph)];
    int width = m.right - m.left;
    int height = m.ascent + m.descent;
    int rowBytes = (width + 7) / 8;
    rowBytes = (rowBytes + bitmaps.rowPad - 1) / bitmaps.rowPad * bitmaps.rowPad;
    std::size_t start = bitmaps.offsets[static_cast<std::size_t>(glyph)];
    if (width < 0 || height < 0 ||
        start + static_cast<std::size_t>(rowBytes) * height > bitmaps.data.size()) {
      reader.Fail("the bitmap of character " + std::to_string(code) + " is damaged");
    }
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        std::uint8_t byte = bitmaps.data[start + static_cast<std::size_t>(row * rowBytes) +
                                         static_cast<std::size_t>(column / 8)];
        if (((byte >> (7 - column % 8)) & 1) == 0) {
          continue;
        }
        int cellRow = fontAscent - m.ascent + row;
        int cellColumn = m.left + column;
        if (cellRow < 0 || cellRow > 7 || cellColumn < 0 || cellColumn > 7) {
          reader.Fail("character " + std::to_string(code) + " does not fit an 8x8 cell");
        }
        cells[code][static_cast<std::size_t>(cellRow)] |=
            static_cast<std::uint8_t>(0x80 >> cellColumn);
      }
    }
    ++drawn;
  }
  if (drawn < 95) {
    reader.Fail("it has only " + std::to_string(drawn) + " of the 256 character codes");
  }
  return cells;
}

// Extent of a glyph's vertices in y.
void VerticalExtent(const hershey::StrokedGlyph& glyph, int& top, int& bottom) {
  for (const auto& vertex : glyph.vertices) {
    top = std::min(top, vertex.y);
    bottom = std::max(bottom, vertex.y);
  }
}

// ---- Writing the tables ----

void WriteStrokeFont(std::ostream& out, const std::string& name,
                     const std::vector<hershey::StrokedGlyph>& glyphs, const std::string& path) {
  // Capitals stand from the top of 'H' to the baseline; descent is the lowest small letter.
  const hershey::StrokedGlyph& capital = glyphs['H' - 32];
  int capTop = 0;
  int baseline = 0;
  VerticalExtent(capital, capTop, baseline);
  int lowest = baseline;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    int top = 0;
    VerticalExtent(glyphs[static_cast<std::size_t>(letter - 32)], top, lowest);
  }
  if (capTop >= baseline) {
    throw FontError(path + ": not a usable Hershey font: its 'H' has no height");
  }
  out << "constexpr StrokeVertex k" << name << "Vertices[] = {\n";
  std::size_t total = 0;
  for (const auto& glyph : glyphs) {
    out << "   ";
    for (const auto& vertex : glyph.vertices) {
      out << " {" << vertex.x << ", " << vertex.y << ", " << (vertex.penUp ? "true" : "false")
          << "},";
    }
    out << "\n";
    total += glyph.vertices.size();
  }
  if (total > 65535) {
    throw FontError(path + ": too many vertices for the table");
  }
  out << "};\n\n";
  out << "constexpr StrokeGlyph k" << name << "Glyphs[] = {\n";
  std::size_t first = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const auto& glyph = glyphs[i];
    out << "    {" << glyph.left << ", " << glyph.right << ", " << first << ", "
        << glyph.vertices.size() << "},  // " << (i + 32) << "\n";
    first += glyph.vertices.size();
  }
  out << "};\n\n";
  out << "constexpr StrokeFont k" << name << "{32, " << capTop << ", " << baseline << ", " << lowest
      << ", k" << name << "Glyphs, k" << name << "Vertices};\n\n";
}

std::string MakeSource(const std::array<BitmapCell, 256>& cells,
                       const std::vector<hershey::StrokedGlyph>& triplex,
                       const std::vector<hershey::StrokedGlyph>& small,
                       const std::string& sources) {
  std::ostringstream out;
  out << "// Made by tools/fontgen from " << sources << "; do not edit.\n";
  out << "#include \"ui/fonts.h\"\n\nnamespace ui {\nnamespace {\n\n";
  out << "constexpr std::array<BitmapGlyph, 256> kBitmap8x8 = {{\n";
  for (std::size_t code = 0; code < cells.size(); ++code) {
    out << "    {";
    for (std::size_t row = 0; row < 8; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", cells[code][row]);
      out << hex << (row < 7 ? ", " : "");
    }
    out << "},  // " << code << "\n";
  }
  out << "}};\n\n";
  WriteStrokeFont(out, "Triplex", triplex, "triplex font");
  WriteStrokeFont(out, "Small", small, "small font");
  out << "}  // namespace\n\n";
  out << "std::span<const BitmapGlyph, 256> BitmapFont8x8() { return kBitmap8x8; }\n";
  out << "const StrokeFont& SmallFont() { return kSmall; }\n";
  out << "const StrokeFont& TriplexFont() { return kTriplex; }\n\n";
  out << "}  // namespace ui\n";
  return out.str();
}

// Writes the whole file or nothing, so a failed run leaves no half table behind.
void WriteFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      throw FontError(path + ": cannot write the file");
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    throw FontError(path + ": cannot write the file");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: fontgen OUT.cpp BITMAP8x8.pcf.gz TRIPLEX.jhf SMALL.jhf\n");
    return 2;
  }
  try {
    auto cells = ReadBitmapFont(argv[2]);
    auto triplex = hershey::ReadJhf(argv[3]);
    auto small = hershey::ReadJhf(argv[4]);
    std::string sources = std::string(argv[2]) + ", " + argv[3] + " and " + argv[4];
    WriteFile(argv[1], MakeSource(cells, triplex, small, sources));
  } catch (const FontError& error) {
    std::fprintf(stderr, "fontgen: %s\n", error.what());
    return 1;
  } catch (const hershey::JhfError& error) {
    std::fprintf(stderr, "fontgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
