// The menus as a new player meets them, driven by scripted keys and clicks on
// the real program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "support/run_game.h"

namespace fs = std::filesystem;
using testing_support::Down;
using testing_support::GameCopy;
using testing_support::InOrder;
using testing_support::Key;
using testing_support::RunGame;
using testing_support::ScreenStates;
using testing_support::Up;

namespace {

namespace vk = plat::vk;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The states the run passed through, in order, without repeats.

testing_support::RunResult Play(const GameCopy& game, const std::string& script, int frames) {
  const fs::path file = game.Dir() / "script.txt";
  WriteFile(file, script);
  return RunGame({"--headless", "--log-states", "--dir", game.Dir().string(), "--frames", std::to_string(frames),
                  "--script", file.string()});
}

// Frames of 16 ms: the logo takes about five seconds in and out.
constexpr int kAfterLogo = 340;

}  // namespace

TEST(Menus, FirstStartNameSettingsExitAndRestart) {
  GameCopy game;
  const std::string script =
      std::to_string(kAfterLogo) + " text  Sam \n" +                   // a name with spaces around it
      std::to_string(kAfterLogo + 5) + " " + Key(vk::Return) + "\n" +  // Enter creates the profile
      std::to_string(kAfterLogo + 60) + " clickon b_mainmenu_options\n" + std::to_string(kAfterLogo + 100) +
      " clickon b_options_sound\n" + std::to_string(kAfterLogo + 140) + " clickon b_sound_musicmin\n" +
      std::to_string(kAfterLogo + 142) + " clickon b_sound_musicmin\n" + std::to_string(kAfterLogo + 150) + " " +
      Key(vk::Escape) + "\n" +                                           // back to options
      std::to_string(kAfterLogo + 190) + " " + Key(vk::Escape) + "\n" +  // back to the main menu (saves)
      std::to_string(kAfterLogo + 230) + " close\n" +                    // the close box asks first
      std::to_string(kAfterLogo + 270) + " " + Key(vk::Return) + "\n" +  // yes: the share screen
      std::to_string(kAfterLogo + 290) + " " + Key(vk::Return) + "\n" +  // too early: the count-down runs
      std::to_string(kAfterLogo + 720) + " " + Key(vk::Return) + "\n";   // after it: the game closes
  const auto run = Play(game, script, kAfterLogo + 800);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {3, 1, 4, 6, 23, 6, 4, 9, 29})) << run.output;
  EXPECT_EQ(states.back(), 29);
  EXPECT_NE(run.output.find("closed"), std::string::npos);

  persist::SavedSettings saved;
  const auto report = persist::LoadConfig(game.Dir() / "Config.cfg", saved);
  ASSERT_TRUE(report.found);
  EXPECT_TRUE(report.complete) << report.problem;
  ASSERT_EQ(saved.PlayerCount, 1);
  EXPECT_EQ(saved.Players[0].Name, "Sam");  // trimmed
  EXPECT_EQ(saved.MusicVolume, 200);
  EXPECT_EQ(saved.EffectsVolume, 250);

  // Second start: the profile is known, so the logo leads to the main menu.
  const fs::path shot = game.Dir() / "menu.png";
  const auto again = Play(game, std::to_string(kAfterLogo + 60) + " shot " + shot.string() + "\n", kAfterLogo + 61);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const auto states2 = ScreenStates(again.output);
  EXPECT_TRUE(InOrder(states2, {3, 4})) << again.output;
  EXPECT_FALSE(InOrder(states2, {1}));
  EXPECT_TRUE(fs::exists(shot));
}

TEST(Menus, MenuButtonsLeadWhereTheySay) {
  GameCopy game;
  // A saved profile skips the name screen.
  persist::SavedSettings s;
  s.PlayerCount = 1;
  s.Players = {{"Ann", 3, 0}};
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error)) << error;

  struct Step {
    const char* click;
    int state;
  };
  const Step steps[] = {
      {"b_mainmenu_help", 5},      {"b_help_next", 5},           {"b_help_back", 4},
      {"b_mainmenu_highscore", 7}, {"b_highscore_clear", 8},     {"b_clear_no", 7},
      {"b_highscore_back", 4},     {"b_mainmenu_presshere", 18}, {"b_change_create", 17},
      {"b_create_cancel", 18},     {"b_change_back", 4},         {"b_mainmenu_options", 6},
      {"b_options_graphics", 24},  {"b_graphics_back", 6},       {"b_options_controls", 25},
      {"b_controls_back", 6},      {"b_options_back", 4},        {"b_mainmenu_startgame", 13},
      {"b_choosedif_back", 4},     {"b_mainmenu_exit", 9},       {"b_exit_no", 4},
  };
  std::string script;
  int frame = kAfterLogo;
  std::vector<int> expected{4};
  for (const auto& step : steps) {
    script += std::to_string(frame) + " clickon " + step.click + "\n";
    if (expected.back() != step.state) expected.push_back(step.state);
    frame += 40;  // a 0.35 s transition out and in
  }
  const auto run = Play(game, script, frame + 10);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, expected)) << run.output;
  EXPECT_EQ(states.back(), 4);
}

