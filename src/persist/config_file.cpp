#include "persist/config_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

#include "persist/code_page.h"
#include "persist/encoded_text.h"
#include "platform/core/text.h"
#include "platform/files/atomic_file.h"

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
  // Texts go to the file in its single-byte characters.
  lines.push_back(ToFileText(s.Country));
  lines.push_back(ToFileText(s.PlayerName));
  for (const auto& table : s.HighScores)
    for (const auto& row : table) {
      lines.push_back(ToFileText(row.Name));
      lines.push_back(row.Score);
    }
  number(s.PlayerCount);
  number(s.CurrentPlayer);
  for (int i = 0; i < s.PlayerCount && i < int(s.Players.size()); ++i) {
    lines.push_back(ToFileText(s.Players[i].Name));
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
  return plat::WriteFileAtomically(file, text, error);
}

namespace {

// A line the game wrote is whole code: alphabet characters, eight for every
// five bytes. Anything else was damaged after it was written.
bool WholeCode(std::string_view line) {
  if (line.size() % 8 != 0) return false;
  for (char c : line)
    if (CodeAlphabet.find(c) == std::string_view::npos) return false;
  return true;
}

class LineReader {
 public:
  explicit LineReader(const std::string& text) {
    for (const std::string& line : plat::SplitLines(text)) {
      lines_.push_back(DecodeLine(line));
      whole_.push_back(WholeCode(line));
    }
  }
  // False at the end of the file; whole says whether the line is undamaged.
  bool Next(std::string& out, bool* whole = nullptr) {
    if (pos_ >= lines_.size()) return false;
    if (whole) *whole = whole_[pos_];
    out = lines_[pos_++];
    return true;
  }
  std::size_t Remaining() const { return lines_.size() - pos_; }
  std::size_t Position() const { return pos_; }
  std::size_t Size() const { return lines_.size(); }
  const std::string& At(std::size_t i) const { return lines_[i]; }

 private:
  std::vector<std::string> lines_;
  std::vector<bool> whole_;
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
    if (at >= start && (at - start) % 3 == 0 && KeySectionAt(lines, at))
      return static_cast<long long>((at - start) / 3);
  }
  return std::min(count, records);
}

}  // namespace

LoadReport LoadConfig(const fs::path& file, SavedSettings& s) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return {};
  // There is something by that name: from here on it must never be taken
  // for "no file", or the next save would put a new file in its place.
  LoadReport unreadable;
  unreadable.unreadable = true;
  if (ec) {
    unreadable.problem = ec.message();
    return unreadable;
  }
  if (status.type() == fs::file_type::directory) {
    unreadable.problem = "it is a folder, not a file";
    return unreadable;
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    unreadable.problem = errno ? std::generic_category().message(errno) : "it cannot be opened";
    return unreadable;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    unreadable.problem = errno ? std::generic_category().message(errno) : "it cannot be read";
    return unreadable;
  }
  return LoadConfigText(buffer.str(), s);
}

