// Options: the three settings screens, and the tips and story check boxes.
#include "platform/core/keys.h"
#include "screens/game_menu.h"
#include "screens/globals.h"
#include "screens/looks.h"
#include "screens/screen_factories.h"

namespace screens {

namespace {

using plat::gui::Button;

class TOptionsScreen : public TMenuScreen {
 public:
  using TMenuScreen::TMenuScreen;

  void Wire() override {
    OnClick("b_options_back", [this] { Go(CurrentState, gsMainMenu); });
    OnClick("b_options_graphics", [this] { Go(CurrentState, gsGraphicsOptions); });
    OnClick("b_options_sound", [this] { Go(CurrentState, gsSoundOptions); });
    OnClick("b_options_controls", [this] { Go(CurrentState, gsControlsOptions); });
    OnClick("b_options_tips", [this] {
      Settings.ShowTips = !Settings.ShowTips;
      SetCheckLook(Host().Ctl<Button>("b_options_tips"), Settings.ShowTips);
    });
    OnClick("b_options_prehistory", [this] {
      Settings.ShowPrehistory = !Settings.ShowPrehistory;
      SetCheckLook(Host().Ctl<Button>("b_options_prehistory"), Settings.ShowPrehistory);
    });
    SlideFromTop("scr_options");
  }
  void Enter() override {
    Host().ShowForm("scr_options");
    SetCheckLook(Host().Ctl<Button>("b_options_tips"), Settings.ShowTips);
    SetCheckLook(Host().Ctl<Button>("b_options_prehistory"), Settings.ShowPrehistory);
  }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_options_back");
  }
  void Leave() override {
    Host().HideForm("scr_options");
    Host().SaveConfig();
  }
  bool CloseRequested() override { return AskToLeave(gsOptions, gsExitGame); }
  const TSparkleRow& Sparkles() const override { return kSparklesOptions; }
};

}  // namespace

std::unique_ptr<TScreen> MakeOptionsScreen(TScreenHost& host) { return std::make_unique<TOptionsScreen>(host); }

}  // namespace screens
