// The level itself: the "Level N" banner while it starts, then the game,
// which watches for the end of the level, a lost life and the pause keys.
#include <algorithm>
#include <string>

#include "common/rounding.h"
#include "game/level_controller.h"
#include "platform/core/keys.h"
#include "platform/core/log.h"
#include "platform/core/system.h"
#include "platform/render/font_set.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/sound_bank.h"

namespace screens {

namespace {

constexpr float kBannerSeconds = 3.0f;
constexpr float kCelebrationSeconds = 2.0f;  // the plumber's joy before the stage-complete screen

class PlayingScreen : public LevelViewScreen {
 public:
  using LevelViewScreen::LevelViewScreen;

  void Enter() override {
    ScreenHost& host = Host();
    host.SetCursorVisible(false);
    LevelController& level = host.Level();
    level.FreezeTime = 0;
    Session().MonsterSpeedFactor = 1.0f;
    // A level that cannot be built ends the game as level 16 would: name the
    // one that was asked for.
    const int asked = Session().LevelNumber;
    level.Build(asked);
    if (!level.LastError().empty())
      plat::Log(plat::LogLevel::Warning, "level " + std::to_string(asked) + ": " + level.LastError());
    if (!level.DamagedMap().empty()) {
      // No win and no crash: the player learns which file is broken, and the
      // game ends as a quit one does, its score going to the score screens.
      plat::ShowMessage("Drainfall",
                        "The file of level " + std::to_string(asked) + " is damaged and cannot be played:\n" +
                            level.DamagedMap() + "\n\nThe game ends here; your score is kept.",
                        plat::MessageKind::Warning);
      SoundBank& bank = host.Bank();
      bank.StopMusic(bank.Music2);
      bank.PlayMusic(bank.Music1);
      host.SetCursorVisible(true);
      host.Menu().EnterState(ScreenState::YourScore);
      return;
    }
    host.Round().StateTimer = 0;
    host.Menu().EnterState(ScreenState::StartLevel);
  }
  void Update() override {
    ScreenHost& host = Host();
    RoundState& round = host.Round();
    if (Released(plat::vk::Escape)) {
      host.PlaySound("check");
      host.Menu().EnterState(ScreenState::ExitToMenu);
    }
    if (PauseKeyReleased()) {
      host.PlaySound("check");
      host.Menu().EnterState(ScreenState::Pause);
    }
    if (round.LifeLost) host.Menu().EnterState(host.GetLives() < 2 ? ScreenState::GameOver : ScreenState::LostLife);
    if (round.LevelFinished) {
      if (round.StateTimer >= kCelebrationSeconds)
        host.Menu().EnterState(Session().LevelNumber < kLastLevel ? ScreenState::StageComplete : ScreenState::EndGame);
      else round.StateTimer += FrameTime();
    }
  }
  void Leave() override { Host().Level().ClearLevel(); }
  bool CloseRequested() override {
    Host().Menu().EnterState(ScreenState::ExitToMenu);
    return false;
  }
  void FocusLost() override { Host().Menu().EnterState(ScreenState::Pause); }
  const SparkleRow& Sparkles() const override { return kSparklesInGame; }

 private:
  bool PauseKeyReleased() const { return Released(plat::vk::F1) || Released('P') || Released(plat::vk::Pause); }
};

class StartLevelScreen : public LevelViewScreen {
 public:
  using LevelViewScreen::LevelViewScreen;

  void Enter() override {
    Host().Round().StateTimer = 0;
    Host().PlaySound("startlevel");
  }
  void Update() override {
    RoundState& round = Host().Round();
    round.StateTimer += FrameTime();
    if (round.StateTimer >= kBannerSeconds) {
      Host().Menu().EnterStateQuiet(ScreenState::Playing);
      Host().Menu().FadePos = 0;
      round.StateTimer = 0;
    }
  }
  bool CloseRequested() override { return AskToLeave(ScreenState::StartLevel, ScreenState::ExitToMenu); }
  const SparkleRow& Sparkles() const override { return kSparklesInGame; }

 protected:
  void DrawOverLevel() override {
    plat::Font* font = Host().Fonts().Find("hellotext");
    if (!font) return;
    const std::string text = "Level " + std::to_string(Session().LevelNumber);
    const float timer = Host().Round().StateTimer;
    const int a = std::clamp(common::RoundInt((kBannerSeconds - timer) * 255 * 0.333333333), 0, 255);
    const plat::Argb colour = plat::MakeArgb(std::uint8_t(a), 255, 255, 255);
    font->TextOut(Host().Canvas(), 400 - font->TextWidth(text) / 2.0f, 300, text, colour, colour);
  }
};

}  // namespace

std::unique_ptr<Screen> MakePlayingScreen(ScreenHost& host) { return std::make_unique<PlayingScreen>(host); }
std::unique_ptr<Screen> MakeStartLevelScreen(ScreenHost& host) { return std::make_unique<StartLevelScreen>(host); }

}  // namespace screens
