// The keys file: typed lines, named keys, waits, shots and the errors, and the lines a
// recording writes.
#include "session/keys_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace session {
namespace {

using Codes = std::vector<std::uint8_t>;

// A parse that fails is recorded here with its line and message but does not stop the caller, who
// still gets whatever steps the script holds. Callers must therefore check the number of steps
// before they index into them.
KeysScript Parse(const std::string& text) {
  KeysScript script;
  KeysError error;
  EXPECT_TRUE(ParseKeysFile(text, script, error)) << error.line << ": " << error.message;
  return script;
}

// The codes of a file that has only keys.
Codes KeysOf(const std::string& text) {
  KeysScript script = Parse(text);
  // A text that gives no steps counts as no codes at all, which also keeps the index below in
  // range.
  if (script.steps.empty()) {
    return {};
  }
  // A fatal assertion cannot be used in a function that returns a value, so extra steps fail the
  // test here and the codes of the first step are still returned for comparison.
  EXPECT_EQ(script.steps.size(), 1u);
  EXPECT_EQ(script.steps[0].kind, KeyStep::Kind::kKeys);
  return script.steps[0].codes;
}

TEST(KeysFileTest, EveryNamedKeySendsItsCode) {
  struct Case {
    const char* token;
    Codes codes;
  };
  // Keys without a character of their own send two codes, a 0 and then the key's number. The case
  // {Code 0}{Code 73} builds such a pair by hand and gives the same 0, 73 as {PgUp}.
  const Case cases[] = {
      {"{F1}", {0, 59}},     {"{F2}", {0, 60}},    {"{F3}", {0, 61}},
      {"{F4}", {0, 62}},     {"{F5}", {0, 63}},    {"{F6}", {0, 64}},
      {"{F7}", {0, 65}},     {"{F8}", {0, 66}},    {"{F9}", {0, 67}},
      {"{F10}", {0, 68}},    {"{Up}", {0, 72}},    {"{Down}", {0, 80}},
      {"{Left}", {0, 75}},   {"{Right}", {0, 77}}, {"{Home}", {0, 71}},
      {"{End}", {0, 79}},    {"{PgUp}", {0, 73}},  {"{PgDn}", {0, 81}},
      {"{Ins}", {0, 82}},    {"{Del}", {0, 83}},   {"{Esc}", {27}},
      {"{Tab}", {9}},        {"{Bksp}", {8}},      {"{Enter}", {13}},
      {"{Space}", {32}},     {"{Undo}", {26}},     {"{Code 0}{Code 73}", {0, 73}},
      {"{Code 123}", {123}},
  };
  for (const Case& c : cases) {
    // The line end added here brings no 13 with it, because each of these lines holds nothing but
    // tokens.
    EXPECT_EQ(KeysOf(std::string(c.token) + "\n"), c.codes) << c.token;
  }
}

TEST(KeysFileTest, LinesAreTypedAndEndedWithEnter) {
  struct Case {
    const char* text;
    Codes codes;
  };
  // One character need not give one code: đ folds to the two codes d and j, α becomes the single
  // byte 0xE0, and € has no place in the code page and drops out. A closing brace with no opening
  // one before it is plain text.
  const Case cases[] = {
      {"ab\n", {'a', 'b', 13}},
      {"\n", {13}},                                        // an empty line is Enter alone
      {"# a comment\nx\n", {'x', 13}},                     // comments send nothing
      {"{F8}{Bksp}\n", {0, 66, 8}},                        // only tokens: no Enter
      {"snimi{Tab}\n", {'s', 'n', 'i', 'm', 'i', 9, 13}},  // tokens inside a typed line
      {"{Up} \n", {0, 72, ' ', 13}},                       // a blank makes it a typed line
      {"a\r\nb\r\n", {'a', 13, 'b', 13}},                  // CR LF ends
      {"a\nb", {'a', 13, 'b', 13}},                        // the last line without its end
      {"x } y\n", {'x', ' ', '}', ' ', 'y', 13}},
      // UTF-8 typed as the window takes it: letters folded, the rest in code page 437.
      {"iza\xC4\x91i\n", {'i', 'z', 'a', 'd', 'j', 'i', 13}},            // izađi
      {"\xD1\x99\xD1\x83\xD0\xB1{Tab}\n", {'l', 'j', 'u', 'b', 9, 13}},  // љуб
      {"\xCE\xB1\xE2\x82\xAC\n", {0xE0, 13}},                            // α€
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysOf(c.text), c.codes) << c.text;
  }
}

