// A story's record: the rules of its IFID and fields, the iFiction writer and reader side by
// side, and the records of other writers read as they mean it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "package/ifiction.h"
#include "package/story_metadata.h"
#include "tests/package/zip_fixture.h"

namespace {

using package::StoryMetadata;

// One text with the verdict of each of the three checks, so a text that fits one rule is also
// shown not to fit the others.
struct TextCase {
  std::string text;
  bool ifid;
  bool language;
  bool date;
};

void PrintTo(const TextCase& given, std::ostream* out) {
  *out << given.text;
}

class RecordFieldTest : public testing::TestWithParam<TextCase> {};

TEST_P(RecordFieldTest, IsTakenByTheRulesItFits) {
  const TextCase& given = GetParam();
  EXPECT_EQ(package::IsIfid(given.text), given.ifid) << given.text;
  EXPECT_EQ(package::IsLanguageTag(given.text), given.language) << given.text;
  EXPECT_EQ(package::IsPublicationDate(given.text), given.date) << given.text;
}

// The refused texts each miss a rule narrowly: small letters, no hyphens, a G among the hex
// digits, an IFID that is no UUID; a tag of one letter, with an empty part or an underscore; a
// date with a month but no day, or a year of two digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordFieldTest,
    testing::Values(TextCase{"3F2504E0-4F89-41D3-9A0C-0305E82C3301", true, false, false},
                    TextCase{"3f2504e0-4f89-41d3-9a0c-0305e82c3301", false, false, false},
                    TextCase{"3F2504E04F8941D39A0C0305E82C3301", false, false, false},
                    TextCase{"3F2504E0-4F89-41D3-9A0C-0305E82C330G", false, false, false},
                    TextCase{"ZCODE-88-840726-A129", false, false, false},
                    TextCase{"sr-Latn", false, true, false}, TextCase{"en", false, true, false},
                    TextCase{"sr-Latn-RS", false, true, false}, TextCase{"s", false, false, false},
                    TextCase{"sr-", false, false, false}, TextCase{"sr--Latn", false, false, false},
                    TextCase{"sr_Latn", false, false, false}, TextCase{"2026", false, false, true},
                    TextCase{"2026-12-25", false, false, true},
                    TextCase{"2026-12", false, false, false}, TextCase{"26", false, false, false}));

TEST(StoryRecordTest, FreshIfidsAreUuidsOfVersionFourAndNeverTheSame) {
  std::set<std::string> made;
  for (int i = 0; i < 100; ++i) {
    std::string ifid = package::NewIfid();
    EXPECT_TRUE(package::IsIfid(ifid)) << ifid;
    // Hyphens stand at 8, 13, 18 and 23, so index 14 opens the third group, where a UUID has its
    // version, and index 19 the fourth, whose first digit is 8, 9, A or B in the standard variant.
    // In 3F2504E0-4F89-41D3-9A0C-0305E82C3301 they are 4 and 9.
    EXPECT_EQ(ifid[14], '4') << ifid;
    EXPECT_NE(std::string("89AB").find(ifid[19]), std::string::npos) << ifid;
    made.insert(ifid);
  }
  // The set merges equal values, so a single repeat would leave fewer than 100.
  EXPECT_EQ(made.size(), 100u);
}

TEST(StoryRecordTest, TextsAreUtf8WithoutControlCharacters) {
  EXPECT_EQ(package::MetadataTextProblem("Đorđe Čubrilović"), "");
  EXPECT_EQ(package::MetadataTextProblem("a\tb"), "");
  // The two messages number differently: \x01 is the second byte of its text and is given as byte
  // 1, while \xE9 below is the fourth byte of its text and is given as byte 4.
  EXPECT_EQ(package::MetadataTextProblem("a\x01"), "a control character (byte 1)");
  EXPECT_EQ(package::MetadataTextProblem("caf\xE9"), "not UTF-8 text (byte 4)");
  // An overlong form of "/", which UTF-8 forbids although its bits decode.
  EXPECT_EQ(package::MetadataTextProblem("\xC0\xAF"), "not UTF-8 text (byte 1)");
  // The surrogate U+D800 in three bytes, which is not valid in UTF-8 either. The first byte of the
  // sequence is the one named.
  EXPECT_EQ(package::MetadataTextProblem("\xED\xA0\x80"), "not UTF-8 text (byte 1)");
  // A description may hold line breaks, with or without a carriage return, and may end in one. Its
  // problems are given by line, counted from 1.
  EXPECT_EQ(package::DescriptionTextProblem("one\r\ntwo\n"), "");
  EXPECT_EQ(package::DescriptionTextProblem("one\ntw\x02o\n"),
            "line 2: a control character (byte 2)");
}

