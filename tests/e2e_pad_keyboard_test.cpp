// A pad player alone, from an empty save folder through a finished game to
// the high-score table: the on-screen keyboard types the name and the
// country, the pad ticks the options and plays level 1, and the pad cannot
// bind a keyboard key by accident on the controls screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "support/loopback_http_server.h"
#include "support/run_game.h"
#include "support/screenshot.h"
#include "support/test_levels.h"

namespace fs = std::filesystem;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::RunGame;
using testing_support::ScreenStates;

namespace {

constexpr int kEnterName = 1, kLogo = 3, kMainMenu = 4, kOptions = 6, kHighScores = 7, kExitGame = 9, kPlaying = 11,
              kChooseDifficulty = 13, kStageComplete = 14, kYourScore = 20, kSendScore = 21, kControls = 25,
              kEndGame = 27, kYourCountry = 28, kShare = 29, kLevelMap = 32;

class Script {
 public:
  Script& At(int frame, const std::string& command) {
    text_ << frame << ' ' << command << '\n';
    return *this;
  }
  // Several presses of one button, two frames apart.
  Script& Presses(int frame, const std::string& button, int count) {
    for (int i = 0; i < count; ++i) At(frame + 2 * i, "pad " + button);
    return *this;
  }
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
};

testing_support::RunResult Play(const GameCopy& game, const Script& script, int frames) {
  const fs::path file = game.Dir() / "script.txt";
  std::ofstream(file, std::ios::binary) << script.Text();
  return RunGame({"--headless", "--log-states", "--seed", "1", "--dir", game.Dir().string(), "--frames",
                  std::to_string(frames), "--script", file.string()});
}

// Level 1 as the tour walks it (Left, Right, jump on A, repair on B),
// shifted to start from the level map's A pressed on frame start.
void WalkLevelOne(Script& s, int start) {
  const int shift = start - 420;
  struct Move {
    int frame;
    const char* command;
  };
  const Move moves[] = {
      {620, "paddown dpleft"},   {730, "padup dpleft"},   {740, "paddown b"},        {1030, "padup b"},
      {1040, "paddown dpleft"},  {1040, "paddown a"},     {1042, "padup a"},         {1080, "padup dpleft"},
      {1090, "paddown dpright"}, {1090, "paddown a"},     {1092, "padup a"},         {1130, "padup dpright"},
      {1140, "paddown dpleft"},  {1140, "paddown a"},     {1142, "padup a"},         {1206, "padup dpleft"},
      {1210, "paddown b"},       {1500, "padup b"},       {1510, "paddown dpright"}, {1565, "paddown a"},
      {1567, "padup a"},         {1711, "padup dpright"}, {1715, "paddown b"},       {2005, "padup b"},
  };
  for (const Move& m : moves) s.At(m.frame + shift, m.command);
}

}  // namespace

TEST(PadKeyboard, APadAloneFromAnEmptySaveFolderToTheHighScoreTable) {
  GameCopy game;  // no settings: the first start asks for a name
  testing_support::RemoveMonsters(game.Dir() / "data" / "level1.map");
  // Level 2 cannot be built, so finishing level 1 ends the game.
  fs::remove(game.Dir() / "data" / "level2.map");
  // A score server (nobody listens there), so the country is asked for.
  std::ofstream(game.Dir() / "score_server.ini")
      << "server=http://127.0.0.1:" << testing_support::LoopbackHttpServer::ClosedPort() << "\nkey=w\n";

  Script s;
  s.At(0, "padadd").At(100, "pad a");  // the logo skipped
  // The name: A on the empty edit brings the keyboard up on "A".
  s.At(160, "pad a")
      .At(170, "pad a")            // "A"
      .At(176, "pad dpdown")       // "K"
      .Presses(180, "dpright", 3)  // "N"
      .At(190, "pad a")
      .At(194, "pad a")            // "nn"
      .Presses(200, "dpdown", 2)   // "X", then the space bar
      .Presses(206, "dpright", 2)  // "Done"
      .At(214, "pad a");           // "Ann": on to the main menu
  // Options: no tips, no story (the boxes ticked by A), back.
  s.At(290, "pad dpdown").At(296, "pad a");  // "Options"
  s.Presses(360, "dpdown", 3)
      .At(370, "pad a")  // "Show tips in the game" off
      .At(376, "pad dpdown")
      .At(380, "pad a")  // "Show the story" off
      .At(386, "pad dpdown")
      .At(390, "pad a");  // "Back"
  // A new game on easy, straight to the level map and into level 1.
  s.At(460, "pad a").At(520, "pad a");
  const int levelStart = 580;
  s.At(levelStart, "pad a");
  WalkLevelOne(s, levelStart);
  const int done = levelStart + 1780;
  s.At(done, "pad a").At(done + 30, "pad a");    // the count skipped, next
  s.At(done + 100, "pad a");                     // level 2 from the map: none, the game ends
  const int score = done + 960;                  // the end picture has had its 9 s
  s.At(score, "pad a").At(score + 30, "pad a");  // the score counted, next
  // The country: the keyboard again, "No" and done.
  s.At(score + 100, "pad a")
      .At(score + 110, "pad dpdown")       // "K"
      .Presses(score + 114, "dpright", 3)  // "N"
      .At(score + 122, "pad a")
      .At(score + 126, "pad dpright")     // "O", typed small after a letter
      .At(score + 130, "pad a")           // "No"
      .Presses(score + 134, "dpdown", 2)  // "Y", then "Delete" under it
      .At(score + 140, "pad dpright")     // "Done"
      .At(score + 146, "pad a");
  // Not sent; a score of nothing enters no table, so the main menu: the pad
  // goes on to the table from there.
  s.At(score + 240, "pad b");
  s.Presses(score + 320, "dpdown", 3).At(score + 330, "pad a");
  // Quit by pad: B goes back, B again is the exit button, A says yes (which saves).
  s.At(score + 420, "pad b").At(score + 480, "pad b").At(score + 540, "pad a");
  const auto run = Play(game, s, score + 600);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(s.Text().find(" key "), std::string::npos);
  EXPECT_EQ(s.Text().find("click"), std::string::npos);
  EXPECT_EQ(s.Text().find("text"), std::string::npos);
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(
      states, {kLogo,          kEnterName, kMainMenu, kOptions, kMainMenu,  kChooseDifficulty, kLevelMap,  kPlaying,
               kStageComplete, kLevelMap,  kPlaying,  kEndGame, kYourScore, kYourCountry,      kSendScore, kMainMenu,
               kHighScores,    kMainMenu,  kExitGame, kShare}))
      << run.output;

  persist::SavedSettings saved;
  ASSERT_TRUE(persist::LoadConfig(game.Dir() / "Config.cfg", saved).found);
  ASSERT_EQ(saved.PlayerCount, 1);
  EXPECT_EQ(saved.Players[0].Name, "Ann");
  EXPECT_FALSE(saved.ShowTips);
  EXPECT_FALSE(saved.ShowStory);
  EXPECT_EQ(saved.Country, "No");
}

