#pragma once
// "Config.cfg": settings, high-score tables, player profiles and key bindings,
// one value a line, each line in the encoded text form. The meaning of a line
// comes from its position alone.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/keys.h"

namespace persist {

struct HighScoreRow {
  std::string Number;  // the rank as text, "1".."10" (not stored)
  std::string Name;
  std::string Score;  // decimal text; compared as a number when a score is entered
};
using HighScoreTable = std::array<HighScoreRow, 10>;
constexpr int kTableCount = 3;  // easy, medium, hard

struct PlayerProfile {
  std::string Name;
  std::int32_t Level = 0;     // highest level the profile may pick
  std::int32_t Reserved = 0;  // kept in the file, read by nothing else
};

constexpr int kMaxBoundKeys = 21;
constexpr int kActionKeys = 5;   // the five actions are always bound
constexpr int kMaxVolume = 250;  // volumes run 0..250 in steps of 25

// The bindings of a new player: walk left, walk right, jump, fire, repair.
inline constexpr std::array<int, 5> kDefaultKeys{plat::vk::Left, plat::vk::Right, plat::vk::Up, plat::vk::Space,
                                                 plat::vk::Control};
// The whole binding table as a new player has it (the rest unbound).
constexpr std::array<int, kMaxBoundKeys> DefaultBindings() {
  std::array<int, kMaxBoundKeys> keys{};
  for (std::size_t i = 0; i < kDefaultKeys.size(); ++i) keys[i] = kDefaultKeys[i];
  return keys;
}

struct SavedSettings {
  bool FullScreen = false;
  bool Antialias = true;
  bool VSync = false;
  bool ShowTips = true;
  bool ShowStory = true;
  int MusicVolume = 250;
  int EffectsVolume = 250;
  std::string Country;
  std::string PlayerName;
  std::array<HighScoreTable, kTableCount> HighScores;
  int PlayerCount = 0;
  int CurrentPlayer = 0;
  std::vector<PlayerProfile> Players{PlayerProfile{}};  // never empty
  int BoundKeyCount = int(kDefaultKeys.size());
  std::array<int, kMaxBoundKeys> BoundKeys = DefaultBindings();

  SavedSettings();
};

// Every row of the three tables: "Anonymous" with 1000, 900 ... 100.
void ResetHighScores(std::array<HighScoreTable, kTableCount>& tables);

// The file's lines (without line ends) for the settings, in file order.
std::vector<std::string> ConfigLines(const SavedSettings& s);

// Writes the file so that it is never left half-written: a new file is
// written beside it and moved over the old one. On failure the old file
// stays as it was and error says why.
bool SaveConfig(const std::filesystem::path& file, const SavedSettings& s, std::string* error);
// The same for any file's text.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string* error);

struct LoadReport {
  bool found = false;             // the file existed and could be read
  bool complete = false;          // every value was read as it should be
  bool unreadable = false;        // something is there by that name but cannot be read: never save over it
  std::string problem;            // what could not be read (first problem), empty when complete
  std::vector<std::string> lost;  // what the player lost, in words ("the profile \"Bob\"", "some key bindings")
};

// Reads the file over the values already in s (the defaults). A missing file
// leaves everything as it is; one that cannot be read (a folder, no
// permission) too, and says so. A short or damaged file keeps the defaults
// for what could not be read: every whole profile record is kept, even after
// a damaged count; counts and the current player are brought into range.
LoadReport LoadConfig(const std::filesystem::path& file, SavedSettings& s);
// The same over the file's text (found is then always true).
LoadReport LoadConfigText(const std::string& text, SavedSettings& s);

// Copies a damaged file before the next save overwrites it: "<file>.bad",
// then "<file>.bad2" ... "<file>.bad5". An existing copy is never written
// over, except that when all are taken the oldest numbered one makes room; the
// same damage seen again reuses its copy. Returns the copy's path, empty on failure.
constexpr int kDamagedCopies = 5;
std::filesystem::path DamagedCopyName(const std::filesystem::path& file, int n);
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file, std::string* error);

// What the player is told about a damaged file, what was lost and the copy
// (empty copy: none could be made).
std::string DamagedSettingsNotice(const std::filesystem::path& copy, const std::vector<std::string>& lost = {});
// What the player is told about a file that is there but cannot be read.
std::string UnreadableSettingsNotice(const std::filesystem::path& file, const std::string& why);

}  // namespace persist
