// Game over: the last life is gone; a key (after a second) or four seconds
// lead on to the score.
#include "platform/core/keys.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/sound_bank.h"

namespace screens {

namespace {

constexpr float kKeysAfter = 1.0f, kShownAtMost = 4.0f;

class GameOverScreen : public SceneScreen {
 public:
  explicit GameOverScreen(ScreenHost& host) : SceneScreen(host, false) {}

  float Duration() const override { return kFormFade; }
  void Wire() override { Grow("scr_gameover"); }
  void Enter() override {
    SoundBank& bank = Host().Bank();
    // Music2 is stopped first so that it does not play on under Music3.
    bank.StopMusic(bank.Music2);
    bank.PlayMusic(bank.Music3);
    Host().PlaySound("gameover");
    Host().ShowForm("scr_gameover");
  }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override {
    // The menu's FadePos serves as the clock; this class keeps no timer of its own.
    const float t = Host().Menu().FadePos;
    const bool key = Released(plat::vk::Return) || Released(plat::vk::Space) || Released(plat::vk::Escape);
    // Both limits are strict. A release seen at 0.5 does nothing, one seen at 1.2 leads on, and
    // past 4.0 the screen moves on without a key.
    if ((t > kKeysAfter && key) || t > kShownAtMost) Go(ScreenState::GameOver, ScreenState::YourScore, false);
  }
  void Leave() override { Host().HideForm("scr_gameover"); }
};

}  // namespace

std::unique_ptr<Screen> MakeGameOverScreen(ScreenHost& host) { return std::make_unique<GameOverScreen>(host); }

}  // namespace screens
