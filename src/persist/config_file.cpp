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
  flag(s.ShowPrehistory);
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
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::string text;
  for (const auto& line : ConfigLines(s)) text += EncodeLine(line) + "\r\n";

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

 private:
  std::vector<std::string> lines_;
  std::size_t pos_ = 0;
};

bool ParseInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

LoadReport LoadConfig(const fs::path& file, SavedSettings& s) {
  LoadReport report;
  std::ifstream in(file, std::ios::binary);
  if (!in) return report;
  std::stringstream buffer;
  buffer << in.rdbuf();
  report.found = true;
  LineReader lines(buffer.str());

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
  flag(s.ShowPrehistory);
  number(s.MusicVolume, kIntMin, kIntMax, "music volume");
  number(s.EffectsVolume, kIntMin, kIntMax, "effects volume");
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
  if (playerCount > 0) {
    // Never trust the count beyond the lines that are really there.
    const long long available = static_cast<long long>(lines.Remaining() / 3);
    if (playerCount > available) problem("fewer players than counted");
    const long long n = std::min(playerCount, available);
    std::vector<TGamePlayer> players(static_cast<std::size_t>(n));
    for (auto& p : players) {
      text(p.Name);
      number(p.Level, kIntMin, kIntMax, "player level");
      number(p.Reserved, kIntMin, kIntMax, "player reserved value");
    }
    if (n > 0) {
      s.Players = std::move(players);
      s.PlayerCount = static_cast<int>(n);
    }
  } else if (playerCount < 0) {
    problem("negative player count");
  }
  if (currentRead) s.CurrentPlayer = static_cast<int>(current);
  const int maxCurrent = std::max(0, s.PlayerCount - 1);
  if (s.CurrentPlayer < 0 || s.CurrentPlayer > maxCurrent) {
    problem("current player out of range");
    s.CurrentPlayer = std::clamp(s.CurrentPlayer, 0, maxCurrent);
  }

  long long keyCount = 0;
  if (!number(keyCount, kIntMin, kIntMax, "key count")) return report;
  if (keyCount < 0 || keyCount > kMaxBoundKeys) problem("key count out of range");
  s.BoundKeyCount = static_cast<int>(std::clamp<long long>(keyCount, 0, kMaxBoundKeys));
  for (int i = 0; i < s.BoundKeyCount; ++i) {
    // Key codes index 256-entry tables: anything outside keeps the default.
    int code = s.BoundKeys[i];
    if (number(code, 0, 255, "key code")) s.BoundKeys[i] = code;
  }
  report.complete = report.problem.empty();
  return report;
}

}  // namespace persist
