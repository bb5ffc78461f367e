// The logo fades in over two seconds, stays a second, then fades out.
#include "common/rounding.h"
#include "screens/screen_flow.h"
#include "screens/globals.h"
#include "screens/menu_sprites.h"
#include "screens/screen_factories.h"
#include "screens/screens.h"
#include "sprites/sprite.h"

namespace screens {

namespace {

constexpr float kFadeIn = 2.0f, kShown = 3.0f;

class LogoScreen : public Screen {
 public:
  using Screen::Screen;

  float Duration() const override { return kFadeIn; }
  void Enter() override {
    Host().Round().StateTimer = 0;
    logo_ = Host().Sprites().Create<MenuSprite>(250.0f, 250.0f, "logo");
  }
  void Update() override {
    const float t = Host().Menu().FadePos;
    MenuSprite* logo = logo_;
    if (t > 0 && t <= kFadeIn) {
      if (logo) logo->SetAlpha(common::RoundInt(t * 255 * 0.5));
    } else if (t > kFadeIn && t <= kShown) {
      if (logo) logo->SetAlpha(255);
    } else if (t > kShown) {
      Host().Menu().LeaveState(ScreenState::Logo);
      Host().Menu().EnterState(Settings.PlayerCount <= 0 ? ScreenState::EnterName : ScreenState::MainMenu);
    }
  }
  void Leave() override {
    if (MenuSprite* logo = logo_) logo->Kill();
    logo_ = nullptr;
  }
  void Draw() override {
    Host().Sprites().Move(FrameTime);
    Host().Sprites().Draw();
    UpdateEffects(Host().Particles(), FrameTime);
    DrawCursor(Host());
  }

 private:
  SpriteRef<MenuSprite> logo_;
};

}  // namespace

std::unique_ptr<Screen> MakeLogoScreen(ScreenHost& host) { return std::make_unique<LogoScreen>(host); }

}  // namespace screens
