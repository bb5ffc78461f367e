// The question before a profile is deleted.
#include "persist/config_file.h"
#include "screens/profiles.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

// Names the current profile and answers by click or key; either answer leads back to the player
// choice, and only yes changes the settings first.
class DeletePlayerScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_delete_yes", [this] {
      // A second click while the screen fades out must not delete again, since CurrentPlayer may
      // by then name another profile.
      if (Host().Menu().Fading) return;
      Host().PlaySound("check");
      DeletePlayer(Settings(), Settings().CurrentPlayer);
      // The sound was played above, so Go is told not to add its own.
      Go(ScreenState::DeletePlayer, ScreenState::ChangePlayer, false);
    });
    OnClick("b_delete_no", [this] { Go(ScreenState::DeletePlayer, ScreenState::ChangePlayer); });
    SlideFromRight("scr_delete");
  }
  void Enter() override {
    Host().ShowForm("scr_delete");
    Host().C("delete_name").Caption = Settings().Players[Settings().CurrentPlayer].Name;
  }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override { AnswerKeys("b_delete_yes", "b_delete_no"); }
  void Leave() override { Host().HideForm("scr_delete"); }
  bool CloseRequested() override { return AskToLeave(ScreenState::DeletePlayer, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesDialog; }
};

}  // namespace

std::unique_ptr<Screen> MakeDeletePlayerScreen(ScreenHost& host) { return std::make_unique<DeletePlayerScreen>(host); }

}  // namespace screens