TEST(StoryRecordTest, TheWrittenRecordReadsBackAsTheMetadataItWasWrittenFrom) {
  StoryMetadata metadata = package_test::TinyMetadata();
  metadata.title = "Čuvar <svetionika> & \"brod\"";
  std::string record = package::WriteIFiction(metadata, package::ImageSize{640, 480});
  // In element text only <, > and & are escaped; the quotes stay as they are.
  EXPECT_NE(record.find("<title>Čuvar &lt;svetionika&gt; &amp; \"brod\"</title>"),
            std::string::npos);
  // The two paragraphs are escaped one by one and then joined by <br/>, so a < typed by the author
  // cannot turn into a break.
  EXPECT_NE(record.find("<description>Prvi pasus.<br/>Drugi &lt;pasus&gt;.</description>"),
            std::string::npos);
  EXPECT_NE(record.find("<height>480</height>"), std::string::npos);
  StoryMetadata read;
  std::string problem;
  ASSERT_TRUE(package::ReadIFiction(record, read, problem)) << problem;
  EXPECT_EQ(read.ifid, metadata.ifid);
  EXPECT_EQ(read.title, metadata.title);
  EXPECT_EQ(read.author, metadata.author);
  EXPECT_EQ(read.language, metadata.language);
  EXPECT_EQ(read.headline, metadata.headline);
  EXPECT_EQ(read.firstPublished, metadata.firstPublished);
  EXPECT_EQ(read.description, metadata.description);
  // Writing again catches a field that is lost or altered in reading, even one not compared above.
  // The image size is an argument of its own and has to be given again.
  EXPECT_EQ(package::WriteIFiction(read, package::ImageSize{640, 480}), record);
}

TEST(StoryRecordTest, FieldsLeftEmptyAreLeftOutAndNamedAsMissing) {
  StoryMetadata metadata;
  metadata.ifid = package::NewIfid();
  metadata.title = "Samo naslov";
  std::string record = package::WriteIFiction(metadata, std::nullopt);
  // An empty field gives no element at all, rather than an empty one.
  EXPECT_EQ(record.find("<author>"), std::string::npos);
  EXPECT_EQ(record.find("<cover>"), std::string::npos);
  // The ifid and title are set and so not listed. The names are words for a reader, such as "first
  // published", and their order is checked.
  EXPECT_EQ(package::MissingFields(metadata),
            (std::vector<std::string>{"author", "language", "headline", "first published",
                                      "description"}));
}

