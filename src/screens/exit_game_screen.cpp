// The question before the game closes: yes leads to the share screen.
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

class ExitGameScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_exit_yes", [this] {
      Host().Menu().LeaveState(ScreenState::ExitGame);
      Host().SaveConfig();
      Host().Menu().EnterState(ScreenState::Share);
    });
    OnClick("b_exit_no", [this] { Go(CurrentState(), ScreenState::MainMenu); });
    if (ScreenItem* it = SlideFromTop("scr_exitgame")) {
      // In diagonally from the upper right, wobbling on both axes.
      it->DX = 810 - it->HomeX;
      it->WobbleX = 2;
    }
  }
  void Enter() override { Host().ShowForm("scr_exitgame"); }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override { AnswerKeys("b_exit_yes", "b_exit_no"); }
  void Leave() override { Host().HideForm("scr_exitgame"); }
  const SparkleRow& Sparkles() const override { return kSparklesExitGame; }
};

}  // namespace

std::unique_ptr<Screen> MakeExitGameScreen(ScreenHost& host) { return std::make_unique<ExitGameScreen>(host); }

}  // namespace screens
