// Reading PCF font files: the table of contents, properties, accelerators, metrics, bitmaps
// and encodings, each table checked against the file's end.
#include "tools/fontgen/pcf.h"

#include <zlib.h>

#include <algorithm>
#include <map>
#include <utility>

namespace fontgen {
namespace {

// Reads the whole file into memory, since the tables are then reached by offset in no fixed order.
// zlib passes a file that is not gzipped through unchanged, so a plain PCF file reads as well. An
// empty file gives an empty vector, which fails later at the signature read.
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
      // The message is copied before gzclose, which frees the text that gzerror points to.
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
// The scan unit is a two-bit power of two above this shift: 0 to 3 mean units of 1, 2, 4 or 8
// bytes.
constexpr std::uint32_t kPcfScanUnitShift = 4;
// Shares its value with kPcfAccelWithInkBounds. The kind of a format is read in the light of its
// table, so OpenTable is told which one the table may have.
constexpr std::uint32_t kPcfCompressedMetrics = 0x100;
// The low eight bits give the layout (padding, byte order, bit order, scan unit), and the bits
// kept by this mask give the table's kind.
constexpr std::uint32_t kPcfFormatMask = 0xFFFFFF00u;
constexpr std::uint32_t kPcfDefaultFormat = 0x000;
constexpr std::uint32_t kPcfAccelWithInkBounds = 0x100;

// Reads numbers out of a PCF file, checking every read against the file's end.
class PcfReader {
 public:
  // Keeps a reference to the bytes, so the vector must outlive the reader and stay unchanged.
  PcfReader(const std::vector<std::uint8_t>& data, std::string path)
      : data_(data), path_(std::move(path)) {}

  // A position equal to the file's size is accepted, as nothing is read here; the next read of a
  // byte or more then fails in Need.
  void Seek(std::size_t position) {
    if (position > data_.size()) {
      Fail("a table lies past the end of the file");
    }
    position_ = position;
  }
  std::size_t Position() const { return position_; }
  // Sets the byte order of the following multi-byte reads, until Format replaces it with the order
  // of the table it opens.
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
    // The bytes 0x12 0x34 give 0x1234 with the most significant byte first and 0x3412 otherwise.
    return static_cast<std::uint16_t>(msbFirst_ ? (a << 8) | b : (b << 8) | a);
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    Need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      // Widened to 32 unsigned bits before the shift, so that moving a byte up by 24 cannot
      // overflow a signed int.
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
    // The order bit sits in the word just read, so it can take effect only now. It then holds for
    // the rest of this table.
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
    // The count is compared first, so the subtraction cannot wrap and no sum can overflow. With 10
    // bytes, position 8 and count 3, the test is 8 > 7 and the read is refused.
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
  int advance = 0;
  int ascent = 0;
  int descent = 0;
};

// Reads one record and leaves the reader at the next, so the fields must be read in file order: 5
// bytes when compressed, 12 otherwise.
PcfMetrics ReadMetrics(PcfReader& reader, bool compressed) {
  PcfMetrics m;
  if (compressed) {
    // Compressed fields are bytes with a bias of 128: 0x83 means 3 and 0x7E means -2.
    m.left = reader.U8() - 0x80;
    m.right = reader.U8() - 0x80;
    m.advance = reader.U8() - 0x80;
    m.ascent = reader.U8() - 0x80;
    m.descent = reader.U8() - 0x80;
    return m;
  }
  m.left = reader.I16();
  m.right = reader.I16();
  m.advance = reader.I16();
  m.ascent = reader.I16();
  m.descent = reader.I16();
  // Unused, but it must be read to reach the next record.
  reader.U16();  // attributes
  return m;
}

std::map<std::uint32_t, PcfTable> ReadTableOfContents(PcfReader& reader) {
  reader.SetMsbFirst(false);
  if (reader.U32() != 0x70636601u) {  // "\1fcp"
    reader.Fail("it does not start with the PCF signature");
  }
  std::uint32_t count = reader.U32();
  // Bounds the loop below for a damaged count.
  if (count > 64) {
    reader.Fail("its table of contents is damaged");
  }
  std::map<std::uint32_t, PcfTable> tables;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t type = reader.U32();
    PcfTable table;
    table.format = reader.U32();
    // The size is not kept: reads are checked against the file's end, not the table's.
    reader.U32();  // size
    table.offset = reader.U32();
    // When a type is listed twice, the later entry replaces the earlier one.
    tables[type] = table;
  }
  return tables;
}

// Finds a table the font cannot do without, or fails with its name in the message. The result
// refers into the map, which must outlive it.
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
  // Checked before the vector is sized from it, so a damaged count cannot ask for a huge
  // allocation.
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
  // A property takes 9 bytes, so the records end as far past a multiple of four as their count
  // does. Five take 45 bytes, 5 & 3 is 1, and skipping 3 reaches 48, where the strings' size
  // stands.
  if ((count & 3) != 0) {
    reader.Seek(reader.Position() + 4 - (count & 3));
  }
  std::uint32_t stringsSize = reader.U32();
  std::vector<std::uint8_t> strings = reader.Bytes(stringsSize);
  // Gives the string from an offset up to its zero byte, or up to the end of the block when none
  // follows.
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
    // The value is an offset into the strings only when the property is a string; otherwise it is
    // a plain number and must not go through text.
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
  // Both kinds of accelerator table begin alike, so the fields read here lie at the same place
  // with or without ink bounds.
  OpenTable(reader, table, kPcfAccelWithInkBounds);
  reader.Bytes(8);  // flags and padding
  int ascent = reader.I32();
  descent = reader.I32();
  return ascent;
}