// On the controls screen A starts a key slot's wait; the d-pad then binds
// nothing (it used to bind the keyboard's arrows), B cancels the wait
// without leaving the screen, and the slot keeps its key.
TEST(PadKeyboard, APadBindsNoKeyboardKeyOnTheControlsScreen) {
  GameCopy game;
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", testing_support::QuickProfile(), &error)) << error;
  Script s;
  s.At(0, "padadd")
      .At(340, "pad dpdown")
      .At(346, "pad a")  // "Options"
      .Presses(400, "dpdown", 2)
      .At(406, "pad a")       // "Controls"
      .At(470, "pad a")       // "Walk left" waits
      .At(480, "pad dpdown")  // ignored
      .At(486, "pad x")
      .At(492, "pad b")  // cancels the wait only
      .At(540, "pad b")  // now B leaves: back to the options
      .At(600, "pad b")  // and to the main menu
      .At(660, "pad b")
      .At(720, "pad a");  // quit, saved
  const auto run = Play(game, s, 780);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {kMainMenu, kOptions, kControls, kOptions, kMainMenu, kExitGame})) << run.output;
  persist::SavedSettings saved;
  ASSERT_TRUE(persist::LoadConfig(game.Dir() / "Config.cfg", saved).found);
  const auto defaults = persist::DefaultBindings();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(saved.BoundKeys[i], defaults[i]) << "action " << i;
}

// A pad coming or going is named in a short note at the foot of the screen,
// gone again a few seconds later.
TEST(PadKeyboard, PadsComingAndGoingAreNoted) {
  GameCopy game;
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", testing_support::QuickProfile(), &error)) << error;
  const fs::path added = game.Dir() / "added.png", quiet = game.Dir() / "quiet.png",
                 removed = game.Dir() / "removed.png", later = game.Dir() / "later.png";
  Script s;
  s.At(340, "move 790 10")
      .At(350, "shot " + quiet.string())
      .At(360, "padadd")
      .At(380, "shot " + added.string())
      .At(560, "padremove")
      .At(580, "shot " + removed.string())
      .At(800, "shot " + later.string());
  const auto run = Play(game, s, 810);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const testing_support::Screenshot q(quiet), a(added), r(removed), l(later);
  ASSERT_TRUE(q.ok() && a.ok() && r.ok() && l.ok());
  // The note's plate: the foot of the screen, across the middle.
  auto differ = [](const testing_support::Screenshot& x, const testing_support::Screenshot& y) {
    int n = 0;
    for (int py = 550; py < 592; ++py)
      for (int px = 250; px < 550; ++px) n += x.At(px, py) != y.At(px, py);
    return n;
  };
  EXPECT_GT(differ(q, a), 2000);
  EXPECT_GT(differ(q, r), 2000);
  EXPECT_GT(differ(a, r), 200);               // another text
  EXPECT_LT(differ(q, l), differ(q, a) / 4);  // gone again (the water below moves a little)
}
