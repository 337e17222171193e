// The file service's rules, as every storage behind it must keep them: DOS error numbers for
// what cannot be opened or read, names without regard to case, and replacements that never
// leave a half-written file nor write through what another run left.
#include "ui/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"
#include "ui/dos_error.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// Each test works on real files in its own scratch folder: At gives the path of a name there, and
// Write and Read set and check contents. The tests then compare what the file service returned
// with what is left on disk.
class FilesTest : public ::testing::Test, public vran_test::ScratchFolder {
 protected:
  // Lists the direct entries of the folder, links and subfolders included, so a temporary file
  // left behind shows up in a comparison. The iteration order of a directory is unspecified, hence
  // the sort; it goes by byte, so capitals come before small letters.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Sets the file's last change this many minutes back.
  void Age(const std::string& name, int minutes) const {
    // Both the access and the modification time are set. With AT_SYMLINK_NOFOLLOW a link gets the
    // age itself and the file it points to keeps its own.
    const timespec times[2] = {{std::time(nullptr) - minutes * 60, 0},
                               {std::time(nullptr) - minutes * 60, 0}};
    ::utimensat(AT_FDCWD, At(name).c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
};

using vran_test::AsUnprivilegedUser;

TEST_F(FilesTest, WhatCannotBeOpenedGivesItsDosErrorNumber) {
  Write("datoteka", "abc");
  fs::create_directory(root / "mapa");
  ASSERT_EQ(::mkfifo(At("cev").c_str(), 0666), 0);
  // The link leads to a device that never runs out of bytes, so the refusal has to judge what the
  // link points to and not the link.
  fs::create_symlink("/dev/zero", root / "nule");
  // Two files whose names differ only in case make "Dva" ambiguous: it equals neither and matches
  // both, so it must count as not found.
  Write("DVA", "1");
  Write("dva", "2");
  struct Case {
    const char* name;
    int code;
    bool notAFile;
  };
  // Nothing but a regular file opens: a FIFO or a device would block or never end.
  const Case cases[] = {
      {"nema", kDosFileNotFound, false},
      {"nema/datoteka", kDosFileNotFound, false},
      {"datoteka/unutra", kDosPathNotFound, false},
      {"mapa", kDosAccessDenied, true},  // DOS never opens a directory as a file
      {"cev", kDosAccessDenied, true},
      {"nule", kDosAccessDenied, true},
      {"/dev/null", kDosAccessDenied, true},
      {"Dva", kDosFileNotFound, false},  // two names match without regard to case
      {"datoteka", 0, false},
  };
  // A missing folder gives file not found, while a plain file used as a folder gives path not
  // found. The stream may be set only on success, and notAFile tells a wrong kind of entry from
  // other failures.
  for (const Case& c : cases) {
    InputFile file;
    const std::string name = c.name[0] == '/' ? c.name : At(c.name);
    EXPECT_EQ(OpenForReading(name, file), c.code) << c.name;
    EXPECT_EQ(file.stream != nullptr, c.code == 0) << c.name;
    EXPECT_EQ(file.notAFile, c.notAFile) << c.name;
  }
}

// The exact name is in the table too, since the search without regard to case must not get in the
// way of a plain match.
TEST_F(FilesTest, MissingNameOpensTheOneFileMatchingWithoutRegardToCase) {
  Write("KOMANDE.AVD", "velika");
  Write("poz", "mala");
  fs::create_directory(root / "Mapa");
  Write("Mapa/Datoteka", "unutra");
  struct Case {
    const char* name;
    const char* bytes;
  };
  const Case cases[] = {
      {"komande.avd", "velika"},
      {"POZ", "mala"},
      {"Mapa/DATOTEKA", "unutra"},
      {"poz", "mala"},
  };
  for (const Case& c : cases) {
    InputFile file;
    ASSERT_EQ(OpenForReading(At(c.name), file), 0) << c.name;
    // The buffer takes its length from the size that opening reported, so a wrong size fails
    // either the read or the comparison.
    std::string bytes(static_cast<std::size_t>(file.size), '\0');
    ASSERT_EQ(ReadBytes(file, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()}), 0);
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }
  // Only the name's last part: the folders are named as they are.
  InputFile file;
  EXPECT_EQ(OpenForReading(At("MAPA/Datoteka"), file), kDosFileNotFound);
}

TEST_F(FilesTest, ReadsFillTheBufferOrEndPastTheEnd) {
  Write("datoteka", "abcdef");
  InputFile file;
  ASSERT_EQ(OpenForReading(At("datoteka"), file), 0);
  EXPECT_EQ(file.size, 6);
  std::uint8_t bytes[4] = {};
  EXPECT_EQ(ReadBytes(file, bytes), 0);
  EXPECT_EQ(bytes[3], 'd');
  // The position counts from the start of the file: after "abcd" was read, seeking to 1 makes the
  // next read "bcde". Counted from the current position it would leave only "f".
  EXPECT_EQ(SeekTo(file, 1), 0);
  EXPECT_EQ(ReadBytes(file, bytes), 0);
  EXPECT_EQ(bytes[0], 'b');
  // Five of the six bytes lie behind the position now, so one is left for a buffer of four. A read
  // that cannot fill its buffer is an error, not a short success.
  EXPECT_EQ(ReadBytes(file, bytes), kDosReadPastEnd);
}

TEST_F(FilesTest, ReplacementTakesThePlaceOnlyWhenCommitted) {
  Write("poz", "staro");
  {
    Replacement file;
    ASSERT_EQ(BeginReplacement(At("poz"), file).code, 0);
    ASSERT_EQ(WriteReplacement(file, "novo").code, 0);
    EXPECT_EQ(Read("poz"), "staro");
    ASSERT_EQ(Names().size(), 2u);
    // The temporary file lies in the folder of its target because a rename replaces a file in one
    // step only within one file system.
    EXPECT_EQ(fs::path(file.temporary).parent_path(), root);
    ASSERT_EQ(CommitReplacement(file).code, 0);
  }
  EXPECT_EQ(Read("poz"), "novo");
  EXPECT_EQ(Names(), std::vector<std::string>{"poz"});

  // Abandoned, explicitly or by going unfinished, or ended by a signal: the old file stays.
  for (int way = 0; way < 3; ++way) {
    // The third way calls nothing, so the end of this scope has to clean up.
    // RemoveUnfinishedReplacement takes no argument and must know by itself which replacement is
    // under way; the object's own end afterwards must cope with the file being gone.
    Replacement file;
    ASSERT_EQ(BeginReplacement(At("poz"), file).code, 0);
    ASSERT_EQ(WriteReplacement(file, "napola").code, 0);
    if (way == 0) {
      AbandonReplacement(file);
    } else if (way == 1) {
      RemoveUnfinishedReplacement();
    }
  }
  EXPECT_EQ(Read("poz"), "novo");
  EXPECT_EQ(Names(), std::vector<std::string>{"poz"});
}

TEST_F(FilesTest, ProcessKilledBeforeTheRenameLeavesNoFileOfTheName) {
  const pid_t child = ::fork();
  // SIGKILL cannot be caught, so neither destructors nor handlers run in the child. It also keeps
  // the child from returning into the test runner.
  if (child == 0) {
    Replacement file;
    BeginReplacement(At("poz"), file);
    WriteReplacement(file, "napola");
    ::kill(::getpid(), SIGKILL);
  }
  ::waitpid(child, nullptr, 0);
  // Only the target name is checked: a killed process may well leave its temporary file, which a
  // later replacement clears.
  EXPECT_FALSE(fs::exists(root / "poz"));
}

TEST_F(FilesTest, TemporaryNamesAreFreshShortAndNeverFollowLinks) {
  // What an earlier run may have left: a link, a plain file and a folder of the old fixed
  // temporary name; none is touched.
  Write("meta", "tudje");
  fs::create_symlink("meta", root / "poz.tmp");
  Write("pozicija.tmp", "ostatak");
  const std::string longName(254, 'p');  // the longest a name may be
  for (const std::string& name : {std::string("poz"), std::string("pozicija"), longName}) {
    // Two replacements of one name at once, as two games saving it would.
    Replacement first;
    Replacement second;
    ASSERT_EQ(BeginReplacement(At(name), first).code, 0) << name.size();
    ASSERT_EQ(BeginReplacement(At(name), second).code, 0) << name.size();
    EXPECT_NE(first.temporary, second.temporary);
    // Twelve characters are the length of a name such as vrsvez00.tmp. The temporary name cannot
    // be the target's with an ending added: 254 characters and ".tmp" make 258, over the usual
    // limit of 255.
    EXPECT_LE(fs::path(first.temporary).filename().string().size(), 12u);
    ASSERT_EQ(WriteReplacement(first, "prvi").code, 0);
    ASSERT_EQ(WriteReplacement(second, "drugi").code, 0);
    ASSERT_EQ(CommitReplacement(first).code, 0);
    ASSERT_EQ(CommitReplacement(second).code, 0);
    // Neither replacement disturbs the other's bytes, and the later commit wins.
    EXPECT_EQ(Read(name), "drugi");
  }
  EXPECT_EQ(Read("meta"), "tudje");
  EXPECT_TRUE(fs::is_symlink(root / "poz.tmp"));
  EXPECT_EQ(Read("pozicija.tmp"), "ostatak");
  // Three entries were there before and three are the new targets, so no temporary file remains.
  EXPECT_EQ(Names().size(), 6u);
}

TEST_F(FilesTest, ReplacementThatCannotBeginLeavesNothing) {
  fs::create_directory(root / "mapa");
  ASSERT_EQ(::mkfifo(At("cev").c_str(), 0666), 0);
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"mapa", kDosAccessDenied},   // an existing file that cannot be written over
      {"mapa/", kDosAccessDenied},  // the same, named as a folder
      {"cev", kDosAccessDenied},    // no regular file: it would block
      {"/dev/null", kDosAccessDenied},
      {"nema/poz", kDosFileNotFound},  // a folder that is not there
  };
  for (const Case& c : cases) {
    Replacement file;
    const std::string name = c.name[0] == '/' ? c.name : At(c.name);
    const ReplaceResult result = BeginReplacement(name, file);
    EXPECT_EQ(result.code, c.code) << c.name;
    EXPECT_EQ(result.step, ReplaceStep::kCreate) << c.name;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"cev", "mapa"}));
  // For "mapa/" a temporary file could have landed inside the folder, where Names does not look.
  EXPECT_TRUE(fs::is_empty(root / "mapa"));
}

