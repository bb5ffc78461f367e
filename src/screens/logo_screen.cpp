// The logo fades in over two seconds, stays a second, then fades out. After
// its first second a key, a click or a pad button skips to the end of that.
#include "common/rounding.h"
#include "persist/config_file.h"
#include "screens/menu_sprites.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"
#include "sprites/sprite.h"

namespace screens {

namespace {

constexpr float kFadeIn = 2.0f, kShown = 3.0f;
constexpr float kSkippableAfter = 1.0f;

class LogoScreen : public Screen {
 public:
  using Screen::Screen;

  float Duration() const override { return kFadeIn; }
  void Enter() override {
    Host().Round().StateTimer = 0;
    logo_ = Host().Sprites().Create<MenuSprite>(250.0f, 250.0f, "logo");
    shownFor_ = 0;
    skipped_ = false;
  }
  bool HandleEvent(const plat::InputEvent& e) override {
    using T = plat::InputEvent::Type;
    const bool press = (e.type == T::KeyDown && !e.repeat) || e.type == T::MouseDown || e.type == T::PadButtonDown;
    if (press && shownFor_ > kSkippableAfter) Skip();
    // Nothing on this screen takes keys.
    return e.type == T::KeyDown || e.type == T::KeyUp || e.type == T::Char;
  }
  void Update() override {
    shownFor_ += FrameTime();
    const float t = Host().Menu().FadePos;
    MenuSprite* logo = logo_;
    if (t > 0 && t <= kFadeIn) {
      if (logo) logo->SetAlpha(common::RoundInt(t * 255 * 0.5));
    } else if (t > kFadeIn && t <= kShown) {
      if (logo) logo->SetAlpha(255);
    } else if (t > kShown) {
      Host().Menu().LeaveState(ScreenState::Logo);
      Host().Menu().EnterState(Next());
    }
  }
  void Leave() override {
    if (MenuSprite* logo = logo_) logo->Kill();
    logo_ = nullptr;
  }
  void Draw() override {
    Host().Sprites().Move(FrameTime());
    Host().Sprites().Draw();
    UpdateEffects(Host().Particles(), FrameTime());
    DrawCursor(Host());
  }

 private:
  ScreenState Next() const { return Settings().PlayerCount <= 0 ? ScreenState::EnterName : ScreenState::MainMenu; }
  // The fade-out is cut to nothing: the next screen comes on the next frame.
  void Skip() {
    if (skipped_) return;
    skipped_ = true;
    ScreenFlow& menu = Host().Menu();
    const bool leaving = menu.Fading && menu.FadeDir < 0;
    if (!leaving) {
      menu.LeaveState(ScreenState::Logo);
      menu.EnterState(Next());
    }
    menu.FadePos = 0;
  }

  float shownFor_ = 0;  // seconds since the logo came
  bool skipped_ = false;
  SpriteRef<MenuSprite> logo_;
};

}  // namespace

std::unique_ptr<Screen> MakeLogoScreen(ScreenHost& host) { return std::make_unique<LogoScreen>(host); }

}  // namespace screens
