/*
 * Edits the profile list and the score tables in place. PlayerCount, not the size of Players,
 * tells how many profiles exist: an emptied list keeps one blank record, which the next AddPlayer
 * overwrites. Both profile functions also update CurrentPlayer's range and PlayerName, so callers
 * need not.
 */
#include "screens/profiles.h"

#include <charconv>

namespace screens {

int AddPlayer(persist::SavedSettings& s, const std::string& name) {
  const int index = s.PlayerCount;
  if (int(s.Players.size()) < index + 1) s.Players.resize(index + 1);
  s.Players[index] = persist::PlayerProfile{name, 1, 0};
  s.CurrentPlayer = index;
  s.PlayerName = name;
  ++s.PlayerCount;
  return index;
}

void DeletePlayer(persist::SavedSettings& s, int index) {
  if (index < 0 || index >= s.PlayerCount) return;
  s.Players.erase(s.Players.begin() + index);
  --s.PlayerCount;
  if (s.PlayerCount <= 0) {
    s.PlayerCount = 0;
    s.CurrentPlayer = 0;
    s.Players.assign(1, persist::PlayerProfile{"", 1, 0});
  } else {
    s.Players.resize(s.PlayerCount);
    if (s.CurrentPlayer >= s.PlayerCount) s.CurrentPlayer = s.PlayerCount - 1;
  }
  s.PlayerName = s.Players[s.CurrentPlayer].Name;
}

namespace {
// Table scores are text; one that does not read as a number counts as 0.
long long ScoreValue(const std::string& text) {
  long long v = 0;
  // Leading digits are enough: "12x" reads as 12.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() ? v : 0;
}
}  // namespace

int InsertScore(persist::HighScoreTable& table, const std::string& name, long long score) {
  for (int r = 0; r < int(table.size()); ++r) {
    if (score < ScoreValue(table[r].Score)) continue;
    // Moves rows down from the bottom, so none is overwritten before it is copied; the last one
    // drops out.
    for (int k = int(table.size()) - 1; k > r; --k) {
      table[k].Name = table[k - 1].Name;
      table[k].Score = table[k - 1].Score;
    }
    table[r].Name = name;
    table[r].Score = std::to_string(score);
    return r + 1;
  }
  return 0;
}

// The step grows tenfold with each power of ten from 1000: 999 gives 10, 2500 gives 100. It never
// exceeds a positive difference, so the count cannot overshoot.
long long CountUpStep(long long d) {
  if (d < 100) return 1;
  long long step = 10;
  for (long long limit = 1000; d >= limit && step < 10'000'000; limit *= 10) step *= 10;
  return step;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace screens
