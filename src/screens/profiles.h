#pragma once
// Player profiles and the high-score tables.
#include <cstdint>
#include <string>

#include "persist/config_file.h"

namespace screens {

// Appends a profile (level 1), makes it current and returns its index.
int AddPlayer(persist::SavedSettings& s, const std::string& name);
// Removes a profile; the list always keeps one (empty) record.
void DeletePlayer(persist::SavedSettings& s, int index);

// Places a score in a table (ties go to the new score). Returns the rank
// 1..10 it took, or 0 when it did not enter the table.
int InsertScore(persist::HighScoreTable& table, const std::string& name, long long score);

// The step of the score count-up for the difference still to count.
long long CountUpStep(long long difference);

// Leading and trailing spaces removed.
std::string Trimmed(const std::string& text);

}  // namespace screens
