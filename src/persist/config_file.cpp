#include "persist/config_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#define fsync _commit
#else
#include <unistd.h>
#endif

#include "persist/encoded_text.h"
#include "platform/core/text.h"

namespace persist {

namespace fs = std::filesystem;

SavedSettings::SavedSettings() { ResetHighScores(HighScores); }

void ResetHighScores(std::array<HighScoreTable, kTableCount>& tables) {
  for (auto& table : tables)
    for (int r = 1; r <= 10; ++r) table[r - 1] = {std::to_string(r), "Anonymous", std::to_string(1100 - 100 * r)};
}

std::vector<std::string> ConfigLines(const SavedSettings& s) {
  std::vector<std::string> lines;
  auto flag = [&](bool b) { lines.push_back(b ? "true" : "false"); };
  auto number = [&](long long v) { lines.push_back(std::to_string(v)); };
  flag(s.FullScreen);
  flag(s.Antialias);
  flag(s.VSync);
  flag(s.ShowTips);
  flag(s.ShowStory);
  number(s.MusicVolume);
  number(s.EffectsVolume);
  lines.push_back(s.Country);
  lines.push_back(s.PlayerName);
  for (const auto& table : s.HighScores)
    for (const auto& row : table) {
      lines.push_back(row.Name);
      lines.push_back(row.Score);
    }
  number(s.PlayerCount);
  number(s.CurrentPlayer);
  for (int i = 0; i < s.PlayerCount && i < int(s.Players.size()); ++i) {
    lines.push_back(s.Players[i].Name);
    number(s.Players[i].Level);
    number(s.Players[i].Reserved);
  }
  const int keys = std::clamp(s.BoundKeyCount, 0, kMaxBoundKeys);
  number(keys);
  for (int i = 0; i < keys; ++i) number(s.BoundKeys[i]);
  return lines;
}

bool SaveConfig(const fs::path& file, const SavedSettings& s, std::string* error) {
  std::string text;
  for (const auto& line : ConfigLines(s)) text += EncodeLine(line) + "\r\n";
  return WriteFileAtomically(file, text, error);
}

bool WriteFileAtomically(const fs::path& file, const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Write a new file beside the old one, flush it to the disk, then move it
  // over the old one: a crash or a full disk never leaves a broken save.
  fs::path temp = file;
  temp += ".new";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return fail("cannot write " + temp.string() + ": " + std::generic_category().message(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                       ::fsync(fileno(f)) == 0;
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    fs::remove(temp, ec);
    return fail("cannot write " + temp.string() + ": " + std::generic_category().message(writeErrno));
  }
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    return fail("cannot replace " + file.string() + ": " + ec.message());
  }
  return true;
}

namespace {

class LineReader {
 public:
  explicit LineReader(const std::string& text) {
    for (const std::string& line : plat::SplitLines(text)) lines_.push_back(DecodeLine(line));
  }
  bool Next(std::string& out) {
    if (pos_ >= lines_.size()) return false;
    out = lines_[pos_++];
    return true;
  }
  std::size_t Remaining() const { return lines_.size() - pos_; }
  std::size_t Position() const { return pos_; }
  std::size_t Size() const { return lines_.size(); }
  const std::string& At(std::size_t i) const { return lines_[i]; }

 private:
  std::vector<std::string> lines_;
  std::size_t pos_ = 0;
};

bool ParseInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

// The key section: a count k, then exactly k lines to the end of the file.
bool KeySectionAt(const LineReader& lines, std::size_t at) {
  long long k;
  return at < lines.Size() && ParseInt(lines.At(at), k) && k >= 0 &&
         static_cast<unsigned long long>(k) == lines.Size() - at - 1;
}

// How many player records stand between the reader's position and the key
// section. The count is taken when the key section follows it; otherwise the
// key section is looked for from the end of the file (five keys first). A
// file with no key section left (cut short) gives the count, capped by the
// records really there.
long long PlayersBeforeKeys(const LineReader& lines, long long counted) {
  const std::size_t start = lines.Position();
  const long long records = static_cast<long long>(lines.Remaining() / 3);
  const long long count = std::max(counted, 0LL);
  if (count <= records && KeySectionAt(lines, start + std::size_t(count) * 3)) return count;
  std::vector<int> keyCounts{kActionKeys};
  for (int k = 0; k <= kMaxBoundKeys; ++k)
    if (k != kActionKeys) keyCounts.push_back(k);
  for (int k : keyCounts) {
    if (lines.Size() < std::size_t(k) + 1) continue;
    const std::size_t at = lines.Size() - 1 - std::size_t(k);
    if (at >= start && (at - start) % 3 == 0 && KeySectionAt(lines, at)) return static_cast<long long>((at - start) / 3);
  }
  return std::min(count, records);
}

}  // namespace

LoadReport LoadConfig(const fs::path& file, SavedSettings& s) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::stringstream buffer;
  buffer << in.rdbuf();
  return LoadConfigText(buffer.str(), s);
}

