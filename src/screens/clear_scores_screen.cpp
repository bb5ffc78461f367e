// The question before every high-score table is cleared.
#include "persist/config_file.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

// Both answers lead to the high scores, and only yes resets the tables first. The work sits in the
// button handlers; Update passes the same two button names on for the keyboard.
class ClearScoresScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_clear_yes", [this] {
      Host().PlaySound("check");
      // Resets before Go, so the tables are already cleared when the change to the high scores is
      // requested.
      persist::ResetHighScores(Settings().HighScores);
      Go(ScreenState::ClearScores, ScreenState::HighScores, false);
    });
    OnClick("b_clear_no", [this] { Go(ScreenState::ClearScores, ScreenState::HighScores); });
    SlideFromRight("scr_clear");
  }
  void Enter() override { Host().ShowForm("scr_clear"); }
  // Goes with AnswerKeys in Update: change the two together.
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override { AnswerKeys("b_clear_yes", "b_clear_no"); }
  void Leave() override { Host().HideForm("scr_clear"); }
  bool CloseRequested() override { return AskToLeave(ScreenState::ClearScores, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesDialog; }
};

}  // namespace

std::unique_ptr<Screen> MakeClearScoresScreen(ScreenHost& host) { return std::make_unique<ClearScoresScreen>(host); }

}  // namespace screens
