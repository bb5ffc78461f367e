/*
 * Writes settings files into a temporary folder, whole or damaged in a chosen way, loads them back
 * and checks which values survive. Most tests start from Sample, turn it into plain lines with
 * ConfigLines, change lines by index, encode them and hand the file to LoadConfig. The indexes
 * rest on a fixed layout: the player count at 69, the current player at 70, three lines for each
 * player from 71, then the key count and the keys. Tests of repair also save the result and load
 * it again, which must give a complete file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>

#include "persist/config_file.h"
#include "persist/encoded_text.h"
#include "support/run_game.h"

using namespace persist;
namespace fs = std::filesystem;

namespace {

// Takes plain lines and encodes them, so a damaged value still arrives as a well-formed code.
// Binary mode keeps the line ends as they are written on every platform.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const auto& l : lines) out << EncodeLine(l) << "\r\n";
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The volumes, the Antialias switch and the first four keys differ from the defaults, so a value
// that fell back to its default shows up in a check. The fifth key, 17, is the same in both and
// cannot tell them apart.
SavedSettings Sample() {
  SavedSettings s;
  s.FullScreen = true;
  s.Antialias = false;
  s.MusicVolume = 125;
  s.EffectsVolume = 0;
  s.Country = "NL%";
  s.PlayerName = "Bob";
  s.HighScores[1][3] = {"4", "Ann", "12345"};
  s.PlayerCount = 2;
  s.CurrentPlayer = 1;
  s.Players = {{"Ann", 7, 0}, {"Bob", 1, 0}};
  s.BoundKeyCount = 5;
  s.BoundKeys = {65, 68, 87, 16, 17};
  return s;
}

}  // namespace

TEST(ConfigFile, DefaultsAndTheirLineCount) {
  SavedSettings s;
  EXPECT_EQ(s.HighScores[2][0].Name, "Anonymous");
  EXPECT_EQ(s.HighScores[2][0].Score, "1000");
  EXPECT_EQ(s.HighScores[0][9].Score, "100");
  EXPECT_EQ(s.HighScores[0][9].Number, "10");
  // The list holds one entry even while PlayerCount is 0, so the number of players has to be read
  // from PlayerCount and not from the size of the list.
  EXPECT_EQ(s.Players.size(), 1u);
  EXPECT_EQ(ConfigLines(s).size(), 77u);  // 71 + no players + 1 + 5 keys
  // One player adds a record of three lines, from 77 to 80.
  s.PlayerCount = 1;
  EXPECT_EQ(ConfigLines(s).size(), 80u);
}

TEST(ConfigFile, RoundTripKeepsEveryValue) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  const SavedSettings saved = Sample();
  std::string error;
  ASSERT_TRUE(SaveConfig(file, saved, &error)) << error;
  const std::string text = ReadAll(file);
  // Looks for the first character that is neither in the code alphabet nor part of a line end;
  // npos means there is none, so no plain text reached the file.
  EXPECT_EQ(text.find_first_not_of(std::string(CodeAlphabet) + "\r\n"), std::string::npos);

  SavedSettings loaded;
  const LoadReport report = LoadConfig(file, loaded);
  EXPECT_TRUE(report.found);
  EXPECT_TRUE(report.complete) << report.problem;
  EXPECT_EQ(loaded.FullScreen, true);
  EXPECT_EQ(loaded.Antialias, false);
  EXPECT_EQ(loaded.MusicVolume, 125);
  EXPECT_EQ(loaded.EffectsVolume, 0);
  EXPECT_EQ(loaded.Country, "NL");  // trailing '%' does not survive the line form
  EXPECT_EQ(loaded.HighScores[1][3].Name, "Ann");
  EXPECT_EQ(loaded.HighScores[1][3].Score, "12345");
  EXPECT_EQ(loaded.HighScores[1][3].Number, "4");
  ASSERT_EQ(loaded.PlayerCount, 2);
  EXPECT_EQ(loaded.Players[0].Name, "Ann");
  EXPECT_EQ(loaded.Players[0].Level, 7);
  EXPECT_EQ(loaded.Players[1].Name, "Bob");
  EXPECT_EQ(loaded.CurrentPlayer, 1);
  EXPECT_EQ(loaded.BoundKeys[0], 65);
  EXPECT_EQ(loaded.BoundKeys[3], 16);
}

TEST(ConfigFile, MissingFileKeepsDefaults) {
  testing_support::TempDir dir;
  SavedSettings s;
  const LoadReport report = LoadConfig(dir.Path() / "Config.cfg", s);
  EXPECT_FALSE(report.found);
  EXPECT_TRUE(s.Antialias);
  EXPECT_EQ(s.MusicVolume, 250);
}

TEST(ConfigFile, OnlyExactlyFalseIsFalse) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  // The lines are, in order, FullScreen, Antialias, VSync and ShowTips. The comparison is exact in
  // case and spelling, so "False", "0" and even an empty line are read as true.
  WriteLines(file, {"False", "0", "false", ""});
  SavedSettings s;
  LoadConfig(file, s);
  EXPECT_TRUE(s.FullScreen);
  EXPECT_TRUE(s.Antialias);
  EXPECT_FALSE(s.VSync);
  EXPECT_TRUE(s.ShowTips);
}

TEST(ConfigFile, DamagedFilesKeepDefaultsForWhatCannotBeRead) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  auto full = ConfigLines(Sample());
  // With two players the records fill 71 to 76, which puts the key count at 77. The two asserts
  // below stop the test if the layout shifts, before the damages hit the wrong lines.
  const std::size_t playerCountLine = 69, currentLine = 70, keyCountLine = 77;
  ASSERT_EQ(full[playerCountLine], "2");
  ASSERT_EQ(full[keyCountLine], "5");

  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> damage;
    std::function<void(const SavedSettings&)> check;
  };
  // Each entry pairs one damage with what must be left. A current player out of range goes to the
  // nearest valid one: with two players 7 becomes 1 and -3 becomes 0. A key count of 40 is held to
  // the table's 21.
  const Case cases[] = {
      {"ends after the volumes", [](auto& l) { l.resize(7); },
       [](const SavedSettings& s) {
         EXPECT_EQ(s.MusicVolume, 125);
         EXPECT_EQ(s.HighScores[1][3].Name, "Anonymous");
         EXPECT_EQ(s.PlayerCount, 0);
         EXPECT_EQ(s.BoundKeys[0], 37);
       }},
      {"volume not a number", [](auto& l) { l[5] = "loud"; },
       [](const SavedSettings& s) {
         EXPECT_EQ(s.MusicVolume, 250);
         EXPECT_EQ(s.EffectsVolume, 0);  // later lines still read
         EXPECT_EQ(s.PlayerCount, 2);
       }},
      {"more players counted than present",
       [&](auto& l) {
         l[playerCountLine] = "1000000";
         // Leaves room for a single record after the current player, so the count must come from
         // the records found and not from the million claimed.
         l.resize(currentLine + 1 + 3);
       },
       [](const SavedSettings& s) {
         EXPECT_EQ(s.PlayerCount, 1);
         EXPECT_EQ(s.Players.size(), 1u);
         EXPECT_EQ(s.CurrentPlayer, 0);  // 1 was out of range
       }},
      {"current player out of range", [&](auto& l) { l[currentLine] = "7"; },
       [](const SavedSettings& s) { EXPECT_EQ(s.CurrentPlayer, 1); }},
      {"negative current player", [&](auto& l) { l[currentLine] = "-3"; },
       [](const SavedSettings& s) { EXPECT_EQ(s.CurrentPlayer, 0); }},
      {"key count above the table", [&](auto& l) { l[keyCountLine] = "40"; },
       [](const SavedSettings& s) {
         EXPECT_EQ(s.BoundKeyCount, 21);
         EXPECT_EQ(s.BoundKeys[0], 65);
       }},
      {"key code outside the key tables",
       [&](auto& l) {
         // Only the two bad codes fall back to their defaults, 37 and 39; the third key is still
         // read from the file.
         l[keyCountLine + 1] = "300";
         l[keyCountLine + 2] = "-1";
       },
       [](const SavedSettings& s) {
         EXPECT_EQ(s.BoundKeys[0], 37);
         EXPECT_EQ(s.BoundKeys[1], 39);
         EXPECT_EQ(s.BoundKeys[2], 87);
       }},
      // The records after a bad count are still read (it once lost every profile).
      {"player count not a number", [&](auto& l) { l[playerCountLine] = "many"; },
       [](const SavedSettings& s) {
         EXPECT_EQ(s.PlayerCount, 2);
         ASSERT_EQ(s.Players.size(), 2u);
         EXPECT_EQ(s.Players[1].Name, "Bob");
         EXPECT_EQ(s.CurrentPlayer, 1);
         EXPECT_EQ(s.BoundKeys[0], 65);
         EXPECT_EQ(s.HighScores[1][3].Name, "Ann");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that damages do not add up.
    auto lines = full;
    c.damage(lines);
    WriteLines(file, lines);
    SavedSettings s;
    const LoadReport report = LoadConfig(file, s);
    EXPECT_TRUE(report.found);
    EXPECT_FALSE(report.complete);
    EXPECT_FALSE(report.problem.empty());
    c.check(s);
  }
}

// Three profiles, each line of the file damaged in turn: every profile with no
// damaged line survives, in order, with its level; the current one stays
// current; a lost profile is named to the player.
TEST(ConfigFile, EachDamagedLineLosesAtMostItsOwnProfile) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  SavedSettings three = Sample();
  three.PlayerCount = 3;
  three.CurrentPlayer = 2;
  three.Players = {{"Ann", 7, 0}, {"Bob", 1, 0}, {"Cid", 12, 0}};
  std::vector<std::string> code;
  for (const auto& l : ConfigLines(three)) code.push_back(EncodeLine(l));
  ASSERT_EQ(code.size(), 86u);
  // Three records of three lines take 71 to 79, so the key count is at 80 and the five keys
  // follow, which makes the 86 lines checked above.
  const std::size_t firstRecord = 71, keySection = 80;

  struct Damage {
    const char* what;
    std::string line;
    bool seen;  // every line it hits is known to be damaged
  };
  const Damage damages[] = {
      {"bytes that are no code", "#! damaged", true},
      {"a code cut short", "Q7W2ME9", true},
      {"an empty line", "", false},
      {"the code of a word", EncodeLine("x?"), false},
  };
  for (const auto& d : damages)
    for (std::size_t at = 0; at < code.size(); ++at) {
      SCOPED_TRACE(std::string(d.what) + " on line " + std::to_string(at + 1));
      {
        // Written here directly and not through WriteLines, because the damage has to replace the
        // encoded line itself. The block closes the stream, so the file is complete before it is
        // loaded.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < code.size(); ++i) out << (i == at ? d.line : code[i]) << "\r\n";
      }
      SavedSettings s;
      const LoadReport report = LoadConfig(file, s);
      EXPECT_TRUE(report.found);
      if (d.seen) {
        EXPECT_FALSE(report.complete);
      }

      std::vector<std::string> expected;
      for (std::size_t p = 0; p < 3; ++p) {
        const std::size_t first = firstRecord + 3 * p;
        // Profile p owns the lines from 71 + 3p to 73 + 3p. Damage at index 75 falls into 74 to
        // 76, Bob's record, and leaves Ann and Cid expected.
        if (at < first || at >= first + 3) expected.push_back(three.Players[p].Name);
      }
      std::vector<std::string> names;
      for (int p = 0; p < s.PlayerCount; ++p) {
        const auto& player = s.Players[std::size_t(p)];
        if (player.Name == "Ann") {
          EXPECT_EQ(player.Level, 7);
        }
        if (player.Name == "Cid") {
          EXPECT_EQ(player.Level, 12);
        }
        // A damaged record may still come back under another name, as with the code of a word in
        // place of the name. Such entries are passed over, and the untouched profiles are compared
        // in order.
        if (std::find(expected.begin(), expected.end(), player.Name) != expected.end()) names.push_back(player.Name);
      }
      EXPECT_EQ(names, expected);
      EXPECT_LE(s.PlayerCount, 3);
      EXPECT_EQ(s.Players.size(), std::size_t(std::max(s.PlayerCount, 1)));
      const bool cidDamaged = at >= firstRecord + 6 && at < keySection;
      // Cid is the current player unless the line that says so, index 70, or one of Cid's own
      // lines was hit.
      if (at != 70 && !cidDamaged) {
        EXPECT_EQ(s.Players[std::size_t(s.CurrentPlayer)].Name, "Cid");
      }
      if (at < keySection) {
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(s.BoundKeys[k], three.BoundKeys[k]) << "key " << k;
      }
      // A record that could not be kept is named, by its name when it has one.
      if (d.seen && at == firstRecord + 4) {
        // Index 75 is the second line of Bob's record. The name on the line before is intact, so
        // the notice can quote it.
        ASSERT_FALSE(report.lost.empty());
        EXPECT_NE(DamagedSettingsNotice({}, report.lost).find("\"Bob\""), std::string::npos);
      }
      // What was kept saves as a whole file.
      std::string saved;
      for (const auto& l : ConfigLines(s)) saved += EncodeLine(l) + "\r\n";
      SavedSettings again;
      EXPECT_TRUE(LoadConfigText(saved, again).complete);
      EXPECT_EQ(ConfigLines(again), ConfigLines(s));
    }
}

// Each new damage gets a copy of its own; no copy is ever written over but
// the oldest numbered one, once all are taken.
TEST(ConfigFile, DamagedCopiesAreNumberedAndKept) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  std::vector<fs::path> copies;
  // One round more than there are copy names, so the last round has to reuse one.
  for (int n = 1; n <= kDamagedCopies + 1; ++n) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // copy is taken.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "damage " << n;
    std::string error;
    const fs::path copy = KeepDamagedCopy(file, &error);
    ASSERT_FALSE(copy.empty()) << error;
    copies.push_back(copy);
    // Seen again before a save could replace it: the same copy.
    EXPECT_EQ(KeepDamagedCopy(file, &error), copy);
  }
  EXPECT_EQ(copies[0].filename(), "Config.cfg.bad");
  EXPECT_EQ(copies[1].filename(), "Config.cfg.bad2");
  EXPECT_EQ(copies[4].filename(), "Config.cfg.bad5");
  // Read after all six rounds: the first copy, the one without a number, is not part of the reuse
  // and keeps the first damage.
  EXPECT_EQ(ReadAll(copies[0]), "damage 1");
  EXPECT_EQ(ReadAll(copies[2]), "damage 3");
  // The sixth took the place of the oldest numbered copy.
  EXPECT_EQ(copies[5], copies[1]);
  EXPECT_EQ(ReadAll(copies[5]), "damage 6");
}

// A file that is there but cannot be read is never taken for a missing one.
TEST(ConfigFile, AFolderInPlaceOfTheFileIsUnreadable) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  fs::create_directory(file);
  SavedSettings s;
  const LoadReport report = LoadConfig(file, s);
  // Unreadable is reported apart from found, so a caller can tell this from a first start without
  // a file and keep from saving over it.
  EXPECT_TRUE(report.unreadable);
  EXPECT_FALSE(report.found);
  EXPECT_NE(report.problem.find("folder"), std::string::npos) << report.problem;
  // A failed read must leave the settings as they were, here the defaults.
  EXPECT_EQ(ConfigLines(s), ConfigLines(SavedSettings{}));
  const std::string notice = UnreadableSettingsNotice(file, report.problem);
  EXPECT_NE(notice.find(file.string()), std::string::npos);
  EXPECT_NE(notice.find("will not save over"), std::string::npos);
}

TEST(ConfigFile, RepairsDamageAndSavesAWholeFile) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  const auto full = ConfigLines(Sample());
  const std::size_t playerCountLine = 69, keyCountLine = 77;
  // For a key count of k the first k keys come from the sample and the rest from the defaults: k =
  // 2 gives 65, 68, 38, 32, 17.
  const std::array<int, 5> defaults{37, 39, 38, 32, 17}, sample{65, 68, 87, 16, 17};

  struct Case {
    std::string what;
    std::function<void(std::vector<std::string>&)> damage;
    int music, effects, players;
    std::array<int, 5> keys;
  };
  std::vector<Case> cases;
  // A key count of 0..4 left the missing actions unbound for good.
  for (int k = 0; k < 5; ++k) {
    std::array<int, 5> keys = defaults;
    for (int i = 0; i < k; ++i) keys[std::size_t(i)] = sample[std::size_t(i)];
    // The lambda runs long after this loop has ended, so it takes k by value; the line index
    // outlives it and can be taken by reference.
    cases.push_back({"key count " + std::to_string(k),
                     [&, k](auto& l) {
                       l[keyCountLine] = std::to_string(k);
                       l.resize(keyCountLine + 1 + std::size_t(k));
                     },
                     125, 0, 2, keys});
  }
  // A huge (or too small) player count turned key lines into profiles.
  for (const char* count : {"1000000", "2147483647", "1", "0", "-4"})
    cases.push_back(
        {std::string("player count ") + count, [&, count](auto& l) { l[playerCountLine] = count; }, 125, 0, 2, sample});
  // Volumes outside 0 to 250 go to the nearer end and not back to the default: 9999 becomes 250
  // and -50 becomes 0. The next case tries the values just outside each end.
  cases.push_back({"volumes 9999 and -50",
                   [](auto& l) {
                     l[5] = "9999";
                     l[6] = "-50";
                   },
                   250, 0, 2, sample});
  cases.push_back({"volumes -1 and 251",
                   [](auto& l) {
                     l[5] = "-1";
                     l[6] = "251";
                   },
                   0, 250, 2, sample});
  // Cut inside the high scores: what was read stays, the rest is default.
  cases.push_back({"cut at line 40", [](auto& l) { l.resize(40); }, 125, 0, 0, defaults});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case as a first damage, so its copy is the first one.
    for (int n = 1; n <= kDamagedCopies; ++n) fs::remove(DamagedCopyName(file, n));
    auto lines = full;
    c.damage(lines);
    WriteLines(file, lines);
    // The exact bytes before any repair, to compare with the copy once the file itself has been
    // replaced.
    const std::string damaged = ReadAll(file);
    SavedSettings s;
    const LoadReport report = LoadConfig(file, s);
    EXPECT_FALSE(report.complete);
    EXPECT_EQ(s.MusicVolume, c.music);
    EXPECT_EQ(s.EffectsVolume, c.effects);
    EXPECT_EQ(s.PlayerCount, c.players);
    if (c.players == 2) {
      EXPECT_EQ(s.Players[1].Name, "Bob");
    }
    // The count is five again even when the file gave fewer, so the repaired file has a line for
    // each of the five actions.
    EXPECT_EQ(s.BoundKeyCount, 5);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(s.BoundKeys[i], c.keys[i]) << "key " << i;

    // The damaged file is kept beside the new one, which is whole.
    std::string error;
    // The copy has to be taken before SaveConfig, which puts the repaired settings in the place of
    // the damaged file.
    const fs::path copy = KeepDamagedCopy(file, &error);
    ASSERT_FALSE(copy.empty()) << error;
    EXPECT_EQ(copy.filename(), "Config.cfg.bad");
    EXPECT_TRUE(copy.is_absolute());
    EXPECT_NE(DamagedSettingsNotice(copy).find(copy.string()), std::string::npos);
    ASSERT_TRUE(SaveConfig(file, s, &error)) << error;
    EXPECT_EQ(ReadAll(copy), damaged);
    SavedSettings again;
    EXPECT_TRUE(LoadConfig(file, again).complete);
    EXPECT_EQ(ConfigLines(again), ConfigLines(s));
  }
}

TEST(ConfigFile, ValidFilesLoadAndSaveByteForByte) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  SavedSettings manyKeys = Sample();
  manyKeys.BoundKeyCount = 21;
  SavedSettings noPlayers;
  for (const SavedSettings& original : {Sample(), manyKeys, noPlayers}) {
    std::string error;
    ASSERT_TRUE(SaveConfig(file, original, &error)) << error;
    const std::string before = ReadAll(file);
    SavedSettings s;
    const LoadReport report = LoadConfig(file, s);
    EXPECT_TRUE(report.complete) << report.problem;
    ASSERT_TRUE(SaveConfig(file, s, &error)) << error;
    // This holds for the sample too, though its country "NL%" loads as "NL": both forms must
    // therefore encode to the same line.
    EXPECT_EQ(ReadAll(file), before);
  }
}

TEST(ConfigFile, FailedSaveLeavesThePreviousFile) {
  testing_support::TempDir dir;
  const fs::path file = dir.Path() / "Config.cfg";
  std::string error;
  ASSERT_TRUE(SaveConfig(file, Sample(), &error));
  const std::string before = ReadAll(file);
  // The new file cannot be created where a folder of its name stands.
  fs::create_directory(dir.Path() / "Config.cfg.new");
  // Default settings differ from the sample, so a save that touched the old file would show in the
  // comparison below.
  SavedSettings other;
  EXPECT_FALSE(SaveConfig(file, other, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadAll(file), before);
}