TEST_F(FilesTest, LinkIsFollowedAndStays) {
  fs::create_directory(root / "mapa");
  Write("mapa/stara", "staro");
  fs::create_symlink("mapa/stara", root / "veza");
  ASSERT_EQ(ReplaceWholeFile(At("veza"), "novo"), 0);
  EXPECT_TRUE(fs::is_symlink(root / "veza"));
  EXPECT_EQ(Read("mapa/stara"), "novo");
  EXPECT_EQ(Names(), (std::vector<std::string>{"mapa", "veza"}));
}

TEST_F(FilesTest, MissingNameReplacesTheOneFileMatchingWithoutRegardToCaseOrMakesItsOwn) {
  Write("poz", "staro");
  Write("DVA", "1");
  Write("dva", "2");
  ASSERT_EQ(ReplaceWholeFile(At("POZ"), "novo"), 0);
  // "Dva" matches both DVA and dva, so neither is picked and a third file appears under the name
  // as typed. "POZ" above has one match and goes to poz.
  ASSERT_EQ(ReplaceWholeFile(At("Dva"), "3"), 0);
  ASSERT_EQ(ReplaceWholeFile(At("Nova"), "4"), 0);
  EXPECT_EQ(Read("poz"), "novo");
  EXPECT_EQ(Names(), (std::vector<std::string>{"DVA", "Dva", "Nova", "dva", "poz"}));
}