LoadReport LoadConfigText(const std::string& fileText, SavedSettings& s) {
  LoadReport report;
  report.found = true;
  LineReader lines(fileText);

  // Each value keeps its default when its line is missing, damaged or does not parse.
  auto problem = [&](const std::string& what) {
    if (report.problem.empty()) report.problem = what + " (line " + std::to_string(lines.Position()) + ")";
    return false;
  };
  auto lost = [&](const std::string& what) {
    if (std::find(report.lost.begin(), report.lost.end(), what) == report.lost.end()) report.lost.push_back(what);
  };
  // The next line, or false (the problem noted) when it is missing or damaged.
  auto line = [&](std::string& t) {
    bool whole = true;
    if (!lines.Next(t, &whole)) return problem("the file ends early");
    if (!whole) return problem("a damaged line");
    return true;
  };
  auto flag = [&](bool& v) {
    std::string t;
    if (!line(t)) return false;
    v = t != "false";  // anything but exactly "false" reads as true
    return true;
  };
  auto number = [&](auto& v, long long min, long long max, const char* what) {
    std::string t;
    if (!line(t)) return false;
    long long n;
    if (!ParseInt(t, n)) return problem(std::string("not a number: ") + what);
    if (n < min || n > max) return problem(std::string("out of range: ") + what);
    v = static_cast<std::remove_reference_t<decltype(v)>>(n);
    return true;
  };
  auto text = [&](std::string& v) {
    std::string t;
    if (!line(t)) return false;
    v = FromFileText(t);
    return true;
  };

  constexpr long long kIntMin = INT32_MIN, kIntMax = INT32_MAX;
  bool settings = flag(s.FullScreen);
  settings &= flag(s.Antialias);
  settings &= flag(s.VSync);
  settings &= flag(s.ShowTips);
  settings &= flag(s.ShowStory);
  // Volumes outside 0..250 are held at the nearest end (9999 once needed
  // ~390 clicks of "-").
  for (auto [volume, what] :
       {std::pair{&s.MusicVolume, "music volume"}, std::pair{&s.EffectsVolume, "effects volume"}}) {
    long long v = *volume;
    if (!number(v, kIntMin, kIntMax, what)) {
      settings = false;
      continue;
    }
    if (v < 0 || v > kMaxVolume) problem(std::string("out of range: ") + what);
    *volume = static_cast<int>(std::clamp<long long>(v, 0, kMaxVolume));
  }
  settings &= text(s.Country);
  settings &= text(s.PlayerName);
  if (!settings) lost("some settings");
  bool scores = true;
  for (auto& table : s.HighScores)
    for (auto& row : table) {
      scores &= text(row.Name);
      scores &= text(row.Score);
    }
  if (!scores) lost("some high-score entries");

  // The player count says where the key section starts; when it cannot be
  // read the key section found from the end of the file says it instead, so
  // the profiles after a damaged count are still read.
  if (lines.Remaining() == 0) {
    problem("the file ends early");
    report.complete = false;
    return report;
  }
  long long playerCount = -1;
  const bool countRead = number(playerCount, kIntMin, kIntMax, "player count");
  long long current = 0;
  const bool currentRead = number(current, kIntMin, kIntMax, "current player");
  // The player list ends where the key section begins, whatever the count
  // says: a wrong count must not turn key lines into profiles.
  const long long n = PlayersBeforeKeys(lines, countRead ? playerCount : -1);
  if (countRead && n != std::max(playerCount, 0LL)) problem("the player count does not match the player lines");
  if (n > 0) {
    // Only whole records are kept; the current player follows its record.
    std::vector<PlayerProfile> players;
    int newCurrent = -1;
    for (long long i = 0; i < n; ++i) {
      PlayerProfile p;
      const std::size_t nameLine = lines.Position();
      const bool nameRead = text(p.Name);
      const bool levelRead = number(p.Level, kIntMin, kIntMax, "player level");
      const bool reservedRead = number(p.Reserved, kIntMin, kIntMax, "player reserved value");
      if (nameRead && levelRead && reservedRead) {
        if (currentRead && i == current) newCurrent = static_cast<int>(players.size());
        players.push_back(std::move(p));
      } else if (nameRead && !p.Name.empty()) {
        lost("the profile \"" + p.Name + "\"");
      } else {
        lost("the profile on line " + std::to_string(nameLine + 1));
      }
    }
    if (!players.empty()) {
      s.PlayerCount = static_cast<int>(players.size());
      s.Players = std::move(players);
    }
    if (newCurrent >= 0) current = newCurrent;
    else if (currentRead && current >= 0 && current < n) current = 0;  // its record was lost
  }
  if (currentRead) s.CurrentPlayer = static_cast<int>(std::clamp<long long>(current, INT32_MIN, INT32_MAX));
  const int maxCurrent = std::max(0, s.PlayerCount - 1);
  if (s.CurrentPlayer < 0 || s.CurrentPlayer > maxCurrent) {
    problem("current player out of range");
    s.CurrentPlayer = std::clamp(s.CurrentPlayer, 0, maxCurrent);
  }

  // The key count, or when it cannot be read, the key lines left in the file.
  long long keyCount = 0;
  const std::size_t keyCountLine = lines.Position();
  if (!number(keyCount, kIntMin, kIntMax, "key count")) {
    if (keyCountLine >= lines.Size()) {
      lost("the key bindings");
      return report;
    }
    keyCount = static_cast<long long>(lines.Remaining());
  } else if (keyCount < kActionKeys || keyCount > kMaxBoundKeys) {
    problem("key count out of range");
  }
  const int keysInFile = static_cast<int>(std::clamp<long long>(keyCount, 0, kMaxBoundKeys));
  // Fewer than the five actions: the missing ones keep their default keys,
  // and the file is saved with all five.
  s.BoundKeyCount = std::max(keysInFile, kActionKeys);
  bool keys = true;
  for (int i = 0; i < keysInFile; ++i) {
    // Key codes index 256-entry tables: anything outside keeps the default.
    int code = s.BoundKeys[i];
    if (number(code, 0, 255, "key code")) s.BoundKeys[i] = code;
    else keys = false;
  }
  if (!keys) lost("some key bindings");
  report.complete = report.problem.empty();
  return report;
}

