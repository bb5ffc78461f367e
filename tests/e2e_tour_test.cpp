// A tour of every screen and of the four level looks, each leg a scripted run
// with a fixed seed. The whole state log of each leg is pinned, so a change in
// how the screens are put together that changes where the game goes shows here.
//
// With DRAINFALL_TOUR_SHOTS=DIR set, each leg also writes a screenshot at
// every stop and its full log (states and sounds) into DIR, for comparing two
// builds picture by picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/map_file.h"
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_state.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using testing_support::Down;
using testing_support::GameCopy;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::Up;

namespace {

namespace vk = plat::vk;
using S = ScreenState;
// The default bindings of the two actions the walk uses.
constexpr int kJump = vk::Up, kRepair = vk::Control;

struct Leg {
  const char* name;
  std::function<void(const GameCopy&)> prepare;
  std::vector<std::pair<int, std::string>> script;  // frame, command ("shot NAME" names a stop)
  int frames;
  std::vector<ScreenState> states;  // every state the log shows, in order
  bool closes;                      // the run ends by closing the game
};

void SaveProfile(const GameCopy& game, bool story, bool tips) {
  persist::SavedSettings s = testing_support::QuickProfile();
  s.ShowStory = story;
  s.ShowTips = tips;
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;
}

// Level 1 without its monsters, so the scripted walk meets nothing that moves.
void RemoveMonsters(const fs::path& file) {
  game::MapLoadResult loaded = game::LoadMap(file);
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  std::erase_if(loaded.map->Monsters, [](const game::MonsterInfo& e) { return e.Kind != game::kStartKind; });
  const std::vector<std::uint8_t> bytes = game::SaveMap(*loaded.map);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Another level's map played as level 1: its look without playing up to it.
std::function<void(const GameCopy&)> LevelAsFirst(int level) {
  return [level](const GameCopy& game) {
    SaveProfile(game, false, false);
    const fs::path data = game.Dir() / "data";
    fs::copy_file(data / ("level" + std::to_string(level) + ".map"), data / "level1.map",
                  fs::copy_options::overwrite_existing);
  };
}

// Logo to main menu (or the name screen) takes about 340 frames of 16 ms; a
// menu transition out and in about 45.
const Leg kLegs[] = {
    {"menus",
     [](const GameCopy&) {},
     {{120, "shot logo"},
      {338, "shot entername"},
      {340, "text Tourist"},
      {345, Key(vk::Return)},
      {400, "shot mainmenu"},
      {405, "clickon b_mainmenu_help"},
      {455, "clickon b_help_next"},
      {460, "shot help"},
      {465, Key(vk::Escape)},
      {515, "clickon b_mainmenu_options"},
      {565, "shot options"},
      {570, "clickon b_options_sound"},
      {620, "shot sound"},
      {625, Key(vk::Escape)},
      {675, "clickon b_options_graphics"},
      {725, "shot graphics"},
      {730, Key(vk::Escape)},
      {780, "clickon b_options_controls"},
      {830, "shot controls"},
      {835, Key(vk::Escape)},
      {885, Key(vk::Escape)},
      {935, "clickon b_mainmenu_highscore"},
      {985, "clickon b_highscore_medium"},
      {990, "shot highscores"},
      {995, "clickon b_highscore_clear"},
      {1045, "shot clearscores"},
      {1050, Key(vk::Escape)},
      {1100, Key(vk::Escape)},
      {1150, "clickon b_mainmenu_presshere"},
      {1200, "shot changeplayer"},
      {1205, "clickon b_change_create"},
      {1255, "text Second"},
      {1256, "shot createplayer"},
      {1260, Key(vk::Return)},
      {1310, "clickon b_change_delete"},
      {1360, "shot deleteplayer"},
      {1365, Key(vk::Escape)},
      {1415, Key(vk::Escape)},
      {1465, Key(vk::Escape)},
      {1515, "shot exitgame"},
      {1520, Key(vk::Escape)},
      {1570, "close"},
      {1620, Key(vk::Return)},
      {1700, "shot share"},
      {2100, Key(vk::Return)}},
     2200,
     {S::Logo,         S::EnterName,       S::MainMenu,
      S::Help,         S::MainMenu,        S::Options,
      S::SoundOptions, S::Options,         S::GraphicsOptions,
      S::Options,      S::ControlsOptions, S::Options,
      S::MainMenu,     S::HighScores,      S::ClearScores,
      S::HighScores,   S::MainMenu,        S::ChangePlayer,
      S::CreatePlayer, S::ChangePlayer,    S::DeletePlayer,
      S::ChangePlayer, S::MainMenu,        S::ExitGame,
      S::MainMenu,     S::ExitGame,        S::Share},
     true},
    {"level1",
     [](const GameCopy& game) {
       SaveProfile(game, true, true);
       // A score server (nobody listens there), so the game asks whether to send.
       std::ofstream(game.Dir() / "score_server.ini") << "server=http://127.0.0.1:9\nkey=w\n";
     },
     {{340, "clickon b_mainmenu_startgame"},
      {390, "shot choosedifficulty"},
      {395, "clickon b_choosedif_hard"},
      {445, "shot prehistory"},
      {450, Key(vk::Return)},
      {500, "shot levelmap"},
      {505, Key(vk::Return)},
      {600, "shot startlevel"},
      {740, Down(vk::Left)},
      {850, Up(vk::Left)},
      {880, "shot howtoplay"},
      {885, Key(vk::Return)},
      {930, Key('P')},
      {960, "shot pause"},
      {965, Key('P')},
      {1000, Key(vk::Escape)},
      {1040, "shot exittomenu"},
      {1045, Key(vk::Escape)},
      {1090, Down(vk::Right)},
      {1390, "shot lostlife"},
      {1850, Up(vk::Right)},
      {1900, "shot gameover"},
      {2150, "shot yourscore"},
      {2160, Key(vk::Return)},
      {2230, "text Norway"},
      {2232, "shot yourcountry"},
      {2240, Key(vk::Return)},
      {2300, "shot sendscore"},
      {2305, Key(vk::Escape)},
      {2360, "shot afterscore"}},
     2400,
     {S::Logo,       S::MainMenu,  S::ChooseDifficulty, S::Story,     S::LevelMap, S::Playing,
      S::StartLevel, S::Playing,   S::HowToPlay,        S::Playing,   S::Pause,    S::Playing,
      S::ExitToMenu, S::Playing,   S::LostLife,         S::Playing,   S::LostLife, S::Playing,
      S::GameOver,   S::YourScore, S::YourCountry,      S::SendScore, S::MainMenu},
     false},
    {"level2",
     [](const GameCopy& game) {
       SaveProfile(game, false, false);
       RemoveMonsters(game.Dir() / "data" / "level1.map");
     },
     {{340, "clickon b_mainmenu_startgame"},
      {380, "clickon b_choosedif_easy"},
      {420, Key(vk::Return)},
      // Level 1 walked to each pipe and repaired.
      {620, Down(vk::Left)},
      {730, Up(vk::Left)},
      {740, Down(kRepair)},
      {1030, Up(kRepair)},
      {1040, Down(vk::Left)},
      {1040, Down(kJump)},
      {1042, Up(kJump)},
      {1080, Up(vk::Left)},
      {1090, Down(vk::Right)},
      {1090, Down(kJump)},
      {1092, Up(kJump)},
      {1130, Up(vk::Right)},
      {1140, Down(vk::Left)},
      {1140, Down(kJump)},
      {1142, Up(kJump)},
      {1206, Up(vk::Left)},
      {1210, Down(kRepair)},
      {1500, Up(kRepair)},
      {1510, Down(vk::Right)},
      {1565, Down(kJump)},
      {1567, Up(kJump)},
      {1711, Up(vk::Right)},
      {1715, Down(kRepair)},
      {2005, Up(kRepair)},
      {2150, "shot stagecomplete"},
      {2200, Key(vk::Return)},
      {2260, "shot levelmap"},
      {2300, Key(vk::Return)},
      {2550, "shot level"},
      {2600, Key(vk::Escape)},
      {2640, Key(vk::Return)}},
     2700,
     {S::Logo, S::MainMenu, S::ChooseDifficulty, S::LevelMap, S::Playing, S::StartLevel, S::Playing, S::StageComplete,
      S::LevelMap, S::Playing, S::StartLevel, S::Playing, S::ExitToMenu, S::YourScore},
     false},
    {"level3",
     LevelAsFirst(3),
     {{340, "clickon b_mainmenu_startgame"},
      {380, "clickon b_choosedif_easy"},
      {420, Key(vk::Return)},
      {700, "shot level"}},
     720,
     {S::Logo, S::MainMenu, S::ChooseDifficulty, S::LevelMap, S::Playing, S::StartLevel, S::Playing},
     false},
    {"level4",
     LevelAsFirst(4),
     {{340, "clickon b_mainmenu_startgame"},
      {380, "clickon b_choosedif_easy"},
      {420, Key(vk::Return)},
      {700, "shot level"}},
     720,
     {S::Logo, S::MainMenu, S::ChooseDifficulty, S::LevelMap, S::Playing, S::StartLevel, S::Playing},
     false},
    {"endgame",
     [](const GameCopy& game) {
       // Without a playable map the game ends as if the last level were done.
       SaveProfile(game, false, false);
       fs::remove(game.Dir() / "data" / "level1.map");
     },
     {{340, "clickon b_mainmenu_startgame"},
      {380, "clickon b_choosedif_easy"},
      {420, Key(vk::Return)},
      {800, "shot celebration"},
      {1100, "shot endgame"},
      {1350, "shot yourscore"}},
     1400,
     {S::Logo, S::MainMenu, S::ChooseDifficulty, S::LevelMap, S::Playing, S::StartLevel, S::Playing, S::EndGame,
      S::YourScore},
     false},
};

void PrintTo(const Leg& leg, std::ostream* out) { *out << leg.name; }

class Tour : public testing::TestWithParam<Leg> {};

TEST_P(Tour, VisitsItsScreensInOrder) {
  const Leg& leg = GetParam();
  GameCopy game;
  leg.prepare(game);
  const char* shots = std::getenv("DRAINFALL_TOUR_SHOTS");
  std::ostringstream script;
  for (const auto& [frame, command] : leg.script) {
    if (command.rfind("shot ", 0) == 0) {
      if (shots)
        script << frame << " shot "
               << (fs::path(shots) / (std::string(leg.name) + "-" + command.substr(5) + ".png")).string() << '\n';
      continue;
    }
    script << frame << ' ' << command << '\n';
  }
  const fs::path file = game.Dir() / "tour.txt";
  std::ofstream(file, std::ios::binary) << script.str();
  const auto run = RunGame({"--headless", "--log-states", "--log-sounds", "--seed", "1", "--dir", game.Dir().string(),
                            "--frames", std::to_string(leg.frames), "--script", file.string()});
  if (shots) std::ofstream(fs::path(shots) / (std::string(leg.name) + ".log"), std::ios::binary) << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // Compared by name ("state 4 MainMenu"): a failure reads as the screens the run went through.
  std::string states, expected;
  bool closed = false;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("state ", 0) == 0) states += line.substr(line.find(' ', 6) + 1) + ' ';
    if (line == "closed") closed = true;
  }
  for (ScreenState s : leg.states) expected += std::string(ScreenStateName(s)) + ' ';
  EXPECT_EQ(states, expected) << run.output;
  EXPECT_EQ(closed, leg.closes) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Legs, Tour, testing::ValuesIn(kLegs),
                         [](const testing::TestParamInfo<Leg>& info) { return std::string(info.param.name); });

}  // namespace
