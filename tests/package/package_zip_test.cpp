// Story packages through libzip: the writer's bytes read back as they were written and written
// again the same, and every package a reader must refuse refused with a message that names the
// entry and what is wrong, whatever its records claim.
#include "package/package_zip.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/package/zip_fixture.h"

namespace {

using package_test::ClaimSize;
using package_test::GoodEntries;
using package_test::GoodHandEntries;
using package_test::HandMadeZip;
using package_test::LibzipBytes;
using package_test::LibzipEntry;
using package_test::PackageBytes;
using package_test::TinyPackage;

// Unsigned and 32 bits wide, as are the sizes ClaimSize writes into a record; the largest product
// used here, 17 * kMebibyte = 17,825,792, fits easily.
constexpr std::uint32_t kMebibyte = 1 << 20;

// Reads BYTES as a package; the problem, or "read" when it was taken.
std::string ReadProblem(const std::string& bytes) {
  package::StoryPackage read;
  std::vector<std::string> ignored;
  std::string problem;
  // No refusal message is the bare word "read", so a package taken by mistake fails its case in
  // the table below with a plain difference of texts.
  return package::ReadStoryPackageBytes(bytes, read, ignored, problem) ? "read" : problem;
}

TEST(PackageZipTest, APackageReadsBackAsWrittenAndWritesAgainTheSameBytes) {
  package::StoryPackage written = TinyPackage();
  std::string bytes = PackageBytes(written);
  ASSERT_TRUE(bytes.starts_with("PK\x03\x04"));
  // The text is looked for at one constant offset, so anything that shifts the first bytes of the
  // file fails here.
  EXPECT_EQ(bytes.substr(package::kMagicOffset, package::MagicText().size()), package::MagicText());

  package::StoryPackage read;
  std::vector<std::string> ignored;
  std::string problem;
  ASSERT_TRUE(package::ReadStoryPackageBytes(bytes, read, ignored, problem)) << problem;
  EXPECT_EQ(read.record, written.record);
  EXPECT_EQ(read.files, written.files);
  EXPECT_EQ(read.metadata.title, "Mala prica");
  EXPECT_EQ(read.metadata.description, written.metadata.description);
  EXPECT_TRUE(ignored.empty());
  // Writing what was read must give the same file byte for byte. An entry time taken from the
  // clock, or an order of entries that changes between runs, could break this.
  EXPECT_EQ(PackageBytes(read), bytes);
}

TEST(PackageZipTest, TheSettingsAndOtherFilesAreLeftOutAndDataFileNamesTakeSmallLetters) {
  std::vector<LibzipEntry> entries = GoodEntries();
  // The ending .avd is not enough to be taken: config.avd has it like the data files and is still
  // left out, by its name.
  entries.push_back({"config.avd", "settings", false});
  entries.push_back({"notes.txt", "mine", false});
  for (LibzipEntry& entry : entries) {
    if (entry.name == "1obj.avd") {
      // Renamed inside the zip only. The reader has to store it under the small-letter name, which
      // is the key looked up below.
      entry.name = "1OBJ.AVD";
    }
  }
  package::StoryPackage read;
  std::vector<std::string> ignored;
  std::string problem;
  ASSERT_TRUE(package::ReadStoryPackageBytes(LibzipBytes(entries), read, ignored, problem))
      << problem;
  // Leaving an entry out is no failure: the read succeeds and reports the names here. The vectors
  // are compared whole, so the order of the names counts too.
  EXPECT_EQ(ignored, (std::vector<std::string>{"config.avd", "notes.txt"}));
  EXPECT_TRUE(read.files.contains("1obj.avd"));
  EXPECT_FALSE(read.files.contains("config.avd"));
}

// The entries of a good package with one changed by CHANGE.
std::string GoodWith(const std::function<void(std::vector<LibzipEntry>&)>& change) {
  // Built afresh on each call, so no case sees another's change. The order of the vector becomes
  // the order of the entries in the zip, which lets a case misplace mimetype by a swap.
  std::vector<LibzipEntry> entries = GoodEntries();
  change(entries);
  return LibzipBytes(entries);
}

void Remove(std::vector<LibzipEntry>& entries, const std::string& name) {
  // The name must match letter for letter. A name that is not there removes nothing and raises no
  // failure here; the package then stays good and its case gets "read".
  std::erase_if(entries, [&](const LibzipEntry& entry) { return entry.name == name; });
}

LibzipEntry& Entry(std::vector<LibzipEntry>& entries, const std::string& name) {
  for (LibzipEntry& entry : entries) {
    if (entry.name == name) {
      return entry;
    }
  }
  // Marks the running test as failed but does not stop it, and a reference must still be returned,
  // so the first entry stands in. The list must therefore not be empty.
  ADD_FAILURE() << "no entry " << name;
  return entries.front();
}

// A good package whose komande.avd holds SIZE bytes, its records claiming CLAIMED (0: the truth).
std::string WithLargeEntry(std::uint32_t size, std::uint32_t claimed) {
  // The entry is deflated, and a run of one letter shrinks to very little, so the zip itself stays
  // far below the bound of a whole package and only the unpacked size of the entry can be at
  // fault.
  std::string zip =
      GoodWith([&](auto& entries) { Entry(entries, "komande.avd").bytes.assign(size, 'a'); });
  if (claimed != 0) {
    // Changes the unpacked size in both records and nothing else. With 17 MiB claimed as 100
    // bytes, a reader that trusts the record sees a tiny entry; only counting while unpacking
    // finds the truth.
    ClaimSize(zip, "komande.avd", claimed);
  }
  return zip;
}

// A good package with five more data files of 15 MiB each, their records claiming CLAIMED.
std::string WithLargeStory(std::uint32_t claimed) {
  std::vector<std::string> names;
  std::string zip = GoodWith([&](auto& entries) {
    // Five files of 15 MiB make 75 MiB, over the 64 MiB allowed for all entries, while each stays
    // under the 16 MiB allowed for one. Four would make only 60 MiB. Counting from 2 keeps clear
    // of 1obj.avd, which the good package already holds.
    for (int i = 2; i <= 6; ++i) {
      // Filled while GoodWith runs the change, so the names are complete before the loop below
      // goes through them.
      names.push_back(std::to_string(i) + "obj.avd");
      entries.push_back({names.back(), std::string(15 * kMebibyte, 'b'), false});
    }
  });
  for (const std::string& name : names) {
    if (claimed != 0) {
      ClaimSize(zip, name, claimed);
    }
  }
  return zip;
}

struct RefusalCase {
  // Also turned into the test's name, so two cases must still differ once their spaces and signs
  // have become underscores.
  const char* what;
  // A function rather than the bytes themselves, so that packages of many MiB are built only when
  // their own case runs, and a failure in the fixture is reported against that case.
  std::function<std::string()> bytes;
  std::string problem;
};

// The case as test names and failures show it.
void PrintTo(const RefusalCase& given, std::ostream* out) {
  *out << given.what;
}

class PackageRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(PackageRefusalTest, IsRefusedNamingTheEntryAndWhatIsWrong) {
  // The whole message is compared, so a reworded refusal in the reader needs its line in the table
  // changed too. Each package should have one fault only, or the order of the reader's checks
  // would decide the message.
  EXPECT_EQ(ReadProblem(GetParam().bytes()), GetParam().problem) << GetParam().what;
}

const std::string kZip64 = "uses zip64 records, which no story package needs";

INSTANTIATE_TEST_SUITE_P(
    Packages, PackageRefusalTest,
    testing::Values(
        RefusalCase{"not a zip", [] { return std::string("just some text"); },
                    "not a zip file (no end record)"},
        RefusalCase{"bytes over the bound of a package",
                    [] { return std::string(package::kLargestPackage + 1, 'x'); },
                    "larger than 65 MiB"},
        RefusalCase{"no mimetype",
                    [] { return GoodWith([](auto& entries) { Remove(entries, "mimetype"); }); },
                    "mimetype: missing: a story package starts with this entry"},
        RefusalCase{
            "mimetype second",
            [] { return GoodWith([](auto& entries) { std::swap(entries[0], entries[1]); }); },
            "mimetype: not the first entry, as a story package has it"},
        RefusalCase{"mimetype deflated",
                    [] { return GoodWith([](auto& entries) { entries[0].store = false; }); },
                    "mimetype: compressed, where a story package stores it as it is"},
        RefusalCase{"another type",
                    [] {
                      // The entry stays first and stored, so its content is all that is wrong.
                      return GoodWith(
                          [](auto& entries) { entries[0].bytes = "application/epub+zip"; });
                    },
                    "mimetype: holds \"application/epub+zip\", not "
                    "\"application/x-vran4-story\""},
        RefusalCase{
            "no record",
            [] { return GoodWith([](auto& entries) { Remove(entries, "story.iFiction"); }); },
            "story.iFiction: missing: a story package names its story there"},
        RefusalCase{"missing data files",
                    [] {
                      // Two files are removed to show that the names are gathered into one
                      // message. They are not listed alphabetically, so their order is part of
                      // what is checked. A single missing file is worded in the singular, as the
                      // writer's test below expects.
                      return GoodWith([](auto& entries) {
                        Remove(entries, "poeni.avd");
                        Remove(entries, "pic1herc.avd");
                      });
                    },
                    "poeni.avd, pic1herc.avd: data files of every story, missing"},
        RefusalCase{"an entry over the bound", [] { return WithLargeEntry(16 * kMebibyte + 1, 0); },
                    "komande.avd: larger than 16 MiB"},
        RefusalCase{"an entry over the bound that claims 100 bytes",
                    [] { return WithLargeEntry(17 * kMebibyte, 100); },
                    "komande.avd: larger than 16 MiB when unpacked, whatever its record claims"},
        RefusalCase{"entries over the bound of all", [] { return WithLargeStory(0); },
                    "its entries hold more than 64 MiB"},
        RefusalCase{"entries over the bound of all that claim 100 bytes each",
                    [] { return WithLargeStory(100); },
                    "its entries hold more than 64 MiB when unpacked, whatever their records "
                    "claim"},
        RefusalCase{"a path with dot dot",
                    [] {
                      return GoodWith([](auto& entries) {
                        entries.push_back({"../1room.avd", "x", false});
                      });
                    },
                    "../1room.avd: a path, where a package holds plain file names only"},
        RefusalCase{"a path with a slash",
                    [] {
                      // The folder is not stripped to reach a known name: the entry is refused as
                      // a path, not as a second komande.avd.
                      return GoodWith([](auto& entries) {
                        entries.push_back({"story/komande.avd", "x", false});
                      });
                    },
                    "story/komande.avd: a path, where a package holds plain file names only"},
        RefusalCase{"the name dot dot",
                    [] {
                      // Holds no slash, so the check for paths does not cover it and it has a
                      // message of its own.
                      return GoodWith([](auto& entries) { entries.push_back({"..", "x", false}); });
                    },
                    "..: not a file name"},
        RefusalCase{"one name twice in other letters",
                    [] {
                      // Data file names take small letters, so this one falls together with the
                      // komande.avd already there. It is refused rather than replacing the first,
                      // and the message keeps the spelling found in the zip.
                      return GoodWith([](auto& entries) {
                        entries.push_back({"KOMANDE.AVD", "x", false});
                      });
                    },
                    "KOMANDE.AVD: a second entry of this name"},
        RefusalCase{"zip64 records of an entry",
                    [] {
                      auto entries = GoodHandEntries();
                      for (auto& entry : entries) {
                        if (entry.name == "komande.avd") {
                          // The extra field gives the true size, and the ordinary size fields hold
                          // it as well. Nothing disagrees, so the mere presence of zip64 data must
                          // cause the refusal.
                          entry.extra = package_test::Zip64Extra(
                              static_cast<std::uint32_t>(entry.bytes.size()));
                        }
                      }
                      return HandMadeZip(entries);
                    },
                    "komande.avd: " + kZip64},
        RefusalCase{"a zip64 end record", [] { return HandMadeZip(GoodHandEntries(), true); },
                    kZip64},
        RefusalCase{"an encrypted entry",
                    [] {
                      auto entries = GoodHandEntries();
                      // Bit 0 of the general purpose flags marks an entry as encrypted. The bytes
                      // stay plain, so the flag alone must be enough. The message names the last
                      // entry, so a data file added after potpis.avd changes it.
                      entries.back().flags = 1;
                      return HandMadeZip(entries);
                    },
                    "potpis.avd: encrypted, which a story package never is"},
        RefusalCase{"a damaged entry",
                    [] {
                      auto entries = GoodHandEntries();
                      std::string zip = HandMadeZip(entries);
                      // The hand-made zip stores its entries uncompressed, so the text can be
                      // found in it. One letter changes and the length does not, which leaves the
                      // recorded CRC as the only thing that no longer fits.
                      zip[zip.find("bytes of poeni.avd")] = 'B';
                      return zip;
                    },
                    "poeni.avd: damaged (CRC error)"},
        RefusalCase{"a record whose ifid is not in capitals",
                    [] {
                      return GoodWith([](auto& entries) {
                        std::string& record = Entry(entries, "story.iFiction").bytes;
                        // Only the first group turns to small letters, so one group is enough for
                        // a refusal, and the message quotes the ifid as it stands.
                        record.replace(record.find("3F2504E0"), 8, "3f2504e0");
                      });
                    },
                    "story.iFiction: the ifid \"3f2504e0-4F89-41D3-9A0C-0305E82C3301\" is not "
                    "a UUID in capitals"},
        RefusalCase{"a cover that is no image",
                    [] {
                      return GoodWith([](auto& entries) {
                        // The name is one a package may hold; the bytes are what the reader must
                        // look at.
                        entries.push_back({"cover.png", "not a picture", false});
                      });
                    },
                    "cover.png: not a PNG image"}),
    [](const testing::TestParamInfo<RefusalCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        // GoogleTest takes only letters, digits and underscores in these names: "a zip64 end
        // record" becomes "a_zip64_end_record". The cast is needed because isalnum is undefined
        // for negative char values.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

TEST(PackageZipTest, APackageThatWouldBeRefusedIsNeverWritten) {
  package::StoryPackage incomplete = TinyPackage();
  incomplete.files.erase("objekti.avd");
  std::filesystem::path path = package_test::ScratchFile("incomplete.vran");
  std::string problem;
  EXPECT_FALSE(package::WriteStoryPackage(incomplete, path.string(), problem));
  EXPECT_EQ(problem, "objekti.avd: a data file of every story, missing");
  // The check has to come before the file is created, or a refused package would leave a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(path));

  package::StoryPackage unnamed = TinyPackage();
  // Only the metadata loses its ifid; the record TinyPackage made is left alone.
  unnamed.metadata.ifid.clear();
  EXPECT_FALSE(package::WriteStoryPackage(unnamed, path.string(), problem));
  // The variable still held the first refusal, so this also shows that a message is replaced and
  // not added to.
  EXPECT_EQ(problem, "story.iFiction: no IFID (a UUID in capitals) names the story");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
