// The level map: the levels reached so far, the chosen one under a bobbing
// arrow. The arrow keys or a click on a station choose, Enter starts it.
#include <string>

#include "game/level_controller.h"
#include "platform/core/keys.h"
#include "screens/looks.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/sound_bank.h"
#include "sprites/sprite.h"

namespace screens {

namespace {

using plat::gui::Button;

// The patterns of the "mapbutton" picture.
constexpr int kOpenLook = 0, kOpenHoverLook = 1, kLockedLook = 2, kChosenLook = 3;

class LevelMapScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  float Duration() const override { return kInstant; }
  void Wire() override {
    OnClick("b_levelmap_start", [this] {
      Host().PlaySound("check");
      SoundBank& bank = Host().Bank();
      bank.StopMusic(bank.Music1);
      bank.PlayMusic(bank.Music2);
      Go(ScreenState::LevelMap, ScreenState::Playing, false);
    });
    // A click chooses an open station as the arrow keys would; a locked
    // button is disabled and takes no click.
    for (int n = 1; n <= kLastLevel; ++n)
      OnClick(StationName(n), [this, n] {
        if (n <= ReachedLevel() && n != Session().LevelNumber) Choose(n);
      });
  }
  void Enter() override {
    Refresh();
    Host().ShowForm("scr_levelmap");
  }
  OwnKeys KeysInUse() const override { return OwnKeys{true, true, true}; }
  void Update() override {
    if (Released(plat::vk::Return) || Released(plat::vk::Space)) {
      Click("b_levelmap_start");
    } else if (Released(plat::vk::Left) || Released(plat::vk::Up)) {
      if (Session().LevelNumber > 1) Choose(Session().LevelNumber - 1);
    } else if (Released(plat::vk::Right) || Released(plat::vk::Down)) {
      if (Session().LevelNumber < ReachedLevel()) Choose(Session().LevelNumber + 1);
    }
  }
  void Leave() override {
    // Runs twice when the game enters the level start from its own enter
    // handler: harmless on a hidden screen.
    RemoveArrow();
    Host().HideForm("scr_levelmap");
  }
  const SparkleRow& Sparkles() const override { return kSparklesLevelMap; }

 protected:
  void DrawOverControls(int, int) override {
    // The arrow over the chosen level stands on top of the map.
    if (RepairPrompt* arrow = arrow_) arrow->Draw();
  }

 private:
  static std::string StationName(int n) { return "map" + std::to_string(n); }

  // Level n becomes the chosen one, with the click sound.
  void Choose(int n) {
    Session().LevelNumber = n;
    Host().PlaySound("check");
    Refresh();
  }

  void RemoveArrow() {
    if (RepairPrompt* p = arrow_) p->Kill();
    arrow_ = nullptr;
  }

  void Refresh() {
    for (int n = 1; n <= kLastLevel; ++n) {
      Button& b = Host().Ctl<Button>(StationName(n));
      b.Enabled = n <= ReachedLevel();
      if (n == Session().LevelNumber) {
        // The chosen station keeps its own look (the arrow is over it).
        SetAllLooks(b, kChosenLook);
        RemoveArrow();
        RepairPrompt* arrow = Host().Sprites().Create<RepairPrompt>();
        arrow->SetAnim("htp_arrow", 0, arrow->PatternCount(), 3, true, false, true, pmForward);
        const plat::Rect r = b.ScreenRect();
        arrow->SetX(float(r.x + (r.w - arrow->Width()) / 2));
        arrow->SetY(float(r.y - arrow->Height()));
        arrow->SetZ(19);
        arrow->SwingX = 0;  // bobbing: 3.0, 0 and 10.0
        arrow->SwingSpeed = 3.0f;
        arrow->SwingY = 10.0f;
        arrow->SetVisible(true);
        arrow_ = arrow;
      } else if (b.Enabled) {
        // Open: lights up under the mouse, as a station that a click chooses.
        SetAllLooks(b, kOpenLook);
        b.Hover.pattern = b.Down.pattern = kOpenHoverLook;
      } else {
        SetAllLooks(b, kLockedLook);  // no light under the mouse
      }
    }
  }

  SpriteRef<RepairPrompt> arrow_;
};

}  // namespace

std::unique_ptr<Screen> MakeLevelMapScreen(ScreenHost& host) { return std::make_unique<LevelMapScreen>(host); }

}  // namespace screens
