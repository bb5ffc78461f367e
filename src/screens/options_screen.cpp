// Options: the three settings screens, and the tips and story check boxes.
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/looks.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

using plat::gui::Button;

// Each check box mirrors a flag in Settings and gets its look again whenever that flag is flipped
// or the form opens. The flags change in memory at once and are saved on leaving.
class OptionsScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_options_back", [this] { Go(CurrentState(), ScreenState::MainMenu); });
    OnClick("b_options_graphics", [this] { Go(CurrentState(), ScreenState::GraphicsOptions); });
    OnClick("b_options_sound", [this] { Go(CurrentState(), ScreenState::SoundOptions); });
    OnClick("b_options_controls", [this] { Go(CurrentState(), ScreenState::ControlsOptions); });
    // The flag is flipped first, because the look is set from its new value.
    OnClick("b_options_tips", [this] {
      Settings().ShowTips = !Settings().ShowTips;
      SetCheckLook(Host().Ctl<Button>("b_options_tips"), Settings().ShowTips);
    });
    OnClick("b_options_prehistory", [this] {
      Settings().ShowStory = !Settings().ShowStory;
      SetCheckLook(Host().Ctl<Button>("b_options_prehistory"), Settings().ShowStory);
    });
    SlideFromTop("scr_options");
  }
  void Enter() override {
    Host().ShowForm("scr_options");
    // Flipping a flag elsewhere would not touch these buttons, so their looks are brought in line
    // each time the form opens.
    SetCheckLook(Host().Ctl<Button>("b_options_tips"), Settings().ShowTips);
    SetCheckLook(Host().Ctl<Button>("b_options_prehistory"), Settings().ShowStory);
  }
  void Update() override {
    // Escape goes through the button's own click, so both ways back share one action.
    if (Released(plat::vk::Escape)) Click("b_options_back");
  }
  void Leave() override {
    Host().HideForm("scr_options");
    // One save here covers any number of flips, whichever button leads away.
    Host().SaveConfig();
  }
  bool CloseRequested() override { return AskToLeave(ScreenState::Options, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesOptions; }
};

}  // namespace

std::unique_ptr<Screen> MakeOptionsScreen(ScreenHost& host) { return std::make_unique<OptionsScreen>(host); }

}  // namespace screens
