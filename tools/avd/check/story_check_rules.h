// The parts of `avd check`: each group of rules adds its findings about a story to one list,
// with the helpers they share for saying where a line came from and what a number names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/avd/check/story_check.h"
#include "tools/avd/check/story_check_clauses.h"
#include "tools/avd/core/story_data.h"

namespace avd {

void AddError(std::vector<Finding>& findings, const Origin& origin, std::string message);
void AddWarning(std::vector<Finding>& findings, const Origin& origin, std::string message);
void AddNote(std::vector<Finding>& findings, const Origin& origin, std::string message);

// The data file NAME of the story, or nullptr.
const DataFile* FindDataFile(const StoryData& story, std::string_view name);
// Whether the story provides a file of that name: a data file, or one it copies as it is.
bool HasFile(const StoryData& story, const std::string& name);
// Where line INDEX (from 0) of a data file was written; the data file itself when the line
// does not say.
Origin LineOrigin(const std::string& fileName, const DataFile& file, std::size_t index);
// Where a data file as a whole was made; the data file itself when it does not say.
Origin FileOrigin(const std::string& fileName, const DataFile& file);

// The first synonym of line NUMBER (from 1) of the word list LIST ("komande.avd",
// "objekti.avd"), in small letters; empty when the story has no such line or it has none.
std::string FirstSynonym(const StoryData& story, std::string_view list, int number);

// "flag vrata_otvorena", as the story's source names it, or "flag 12" when the story has no
// name for it.
std::string FlagText(const StoryNames& names, int number);
std::string ObjectText(const StoryNames& names, int number);
std::string RoomText(const StoryNames& names, int number);
std::string CommandText(const StoryNames& names, int number);
// An item as the author wrote it: "T kula" for the room the story names kula, and as it is
// stored ("T3") when the story has no name for its thing.
std::string AsWritten(const StoryNames& names, const Item& item, Dialect dialect);
// "'T kula'": an item as a message quotes it.
std::string Quoted(const StoryNames& names, const Item& item, Dialect dialect);
// "X kljuc.uzet" for an X item's digits that name a passage of the story, else "X030104".
std::string PassageText(const StoryNames& names, std::string_view digits);

// The files the game cannot do without, and files it never opens.
void CheckFiles(const StoryData& story, std::vector<Finding>& findings);
// The synonyms of the command list and the object list, and the action file of each command.
void CheckWordLists(const StoryData& story, std::vector<Finding>& findings);
// The pairs of lines of the action files and the entries of the script files, as lines.
void CheckActionFiles(const StoryData& story, std::vector<Finding>& findings);
void CheckScriptFiles(const StoryData& story, std::vector<Finding>& findings);
// The items of every alternative and script entry.
void CheckItems(const StoryData& story, const std::vector<Clause>& clauses,
                std::vector<Finding>& findings);
// Conditions that never hold together, alternatives that never run, script entries that
// give the default answer.
void CheckClauses(const StoryData& story, const std::vector<Clause>& clauses,
                  std::vector<Finding>& findings);
// The X items against the passage files, and the passage files' lines.
void CheckPassages(const StoryData& story, const std::vector<Clause>& clauses,
                   std::vector<Finding>& findings);
// An X item that writes at least one line into the answer: six digits or more naming a
// passage file of the story and a last line not before the first.
bool WritesAnswerLines(const StoryData& story, const Item& item);

// What the player reads: a passage hidden by E, an alternative without conditions that shows
// nothing.
void CheckAnswers(const StoryData& story, const std::vector<Clause>& clauses,
                  std::vector<Finding>& findings);
// Two entries of one script that can both show a passage in the same run of it.
void CheckScriptOverlaps(const StoryData& story, const std::vector<Clause>& clauses,
                         std::vector<Finding>& findings);
// Rooms named but not declared or never entered, flags nothing sets, objects nothing gives.
void CheckReach(const StoryData& story, const std::vector<Clause>& clauses,
                std::vector<Finding>& findings);
// Notes of the pairs that no line answers, by command.
void NoteUnansweredPairs(const StoryData& story, std::vector<Finding>& findings);
// The points line against the flags the story sets.
void CheckPoints(const StoryData& story, const std::vector<Clause>& clauses,
                 std::vector<Finding>& findings);

}  // namespace avd
