// The logo fades in over two seconds, stays a second, then fades out.
#include "common/rounding.h"
#include "screens/game_menu.h"
#include "screens/globals.h"
#include "screens/menu_sprites.h"
#include "screens/screen_factories.h"
#include "screens/screens.h"
#include "sprites/sprite.h"

namespace screens {

namespace {

constexpr float kFadeIn = 2.0f, kShown = 3.0f;

class TLogoScreen : public TScreen {
 public:
  using TScreen::TScreen;

  float Duration() const override { return kFadeIn; }
  void Enter() override {
    Host().Round().StateTimer = 0;
    logo_ = Host().Sprites().Create<TMenuSprite>(250.0f, 250.0f, "logo");
  }
  void Update() override {
    const float t = Host().Menu().FadePos;
    TMenuSprite* logo = logo_;
    if (t > 0 && t <= kFadeIn) {
      if (logo) logo->SetAlpha(common::RoundInt(t * 255 * 0.5));
    } else if (t > kFadeIn && t <= kShown) {
      if (logo) logo->SetAlpha(255);
    } else if (t > kShown) {
      Host().Menu().LeaveState(gsLogo);
      Host().Menu().EnterState(Settings.PlayerCount <= 0 ? gsEnterName : gsMainMenu);
    }
  }
  void Leave() override {
    if (TMenuSprite* logo = logo_) logo->Kill();
    logo_ = nullptr;
  }
  void Draw() override {
    Host().Sprites().Move(FrameTime);
    Host().Sprites().Draw();
    UpdateEffects(Host().Particles(), FrameTime);
    DrawCursor(Host());
  }

 private:
  TSpriteRef<TMenuSprite> logo_;
};

}  // namespace

std::unique_ptr<TScreen> MakeLogoScreen(TScreenHost& host) { return std::make_unique<TLogoScreen>(host); }

}  // namespace screens