TEST(KeysFileTest, WaitsAndShotsSplitTheKeysIntoSteps) {
  // The wait that opens the last line is cut off as a step, and the rest of that line is still
  // typed and ended with Enter. The order is keys, wait, keys, shot, wait, keys.
  KeysScript script = Parse("a\n{Wait 500}\nb\n{Shot pic.png}\n{Wait 20}kraj\n");
  // Fatal, since the checks below index up to step 5.
  ASSERT_EQ(script.steps.size(), 6u);
  EXPECT_EQ(script.steps[0].codes, (Codes{'a', 13}));
  EXPECT_EQ(script.steps[1].kind, KeyStep::Kind::kWait);
  EXPECT_EQ(script.steps[1].waitMillis, 500u);
  EXPECT_EQ(script.steps[1].line, 2);
  EXPECT_EQ(script.steps[2].codes, (Codes{'b', 13}));
  EXPECT_EQ(script.steps[3].kind, KeyStep::Kind::kShot);
  EXPECT_EQ(script.steps[3].shotPath, "pic.png");
  EXPECT_EQ(script.steps[3].line, 4);
  EXPECT_EQ(script.steps[4].waitMillis, 20u);
  EXPECT_EQ(script.steps[5].codes, (Codes{'k', 'r', 'a', 'j', 13}));
  EXPECT_EQ(script.steps[5].line, 5);
}

TEST(KeysFileTest, AStateIsAStepOfItsOwn) {
  KeysScript script = Parse("a\n{State room 3; flags}\nb\n");
  ASSERT_EQ(script.steps.size(), 3u);
  EXPECT_EQ(script.steps[1].kind, KeyStep::Kind::kState);
  // The text after the first blank is kept whole up to the closing brace, its inner blanks and
  // semicolon included.
  EXPECT_EQ(script.steps[1].state, "room 3; flags");
  EXPECT_EQ(script.steps[1].line, 2);
  EXPECT_EQ(script.steps[2].codes, (Codes{'b', 13}));
}

TEST(KeysFileTest, KeysOfSeveralLinesFormOneStep) {
  // Line ends do not split keys. The four lines add a 13, then 0 62, then 13 for the empty line,
  // then b 13: seven codes in one step.
  KeysScript script = Parse("a\n{F4}\n\nb\n");
  ASSERT_EQ(script.steps.size(), 1u);
  EXPECT_EQ(script.steps[0].codes, (Codes{'a', 13, 0, 62, 13, 'b', 13}));
}