TEST(Menus, EscapeActsOnReleaseAndWindowCloseAsksFirst) {
  GameCopy game;
  persist::SavedSettings s;
  s.PlayerCount = 1;
  s.Players = {{"Ann", 1, 0}};
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error));
  const std::string script = std::to_string(kAfterLogo) + " clickon b_mainmenu_options\n" +
                             std::to_string(kAfterLogo + 40) + " " + Down(vk::Escape) + "\n" +  // held: nothing yet
                             std::to_string(kAfterLogo + 80) + " " + Up(vk::Escape) + "\n" +    // released: back
                             std::to_string(kAfterLogo + 120) + " clickon b_mainmenu_options\n" +
                             std::to_string(kAfterLogo + 160) + " close\n" +                   // exit question
                             std::to_string(kAfterLogo + 200) + " " + Key(vk::Escape) + "\n";  // no: main menu
  const auto run = Play(game, script, kAfterLogo + 240);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto states = ScreenStates(run.output);
  EXPECT_TRUE(InOrder(states, {4, 6, 4, 6, 9, 4})) << run.output;
}

TEST(Menus, WithoutAShareScreenTheGameClosesAtOnce) {
  GameCopy game;
  fs::remove(game.Dir() / "wdata" / "config.ini");
  persist::SavedSettings s;
  s.PlayerCount = 1;
  s.Players = {{"Ann", 1, 0}};
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error));
  const std::string script = std::to_string(kAfterLogo) + " clickon b_mainmenu_exit\n" +
                             std::to_string(kAfterLogo + 40) + " clickon b_exit_yes\n";
  // Far more frames than needed: the run must end by itself.
  const auto run = Play(game, script, kAfterLogo + 2000);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(InOrder(ScreenStates(run.output), {4, 9})) << run.output;
  EXPECT_NE(run.output.find("closed"), std::string::npos);  // closed by itself, not by the frame count
}

TEST(Menus, ControlsScreenCapturesOnlyFreeKeys) {
  GameCopy game;
  persist::SavedSettings s;
  s.PlayerCount = 1;
  s.Players = {{"Ann", 1, 0}};
  std::string error;
  ASSERT_TRUE(persist::SaveConfig(game.Dir() / "Config.cfg", s, &error));
  // Each step waits the given frames after the one before.
  const std::pair<int, std::string> steps[] = {
      {0, "clickon b_mainmenu_options"},
      {40, "clickon b_options_controls"},
      {40, "clickon spec1"},              // walk left waits for a key
      {5, Key(vk::Right)},                // Right is bound to walk right: refused
      {5, "text d"},                      // D is free: taken, as 'D'
      {5, "clickon spec3"},               // jump waits...
      {5, "clickon b_controls_default"},  // ...then the defaults come back
      {5, "clickon spec2"},               // walk right waits...
      {5, "click 5 5"},                   // ...clicking elsewhere keeps Right
      {5, "clickon spec5"},
      {5, "text w"},          // repair on W
      {5, Key(vk::Escape)},   // back to options
      {40, Key(vk::Escape)},  // back to the menu: saved
  };
  int f = kAfterLogo;
  std::string script;
  for (const auto& [wait, command] : steps) {
    f += wait;
    script += std::to_string(f) + " " + command + "\n";
  }
  const auto run = Play(game, script, f + 40);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  persist::SavedSettings saved;
  persist::LoadConfig(game.Dir() / "Config.cfg", saved);
  EXPECT_EQ(saved.BoundKeys[0], vk::Left);   // the defaults replaced D
  EXPECT_EQ(saved.BoundKeys[1], vk::Right);  // kept after clicking elsewhere
  EXPECT_EQ(saved.BoundKeys[2], vk::Up);
  EXPECT_EQ(saved.BoundKeys[4], 'W');
}