std::vector<PcfMetrics> ReadAllMetrics(PcfReader& reader, const PcfTable& table) {
  std::uint32_t format = OpenTable(reader, table, kPcfCompressedMetrics);
  bool compressed = (format & kPcfFormatMask) == kPcfCompressedMetrics;
  // The count itself is narrower in a compressed table, 16 bits instead of 32.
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
  // The file gives the bitmap size for each of the four row paddings, but holds data only for the
  // one its format names. Index 2, for example, means rows padded to 4 bytes and picks the third
  // size.
  std::array<std::uint32_t, 4> sizes{};
  for (auto& size : sizes) {
    size = reader.U32();
  }
  std::uint32_t padIndex = format & kPcfGlyphPadMask;
  bitmaps.rowPad = 1 << padIndex;
  bitmaps.data = reader.Bytes(sizes[padIndex]);
  // Turns each byte around when its leftmost pixel is the lowest bit, so that MakeGlyph can rely
  // on one bit order: 0x06 becomes 0x60.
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
    // Without this check the last reversal could run past the end of the data.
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
      // Read even for codes that are dropped, to keep the reader in step with the table. 0xFFFF
      // marks a code without a glyph, and only row 0 yields codes below 256.
      std::uint16_t glyph = reader.U16();
      int code = row * 256 + firstColumn + column;
      if (glyph != 0xFFFF && code < 256) {
        glyphOf[static_cast<std::size_t>(code)] = glyph;
      }
    }
  }
  return glyphOf;
}

// The bitmap of one glyph as rows of bits, leftmost column in bit 31.
PcfGlyph MakeGlyph(const PcfMetrics& m, const PcfBitmaps& bitmaps, std::size_t start, int code,
                   const PcfReader& reader) {
  PcfGlyph glyph;
  glyph.left = m.left;
  glyph.advance = m.advance;
  glyph.ascent = m.ascent;
  glyph.width = m.right - m.left;
  glyph.height = m.ascent + m.descent;
  int rowBytes = (glyph.width + 7) / 8;
  // Rounds up to the row padding: a width of 9 needs 2 bytes, and with a padding of 4 the row
  // takes (2 + 3) / 4 * 4 = 4.
  rowBytes = (rowBytes + bitmaps.rowPad - 1) / bitmaps.rowPad * bitmaps.rowPad;
  // A row must fit one 32-bit word. Negative sizes are refused before the product is formed, and
  // the last test keeps the loops below inside the data. A glyph of height 0 passes and gets no
  // rows.
  if (glyph.width < 0 || glyph.width > 32 || glyph.height < 0 ||
      start + static_cast<std::size_t>(rowBytes) * glyph.height > bitmaps.data.size()) {
    reader.Fail("the bitmap of character " + std::to_string(code) + " is damaged");
  }
  for (int row = 0; row < glyph.height; ++row) {
    std::uint32_t bits = 0;
    for (int column = 0; column < glyph.width; ++column) {
      std::uint8_t byte = bitmaps.data[start + static_cast<std::size_t>(row * rowBytes) +
                                       static_cast<std::size_t>(column / 8)];
      // Column 10 is bit 5 of the row's second byte and lands in bit 21 of the word.
      if (((byte >> (7 - column % 8)) & 1) != 0) {
        bits |= 0x80000000u >> column;
      }
    }
    glyph.rows.push_back(bits);
  }
  return glyph;
}

}  // namespace

// Each table helper seeks to its own table, so they share the reader without depending on where
// the last one stopped. The encodings then link a code to an index, which selects both the metrics
// and the bitmap offset.
PcfFont ReadPcfFont(const std::string& path) {
  std::vector<std::uint8_t> data = ReadGzipFile(path);
  PcfReader reader(data, path);
  auto tables = ReadTableOfContents(reader);
  PcfFont font;
  // The properties are optional: without them the charset stays empty, and the caller decides what
  // that means.
  if (tables.count(kPcfProperties) != 0) {
    font.charset = ReadCharset(reader, tables.at(kPcfProperties));
  }
  // The BDF accelerators are preferred when present; the plain ones are required only in their
  // absence.
  const PcfTable& accelerators = tables.count(kPcfBdfAccelerators) != 0
                                     ? tables.at(kPcfBdfAccelerators)
                                     : Table(tables, kPcfAccelerators, "accelerators", reader);
  font.ascent = ReadFontAscent(reader, accelerators, font.descent);
  std::vector<PcfMetrics> metrics =
      ReadAllMetrics(reader, Table(tables, kPcfMetrics, "metrics", reader));
  PcfBitmaps bitmaps = ReadBitmaps(reader, Table(tables, kPcfBitmaps, "bitmaps", reader));
  std::array<int, 256> glyphOf =
      ReadEncodings(reader, Table(tables, kPcfEncodings, "encodings", reader));
  // The loop below checks an index against the metrics alone, and equal counts make that check
  // hold for the offsets too.
  if (metrics.size() != bitmaps.offsets.size()) {
    reader.Fail("its metrics and bitmaps count different glyphs");
  }
  for (std::size_t code = 0; code < 256; ++code) {
    int glyph = glyphOf[code];
    if (glyph < 0) {
      // The entry stays without a value, which is how callers tell a missing character from a
      // blank one.
      continue;
    }
    if (static_cast<std::size_t>(glyph) >= metrics.size()) {
      reader.Fail("character " + std::to_string(code) + " names a glyph that does not exist");
    }
    font.glyphs[code] =
        MakeGlyph(metrics[static_cast<std::size_t>(glyph)], bitmaps,
                  bitmaps.offsets[static_cast<std::size_t>(glyph)], static_cast<int>(code), reader);
  }
  return font;
}

}  // namespace fontgen