TEST_F(FilesTest, AnExactReplacementReplacesTheEntryItselfNeverWhatItNames) {
  Write("meta", "tudje");
  fs::create_symlink("meta", root / "veza");
  Write("Poz", "drugo ime");
  fs::create_directory(root / "mapa");
  EXPECT_EQ(ReplaceFileExactly(At("veza"), "novo").code, 0);
  EXPECT_FALSE(fs::is_symlink(root / "veza"));
  EXPECT_EQ(Read("veza"), "novo");
  EXPECT_EQ(Read("meta"), "tudje");
  // Another case of the name is another file.
  EXPECT_EQ(ReplaceFileExactly(At("poz"), "moje").code, 0);
  EXPECT_EQ(Read("Poz"), "drugo ime");
  EXPECT_EQ(Read("poz"), "moje");
  const ReplaceResult folder = ReplaceFileExactly(At("mapa"), "x");
  EXPECT_NE(folder.code, 0);
  // hostError keeps the system's own errno beside the DOS number; EISDIR is what a rename of a
  // file over a folder gives.
  EXPECT_EQ(folder.hostError, EISDIR);
  EXPECT_TRUE(fs::is_directory(root / "mapa"));
}

TEST_F(FilesTest, WriteProtectedFolderWritesAWritableFileOverInPlace) {
  Write("poz", "staro");
  fs::permissions(root / "poz", fs::perms::all);
  // Others may list and enter the folder but not create entries in it, so no temporary file can be
  // made. The target itself stays writable, which leaves writing over it as the only way.
  fs::permissions(root, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                            fs::perms::group_read | fs::perms::group_exec);
  const std::string target = At("poz");
  const std::string fresh = At("nova");
  EXPECT_TRUE(AsUnprivilegedUser([&] {
    // A new file cannot be made there at all.
    return ReplaceWholeFile(target, "novo") == 0 &&
           ReplaceWholeFile(fresh, "x") == kDosAccessDenied;
  }));
  fs::permissions(root, fs::perms::owner_all);
  EXPECT_EQ(Read("poz"), "novo");
  EXPECT_EQ(Names(), std::vector<std::string>{"poz"});
}

