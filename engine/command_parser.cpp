// The command parser: the verb and the noun through the story's word lists, then the action
// file's pair of lines for the object, alternative by alternative.
#include "engine/command_parser.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/data_file.h"
#include "engine/game.h"
#include "engine/script.h"
#include "engine/word_list.h"

namespace engine {

namespace {

// The number of the first line of the list that holds the word, or 0. Line numbers are signed
// 16-bit: lines after the 32767th are never searched.
std::int16_t ScanForWord(DataFile& file, std::string_view word) {
  int number = 0;
  bool found = false;
  while (!found && number < kLargestNumber && !EndOfDataFile(file)) {
    Text line = ReadDataLine(file);
    ++number;
    found = HoldsSynonym(line, word);
  }
  return static_cast<std::int16_t>(found ? number : 0);
}

// What ScanForWord finds for every synonym of a word list, worked out once for each version of
// the list that is kept.
struct WordNumbers {
  std::shared_ptr<const DataFileLines> of;
  std::unordered_map<std::string, std::int16_t> numbers;
};

void NumberWords(DataFile& file, WordNumbers& list) {
  list.of = file.lines;
  list.numbers.clear();
  int number = 0;
  while (number < kLargestNumber && !EndOfDataFile(file)) {
    Text line = ReadDataLine(file);
    ++number;
    ForEachSynonym(line, [&](std::string_view synonym) {
      list.numbers.try_emplace(std::string(synonym), static_cast<std::int16_t>(number));
      return false;
    });
  }
}

const char* FallbackMessage(const CommandParser& record) {
  if (record.commandNumber != 0) {
    return "Ne ide bas...";
  }
  return record.objectNumber != 0 ? "Nisam te bas potpuno shvatio." : "Nisam te uopste shvatio.";
}

// Reads the condition line and the action line of the pair that belongs to the object.
void ReadPair(DataFile& file, int objectNumber, Text& conditionLine, Text& actionLine) {
  int pair = objectNumber != 0 ? objectNumber : kNoObjectPair;
  SkipDataLines(file, 2 * pair - 2);
  conditionLine = ReadDataLine(file);
  actionLine = ReadDataLine(file);
}

}  // namespace

bool IsNoObjectCommand(int commandNumber) {
  return std::find(kNoObjectCommands.begin(), kNoObjectCommands.end(), commandNumber) !=
         kNoObjectCommands.end();
}

void Init(Game& game, std::string_view noun, std::string_view verb) {
  CommandParser& record = game.command;
  record.noun = noun;
  record.verb = verb;
  ClearResponses(record);
  record.actionAlternative.Clear();
  RunCommand(game);
}

std::int16_t FindWord(std::string_view listName, std::string_view word) {
  DataFile file = OpenDataFile(listName);
  if (!file.kept) {
    return ScanForWord(file, word);
  }
  static std::unordered_map<std::string, WordNumbers> lists;
  WordNumbers& list = lists[std::string(listName)];
  if (list.of != file.lines) {
    NumberWords(file, list);
  }
  const auto found = list.numbers.find(std::string(word));
  return found == list.numbers.end() ? 0 : found->second;
}

void FindCommand(CommandParser& record) {
  record.commandNumber = FindWord("komande.avd", record.verb);
}

void FindObject(CommandParser& record) {
  record.objectNumber = FindWord("objekti.avd", record.noun);
}

Text TakeAlternative(Text& line) {
  std::string_view rest = line.View();
  std::optional<std::string_view> text = TakeEndedWord(rest);
  if (!text) {
    return Text();
  }
  Text alternative(*text);
  line.EraseFront(text->size() + 1);
  return alternative;
}

void RunCommand(Game& game) {
  CommandParser& record = game.command;
  FindCommand(record);
  FindObject(record);
  bool success = false;
  if (record.commandNumber != 0 &&
      (record.objectNumber != 0 || IsNoObjectCommand(record.commandNumber))) {
    std::string fileName = DataFileName(record.commandNumber, "obj.avd");
    DataFile file = OpenDataFile(fileName);
    Text conditionLine;
    Text actionLine;
    ReadPair(file, record.objectNumber, conditionLine, actionLine);
    // At least one alternative runs, so an empty pair answers with the default answer. A
    // condition line without ';' gives an empty alternative, which succeeds: the loop ends.
    int alternative = 0;
    do {
      record.conditionAlternative = TakeAlternative(conditionLine);
      record.actionAlternative = TakeAlternative(actionLine);
      if (game.observer != nullptr) {
        game.observer->ClauseStarts(fileName,
                                    record.objectNumber != 0 ? record.objectNumber : kNoObjectPair,
                                    ++alternative);
      }
      success = RunCommandAlternative(game);
    } while (!conditionLine.Empty() && !success);
    file.Close();
  }
  if (!success) {
    record.responseLines[1] = FallbackMessage(record);
    if (game.observer != nullptr) {
      game.observer->FallbackAnswer(record);
    }
  }
  if (game.observer != nullptr) {
    game.observer->AnswerPrinting(record);
  }
  PrintResponses(record, game.window);
}

}  // namespace engine
