// The first-level tip: how to repair a pipe, with the repair key as bound.
#include "game/level_controller.h"
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/help_text.h"
#include "screens/key_tables.h"
#include "screens/looks.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

using plat::gui::Button;

class HowToPlayScreen : public SceneScreen {
 public:
  explicit HowToPlayScreen(ScreenHost& host) : SceneScreen(host, true) {}

  float Duration() const override { return kFormFade; }
  void Wire() override {
    OnClick("b_howtoplay_next", [this] { ReturnToGame(ScreenState::HowToPlay); });
    OnClick("b_howtoplay_tips", [this] {
      Settings().ShowTips = !Settings().ShowTips;
      SetCheckLook(Host().Ctl<Button>("b_howtoplay_tips"), !Settings().ShowTips);
    });
    Grow("scr_howtoplay");
  }
  void Enter() override {
    ScreenHost& host = Host();
    host.Round().StateTimer = 0;
    host.SetCursorVisible(true);
    host.ShowForm("scr_howtoplay");
    // The tip names the repair key as the player has bound it.
    const LevelController& level = host.Level();
    host.C("tiptext").Caption =
        RepairTip(SavedBindings(Settings(), Session().SavedKeys, level.Loaded && level.KeyShuffleTime > 0));
    if (Plumber* a = host.Level().PlumberRef) a->StandKeepingFacing();
    // "Got it!" first: a stray fire key must not tick "Don't show tips".
    host.Gui().SetFocus(host.Gui().Find("b_howtoplay_next"));
  }
  OwnKeys KeysInUse() const override { return OwnKeys{false, true, false}; }
  void Update() override {
    if (Released(plat::vk::Return) || Released(plat::vk::Escape)) Click("b_howtoplay_next");
  }
  void Leave() override {
    ScreenHost& host = Host();
    host.SetCursorVisible(false);
    for (Pipe* pipe : host.Level().Pipes) {
      if (RepairPrompt* p = pipe->Prompt) p->Kill();
      pipe->Prompt = nullptr;
    }
    host.HideForm("scr_howtoplay");
  }
  const SparkleRow& Sparkles() const override { return kSparklesInGame; }
};

}  // namespace

std::unique_ptr<Screen> MakeHowToPlayScreen(ScreenHost& host) { return std::make_unique<HowToPlayScreen>(host); }

}  // namespace screens