TEST(KeysFileTest, BadTokensAreErrorsWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // Lines count from 1, with empty and comment lines included, and tokens inside a comment are not
  // looked at. Names are case-sensitive, so {f1} is unknown, and {Wait} or {Code} without a value
  // is reported as an unknown key.
  const Case cases[] = {
      {"ok\n{Foo}\n", 2, "unknown key {Foo}"},
      {"a\nb\nsnimi{F11}\n", 3, "unknown key {F11}"},
      {"{f1}\n", 1, "unknown key {f1}"},
      {"\n\nab{cd\n", 3, "\"{\" without \"}\""},
      {"{Wait}\n", 1, "unknown key {Wait}"},
      {"{Wait x}\n", 1, "{Wait MS} needs a whole number"},
      {"{Wait -5}\n", 1, "{Wait MS} needs a whole number"},
      {"{Wait 10ms}\n", 1, "{Wait MS} needs a whole number"},
      {"{Code 256}\n", 1, "{Code N} needs a key code from 0 to 255"},
      {"{Code}\n", 1, "unknown key {Code}"},
      {"# {Foo}\n{Shot }\n", 2, "{Shot FILE.png} needs a file name"},
  };
  for (const Case& c : cases) {
    KeysScript script;
    KeysError error;
    EXPECT_FALSE(ParseKeysFile(c.text, script, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    // Only a part of the message has to match, so the parser may put more words around it.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

// The codes a recording keeps come back from the lines written for them, with their waits.
TEST(KeysFileTest, WrittenRunsReadBackAsTheirCodesAndWaits) {
  struct Case {
    std::vector<KeyRun> runs;
    const char* text;  // the lines written
  };
  // A written line must not gain or lose an Enter when read back. Plain "se" before {Up} would add
  // a 13, so those letters go out as {Code 115}{Code 101}. A 9 followed by 13 needs {Enter}
  // spelled out, because {Tab} alone on a line sends no Enter.
  const Case cases[] = {
      {{{0, {'u', 'z', 'm', 'i', ' ', 'k', 13, 's', 13}}}, "uzmi k\ns\n"},
      {{{0, {13, 13}}}, "\n\n"},                                     // Enter alone: empty lines
      {{{4230, {' '}}, {0, {'a', 13}}}, "{Wait 4230}{Space}\na\n"},  // the intro's key, waited for
      {{{3000, {13}}}, "{Wait 3000}{Enter}\n"},
      {{{0, {0, 62}}}, "{F4}\n"},                                // a key that submits: no Enter
      {{{0, {'s', 'e', 0, 72}}}, "{Code 115}{Code 101}{Up}\n"},  // no Enter after it
      {{{0, {'x', 26, 0, 73, 0, 81, 13}}}, "x{Undo}{PgUp}{PgDn}\n"},
      {{{0, {9, 13}}}, "{Tab}{Enter}\n"},       // nothing typed as it is
      {{{0, {'#', 'a', 13}}}, "{Code 35}a\n"},  // not a comment
      {{{0, {'{', '}', 13}}}, "{Code 123}}\n"},
      {{{0, {225, 'a', 127, 13}}}, "{Code 225}a{Code 127}\n"},
      {{{0, {0, 99, 0}}}, "{Code 0}{Code 99}{Code 0}\n"},  // no name, and a half key
      {{{500, {}}}, "{Wait 500}\n"},
  };
  for (const Case& c : cases) {
    const std::string text = KeysFileText(c.runs);
    // The exact text also fixes where each wait stands among the keys, which the two flattened
    // comparisons below cannot show.
    EXPECT_EQ(text, c.text);
    KeysScript script = Parse(text);
    std::vector<KeyRun> read;
    for (const KeyStep& step : script.steps) {
      if (step.kind == KeyStep::Kind::kWait) {
        read.push_back({step.waitMillis, {}});
      } else if (!read.empty() && read.back().codes.empty()) {
        // A wait opens a run without codes, and the keys that follow fill it. Keys with no open
        // wait before them start a run with a wait of 0.
        read.back().codes = step.codes;
      } else {
        read.push_back({0, step.codes});
      }
    }
    // Runs cannot be compared one by one, since neighbours with no wait between them merge on
    // reading. The runs {4230, ' '} and {0, 'a' 13} come back as one run of 4230 with three codes,
    // so codes and waits are each joined into one list.
    std::vector<std::uint8_t> expected;
    std::vector<std::uint8_t> got;
    for (const KeyRun& run : c.runs) {
      expected.insert(expected.end(), run.codes.begin(), run.codes.end());
    }
    for (const KeyRun& run : read) {
      got.insert(got.end(), run.codes.begin(), run.codes.end());
    }
    EXPECT_EQ(got, expected) << c.text;
    std::vector<std::uint64_t> expectedWaits;
    std::vector<std::uint64_t> gotWaits;
    for (const KeyRun& run : c.runs) {
      // A wait of 0 is never written as a token, so zeros are left out on both sides.
      if (run.waitMillis > 0) {
        expectedWaits.push_back(run.waitMillis);
      }
    }
    for (const KeyRun& run : read) {
      if (run.waitMillis > 0) {
        gotWaits.push_back(run.waitMillis);
      }
    }
    EXPECT_EQ(gotWaits, expectedWaits) << c.text;
  }
}

}  // namespace
}  // namespace session