LoadReport LoadConfigText(const std::string& fileText, SavedSettings& s) {
  LoadReport report;
  report.found = true;
  LineReader lines(fileText);

  // Each value keeps its default when its line is missing or does not parse.
  auto problem = [&](const std::string& what) {
    if (report.problem.empty())
      report.problem = what + " (line " + std::to_string(lines.Position()) + ")";
    return false;
  };
  auto flag = [&](bool& v) {
    std::string t;
    if (!lines.Next(t)) return problem("the file ends early");
    v = t != "false";  // anything but exactly "false" reads as true
    return true;
  };
  auto number = [&](auto& v, long long min, long long max, const char* what) {
    std::string t;
    if (!lines.Next(t)) return problem("the file ends early");
    long long n;
    if (!ParseInt(t, n)) return problem(std::string("not a number: ") + what);
    if (n < min || n > max) return problem(std::string("out of range: ") + what);
    v = static_cast<std::remove_reference_t<decltype(v)>>(n);
    return true;
  };
  auto text = [&](std::string& v) {
    std::string t;
    if (!lines.Next(t)) return problem("the file ends early");
    v = std::move(t);
    return true;
  };

  constexpr long long kIntMin = INT32_MIN, kIntMax = INT32_MAX;
  flag(s.FullScreen);
  flag(s.Antialias);
  flag(s.VSync);
  flag(s.ShowTips);
  flag(s.ShowStory);
  // Volumes outside 0..250 are held at the nearest end (9999 once needed
  // ~390 clicks of "-").
  for (auto [volume, what] : {std::pair{&s.MusicVolume, "music volume"}, std::pair{&s.EffectsVolume, "effects volume"}}) {
    long long v = *volume;
    if (!number(v, kIntMin, kIntMax, what)) continue;
    if (v < 0 || v > kMaxVolume) problem(std::string("out of range: ") + what);
    *volume = static_cast<int>(std::clamp<long long>(v, 0, kMaxVolume));
  }
  text(s.Country);
  text(s.PlayerName);
  for (auto& table : s.HighScores)
    for (auto& row : table) {
      text(row.Name);
      text(row.Score);
    }

  // The counts decide where the later lines lie: one that can't be read ends the load.
  long long playerCount = 0;
  if (!number(playerCount, kIntMin, kIntMax, "player count")) return report;
  long long current = 0;
  const bool currentRead = number(current, kIntMin, kIntMax, "current player");
  // The player list ends where the key section begins, whatever the count
  // says: a wrong count must not turn key lines into profiles.
  const long long n = PlayersBeforeKeys(lines, playerCount);
  if (n != std::max(playerCount, 0LL)) problem("the player count does not match the player lines");
  if (n > 0) {
    std::vector<PlayerProfile> players(static_cast<std::size_t>(n));
    for (auto& p : players) {
      text(p.Name);
      number(p.Level, kIntMin, kIntMax, "player level");
      number(p.Reserved, kIntMin, kIntMax, "player reserved value");
    }
    s.Players = std::move(players);
    s.PlayerCount = static_cast<int>(n);
  }
  if (currentRead) s.CurrentPlayer = static_cast<int>(current);
  const int maxCurrent = std::max(0, s.PlayerCount - 1);
  if (s.CurrentPlayer < 0 || s.CurrentPlayer > maxCurrent) {
    problem("current player out of range");
    s.CurrentPlayer = std::clamp(s.CurrentPlayer, 0, maxCurrent);
  }

  long long keyCount = 0;
  if (!number(keyCount, kIntMin, kIntMax, "key count")) return report;
  if (keyCount < kActionKeys || keyCount > kMaxBoundKeys) problem("key count out of range");
  const int keysInFile = static_cast<int>(std::clamp<long long>(keyCount, 0, kMaxBoundKeys));
  // Fewer than the five actions: the missing ones keep their default keys,
  // and the file is saved with all five.
  s.BoundKeyCount = std::max(keysInFile, kActionKeys);
  for (int i = 0; i < keysInFile; ++i) {
    // Key codes index 256-entry tables: anything outside keeps the default.
    int code = s.BoundKeys[i];
    if (number(code, 0, 255, "key code")) s.BoundKeys[i] = code;
  }
  report.complete = report.problem.empty();
  return report;
}

fs::path KeepDamagedCopy(const fs::path& file, std::string* error) {
  fs::path copy = file;
  copy += ".bad";
  std::error_code ec;
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    if (error) *error = "cannot copy " + file.string() + " to " + copy.string() + ": " + ec.message();
    return {};
  }
  const fs::path full = fs::absolute(copy, ec);
  return ec ? copy : full;
}

std::string DamagedSettingsNotice(const fs::path& copy) {
  std::string text = "Your settings file was damaged. What could be read has been kept; the rest is back to its defaults.";
  if (!copy.empty()) text += "\nA copy of the damaged file is in:\n" + copy.string();
  return text;
}

}  // namespace persist
