// The profile list: choose, create or delete a profile.
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

using plat::gui::ListBox;

// The list box holds the choice while the screen is open: Enter fills it from the settings, and
// Leave writes the selected row back.
class ChangePlayerScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_change_back", [this] { Go(ScreenState::ChangePlayer, ScreenState::MainMenu); });
    OnClick("b_change_delete", [this] { Go(ScreenState::ChangePlayer, ScreenState::DeletePlayer); });
    OnClick("b_change_create", [this] { Go(ScreenState::ChangePlayer, ScreenState::CreatePlayer); });
    SlideFromTop("scr_change");
  }
  void Enter() override {
    ScreenHost& host = Host();
    host.ShowForm("scr_change");
    ListBox& list = host.Ctl<ListBox>("players");
    list.Items.clear();
    // Rows keep the order of Players, so a row number is also a profile number; Leave relies on
    // this when it stores ItemIndex as CurrentPlayer.
    for (int i = 0; i < Settings().PlayerCount; ++i) list.Items.push_back(Settings().Players[i].Name);
    // -1 means no row is selected, which Leave's range check then ignores.
    list.ItemIndex = Settings().PlayerCount > 0 ? Settings().CurrentPlayer : -1;
    list.TopIndex = 0;
    // Without profiles there is nothing to go back with or to delete, so of the three buttons only
    // create stays enabled. Update holds Escape to the same condition.
    host.C("b_change_back").Enabled = Settings().PlayerCount > 0;
    host.C("b_change_delete").Enabled = Settings().PlayerCount > 0;
    host.C("b_change_create").Enabled = true;
  }
  void Update() override {
    if (Settings().PlayerCount > 0 && Released(plat::vk::Escape)) Click("b_change_back");
  }
  void Leave() override {
    // Whatever leaves the screen, the selected profile becomes the current
    // one; with no valid selection the current one stays.
    const int selected = Host().Ctl<ListBox>("players").ItemIndex;
    if (selected >= 0 && selected < Settings().PlayerCount) Settings().CurrentPlayer = selected;
    // Copied after CurrentPlayer is settled, so the name belongs to the profile just chosen:
    // selecting row 2 of 3 stores 2, then the name of Players[2].
    Settings().PlayerName = Settings().Players[Settings().CurrentPlayer].Name;
    Host().HideForm("scr_change");
  }
  bool CloseRequested() override { return AskToLeave(ScreenState::ChangePlayer, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesSettings; }
};

}  // namespace

std::unique_ptr<Screen> MakeChangePlayerScreen(ScreenHost& host) { return std::make_unique<ChangePlayerScreen>(host); }

}  // namespace screens