TEST(StoryRecordTest, ARecordOfAnotherWriterIsReadAsItMeansIt) {
  // Gathers what the project's own writer need not produce: a byte order mark, a comment, prefixed
  // element names, a second ifid, an unused genre, numeric references, CDATA and text broken over
  // lines.
  const std::string record =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- written by hand -->\n"
      "<i:ifindex version=\"1.0\" xmlns:i=\"http://babel.ifarchive.org/protocol/iFiction/\">\n"
      " <i:story>\n"
      "  <i:identification><i:ifid>3F2504E0-4F89-41D3-9A0C-0305E82C3301</i:ifid>\n"
      "   <i:ifid>11111111-2222-4333-8444-555555555555</i:ifid></i:identification>\n"
      "  <i:bibliographic>\n"
      "   <i:title>\n     Duga\n     noc\n   </i:title>\n"
      "   <i:author>Ana &amp; Mi&#353;a &#x10C;.</i:author>\n"
      "   <i:genre>Fantasy</i:genre>\n"
      "   <i:description><![CDATA[Prvi <deo>]]><br/>\n   Drugi\n deo.<br/><br/></i:description>\n"
      "  </i:bibliographic>\n"
      " </i:story>\n"
      "</i:ifindex>\n";
  StoryMetadata read;
  std::string problem;
  ASSERT_TRUE(package::ReadIFiction(record, read, problem)) << problem;
  // Of two ifids, the first counts.
  EXPECT_EQ(read.ifid, "3F2504E0-4F89-41D3-9A0C-0305E82C3301");
  // Runs of spaces and line breaks become one space, and those at the ends go.
  EXPECT_EQ(read.title, "Duga noc");
  EXPECT_EQ(read.author, "Ana & Miša Č.");
  // Inside CDATA "<deo>" is text, not an element. Each <br/> ends a paragraph, and the two at the
  // end add no empty ones.
  EXPECT_EQ(read.description, (std::vector<std::string>{"Prvi <deo>", "Drugi deo."}));
  EXPECT_EQ(read.language, "");
}

struct BadRecord {
  std::string record;
  std::string problem;
};

void PrintTo(const BadRecord& given, std::ostream* out) {
  *out << given.problem;
}

class BadRecordTest : public testing::TestWithParam<BadRecord> {};

TEST_P(BadRecordTest, IsRefusedSayingWhy) {
  StoryMetadata read;
  std::string problem;
  EXPECT_FALSE(package::ReadIFiction(GetParam().record, read, problem));
  // The byte position is part of the message, so a change in where the parser stops shows here.
  EXPECT_EQ(problem, GetParam().problem);
}

// These 38 bytes put the ifid's text at byte 39, counted from 1. "&bogus;" fills bytes 39 to 45
// and is reported at 46, just past it; "&#0;" fills 39 to 42 and is reported at 43.
const std::string kStart = "<ifindex><story><identification><ifid>";
const std::string kIfid = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
const std::string kEnd = "</ifid></identification></story></ifindex>";

INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    testing::Values(
        BadRecord{"", "no element (at byte 1)"},
        BadRecord{"<ifindex><story>", "<story> is never closed (at byte 17)"},
        BadRecord{"<ifindex></story>", "</story> where </ifindex> belongs (at byte 17)"},
        BadRecord{"<!DOCTYPE x [<!ENTITY a \"aaaa\">]>" + kStart + kIfid + kEnd,
                  "a DOCTYPE, which this record has no use for (at byte 1)"},
        BadRecord{kStart + "&bogus;" + kEnd, "an unknown reference &bogus; (at byte 46)"},
        BadRecord{kStart + "&#0;" + kEnd, "a character reference to no character (at byte 43)"},
        BadRecord{"<story/>", "not an iFiction record (no <ifindex> with a <story>)"},
        BadRecord{"<ifindex><story/></ifindex>", "no <ifid> in <identification>"},
        BadRecord{kStart + "ZCODE-1-2" + kEnd, "the ifid \"ZCODE-1-2\" is not a UUID in capitals"},
        BadRecord{kStart + kIfid + "</ifid></identification><bibliographic><title>a&#1;b" +
                      "</title></bibliographic></story></ifindex>",
                  "<title>: a control character (byte 1)"},
        BadRecord{std::string(40, '<'), "a < that starts no element (at byte 2)"},
        BadRecord{[] {
                    std::string deep;
                    // Each <a> takes three bytes, so the 33rd, the first too deep, fills bytes 97
                    // to 99 and is reported at 100. The bound must stop the parser there, before
                    // it reaches the end and finds the elements unclosed.
                    for (int i = 0; i < 40; ++i) {
                      deep += "<a>";
                    }
                    return deep;
                  }(),
                  "elements nested deeper than 32 (at byte 100)"}));

}  // namespace