namespace {

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  return std::equal(std::istreambuf_iterator<char>(fa), {}, std::istreambuf_iterator<char>(fb), {});
}

}  // namespace

fs::path DamagedCopyName(const fs::path& file, int n) {
  fs::path copy = file;
  copy += n <= 1 ? std::string(".bad") : ".bad" + std::to_string(n);
  return copy;
}

fs::path KeepDamagedCopy(const fs::path& file, std::string* error) {
  std::error_code ec;
  auto absolute = [&](const fs::path& p) {
    const fs::path full = fs::absolute(p, ec);
    return ec ? p : full;
  };
  // The same damage seen again (a save that keeps failing) needs no new copy.
  fs::path target;
  for (int n = 1; n <= kDamagedCopies; ++n) {
    const fs::path copy = DamagedCopyName(file, n);
    if (!fs::exists(copy, ec)) {
      if (target.empty()) target = copy;
      continue;
    }
    if (SameBytes(file, copy)) return absolute(copy);
  }
  // All taken: the oldest numbered copy makes room. The first copy stays for
  // good, it holds the most of what was lost.
  if (target.empty()) {
    fs::file_time_type oldest = fs::file_time_type::max();
    for (int n = 2; n <= kDamagedCopies; ++n) {
      const fs::path copy = DamagedCopyName(file, n);
      const fs::file_time_type t = fs::last_write_time(copy, ec);
      if (!ec && t < oldest) {
        oldest = t;
        target = copy;
      }
    }
    if (target.empty()) target = DamagedCopyName(file, kDamagedCopies);
    fs::remove(target, ec);
  }
  fs::copy_file(file, target, fs::copy_options::none, ec);
  if (ec) {
    if (error) *error = "cannot copy " + file.string() + " to " + target.string() + ": " + ec.message();
    return {};
  }
  return absolute(target);
}

std::string DamagedSettingsNotice(const fs::path& copy, const std::vector<std::string>& lost) {
  std::string text =
      "Your settings file was damaged. What could be read has been kept; the rest is back to its defaults.";
  if (!lost.empty()) {
    text += "\nLost: ";
    for (std::size_t i = 0; i < lost.size(); ++i) text += (i ? ", " : "") + lost[i];
    text += ".";
  }
  if (!copy.empty()) text += "\nA copy of the damaged file is in:\n" + copy.string();
  return text;
}

std::string UnreadableSettingsNotice(const fs::path& file, const std::string& why) {
  return "Your settings file cannot be read:\n" + file.string() + "\n(" + why +
         ")\n\nThe game starts with the default settings and will not save over that file, so nothing of this "
         "game is saved. Make the file readable again and restart the game to get your profiles back.";
}

}  // namespace persist