TEST_F(FilesTest, FileWrittenOverInPlaceStaysWholeUntilItsNewBytesAreIn) {
  const std::string old(244, 'o');
  const std::string target = At("poz");
  enum class End { kKilledBeforeTheWrite, kAbandoned, kWriteOverTheSizeLimit };
  for (End end : {End::kKilledBeforeTheWrite, End::kAbandoned, End::kWriteOverTheSizeLimit}) {
    Write("poz", old);
    fs::permissions(root / "poz", fs::perms::all);
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    // The function must run in a process of its own, as one of the ways kills the process it runs
    // in and the test goes on.
    const bool ran = AsUnprivilegedUser([&] {
      Replacement file;
      // An empty temporary name marks a replacement that writes in place. Beginning it must not
      // truncate the target yet, or the first two ways would lose the old bytes.
      if (BeginReplacement(target, file).code != 0 || !file.temporary.empty()) {
        return false;
      }
      switch (end) {
        case End::kKilledBeforeTheWrite:
          ::kill(::getpid(), SIGKILL);
          break;
        case End::kAbandoned:
          AbandonReplacement(file);
          break;
        case End::kWriteOverTheSizeLimit: {
          // A write that the limit would stop halfway is refused whole, as a full disk would.
          std::signal(SIGXFSZ, SIG_IGN);
          // The limit falls inside the 244 bytes: a plain write would store 100 new ones and leave
          // 144 old ones behind them. With SIGXFSZ ignored, crossing the limit is an error the
          // write can report instead of the end of the process.
          const rlimit limit{100, 100};
          ::setrlimit(RLIMIT_FSIZE, &limit);
          return WriteReplacement(file, std::string(244, 'n')).code == kDosDiskWriteFailure;
        }
      }
      return true;
    });
    // Without write permission on the folder its entries could not be deleted later.
    fs::permissions(root, fs::perms::owner_all);
    EXPECT_TRUE(ran || end == End::kKilledBeforeTheWrite) << static_cast<int>(end);
    EXPECT_EQ(Read("poz"), old) << static_cast<int>(end);
  }
}

