// Game over: the last life is gone; a key (after a second) or four seconds
// lead on to the score.
#include "platform/core/keys.h"
#include "screens/game_menu.h"
#include "screens/screen_factories.h"
#include "screens/sound_bank.h"

namespace screens {

namespace {

constexpr float kKeysAfter = 1.0f, kShownAtMost = 4.0f;

class TGameOverScreen : public TSceneScreen {
 public:
  explicit TGameOverScreen(TScreenHost& host) : TSceneScreen(host, false) {}

  float Duration() const override { return kFormFade; }
  void Wire() override { Grow("scr_gameover"); }
  void Enter() override {
    TSoundBank& bank = Host().Bank();
    bank.StopMusic(bank.Music2);
    bank.PlayMusic(bank.Music3);
    Host().PlaySound("gameover");
    Host().ShowForm("scr_gameover");
  }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override {
    const float t = Host().Menu().FadePos;
    const bool key = Released(plat::vk::Return) || Released(plat::vk::Space) || Released(plat::vk::Escape);
    if ((t > kKeysAfter && key) || t > kShownAtMost) Go(gsGameOver, gsYourScore, false);
  }
  void Leave() override { Host().HideForm("scr_gameover"); }
};

}  // namespace

std::unique_ptr<TScreen> MakeGameOverScreen(TScreenHost& host) { return std::make_unique<TGameOverScreen>(host); }

}  // namespace screens
