// The question whether to leave the running game for the menu.
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/sound_bank.h"

namespace screens {

namespace {

// Lies over a running level: yes gives the game up and goes on to the score, no hides the cursor
// and goes back to play.
class ExitToMenuScreen : public SceneScreen {
 public:
  explicit ExitToMenuScreen(ScreenHost& host) : SceneScreen(host, true) {}

  float Duration() const override { return kFormFade; }
  void Wire() override {
    OnClick("b_exitmm_yes", [this] {
      SoundBank& bank = Host().Bank();
      // The game's music gives way to the menu's here, before the score screen comes.
      bank.StopMusic(bank.Music2);
      bank.PlayMusic(bank.Music1);
      Go(ScreenState::ExitToMenu, ScreenState::YourScore);
    });
    OnClick("b_exitmm_no", [this] {
      Host().PlaySound("check");
      Host().SetCursorVisible(false);
      ReturnToGame(ScreenState::ExitToMenu);
    });
    Grow("scr_exittomm");
  }
  void Enter() override {
    // The cursor is needed to click the answers; the no branch hides it again.
    Host().SetCursorVisible(true);
    Host().ShowForm("scr_exittomm");
  }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override { AnswerKeys("b_exitmm_yes", "b_exitmm_no"); }
  void Leave() override { Host().HideForm("scr_exittomm"); }
  const SparkleRow& Sparkles() const override { return kSparklesTop; }
};

}  // namespace

std::unique_ptr<Screen> MakeExitToMenuScreen(ScreenHost& host) { return std::make_unique<ExitToMenuScreen>(host); }

}  // namespace screens