TEST_F(FilesTest, TemporaryFilesLeftByKilledReplacementsGoAtTheNextReplacement) {
  for (int kill = 0; kill < 3; ++kill) {
    const pid_t child = ::fork();
    if (child == 0) {
      Replacement file;
      BeginReplacement(At("poz"), file);
      WriteReplacement(file, "napola");
      ::kill(::getpid(), SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
  }
  std::vector<std::string> leftovers = Names();
  // Each round leaves one file, and the next round does not clear it because it is still too
  // young.
  ASSERT_EQ(leftovers.size(), 3u);
  for (const std::string& name : leftovers) {
    Age(name, kStaleTemporaryMinutes + 1);
  }
  // What is not a leftover of ours stays: a fresh one, one under way, other names and kinds.
  Write("vrsvez00.tmp", "tek napisan");
  // This one is aged like the others below but is still in use, so age alone must not condemn it;
  // its commit at the end needs the file.
  Replacement underWay;
  ASSERT_EQ(BeginReplacement(At("druga"), underWay).code, 0);
  const std::string underWayName = fs::path(underWay.temporary).filename().string();
  // Five characters follow "vr" here, where vrsvez00.tmp has six, so the name does not fit.
  Write("vrabcde.tmp", "pet slova");
  Write("VRABCDEF.TMP", "velika slova");
  Write("vrabcdef.tmp.bak", "drugi nastavak");
  Write("meta", "tudje");
  fs::create_symlink("meta", root / "vrveza00.tmp");
  fs::create_directory(root / "vrmapa00.tmp");
  for (const std::string& name :
       {underWayName, std::string("vrabcde.tmp"), std::string("VRABCDEF.TMP"),
        std::string("vrabcdef.tmp.bak"), std::string("meta"), std::string("vrveza00.tmp"),
        std::string("vrmapa00.tmp")}) {
    Age(name, 60);
  }

  ASSERT_EQ(ReplaceWholeFile(At("poz"), "novo"), 0);
  std::vector<std::string> expected = {
      "VRABCDEF.TMP", "meta",         "poz",          "vrabcde.tmp", "vrabcdef.tmp.bak",
      "vrmapa00.tmp", "vrsvez00.tmp", "vrveza00.tmp", underWayName};
  // The name of the temporary file under way differs from run to run, so its place in the list is
  // not known beforehand.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  ASSERT_EQ(WriteReplacement(underWay, "druga").code, 0);
  ASSERT_EQ(CommitReplacement(underWay).code, 0);
  EXPECT_EQ(Read("druga"), "druga");
}

TEST_F(FilesTest, FencedReplacementsWriteOnlyWhatTheFenceAllows) {
  fs::create_directory(root / "unutra");
  Write("meta", "tudje");
  fs::create_symlink("../meta", root / "unutra" / "veza");
  const std::string inside = (root / "unutra").string() + "/";
  // The target is judged after links are resolved: unutra/veza becomes meta outside the folder and
  // is refused. weakly_canonical also accepts a name that does not exist yet, as unutra/poz. The
  // slash ending the prefix keeps out a neighbour such as unutra2.
  FenceReplacements([&](const std::string& target) {
    return fs::weakly_canonical(target).string().starts_with(inside);
  });
  EXPECT_EQ(ReplaceWholeFile(At("unutra/poz"), "novo"), 0);
  EXPECT_EQ(ReplaceWholeFile(At("poz"), "novo"), kDosAccessDenied);
  EXPECT_EQ(ReplaceWholeFile(At("unutra/veza"), "novo"), kDosAccessDenied);
  // The fence outlasts the call that set it, so it has to be lifted here or later replacements
  // would be refused too. The last write, outside the folder, shows that it is gone.
  FenceReplacements({});
  EXPECT_EQ(Read("meta"), "tudje");
  EXPECT_EQ(Names(), (std::vector<std::string>{"meta", "unutra"}));
  EXPECT_EQ(Read("unutra/poz"), "novo");
  EXPECT_EQ(ReplaceWholeFile(At("poz"), "van"), 0);
}

}  // namespace
}  // namespace ui
