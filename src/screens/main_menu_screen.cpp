// The main menu: a new game, options, profiles, high scores, help and the way out.
#include "game/level_controller.h"
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "platform/render/font_set.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"

namespace screens {

namespace {

// Leads from the main menu to the other states and prepares the parts that slide over the screen
// edge. Wire connects the clicks, then adds the six buttons, the logo and the greeting as moving
// items. Enter shows the form and builds the greeting anew, so a changed profile name appears on
// return. Escape takes the same path as a click on the exit button.
class MainMenuScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_mainmenu_startgame", [this] {
      // A new game: the level controller starts over, the profile from level 1.
      ReachedLevel() = 1;
      Host().Level().NewGame();
      Go(ScreenState::MainMenu, ScreenState::ChooseDifficulty);
    });
    OnClick("b_mainmenu_highscore", [this] {
      Host().PlaySound("check");
      MenuMemory().ShownTable = 0;
      Go(CurrentState(), ScreenState::HighScores, false);
    });
    OnClick("b_mainmenu_options", [this] { Go(CurrentState(), ScreenState::Options); });
    OnClick("b_mainmenu_help", [this] { Go(CurrentState(), ScreenState::Help); });
    OnClick("b_mainmenu_exit", [this] { Go(CurrentState(), ScreenState::ExitGame); });
    OnClick("b_mainmenu_presshere", [this] { Go(CurrentState(), ScreenState::ChangePlayer); });
    OnClick("b_mainmenu_logo", [] { OpenPublisherLink(); });

    const std::pair<const char*, int> buttons[] = {{"b_mainmenu_startgame", 0},   {"b_mainmenu_options", 50},
                                                   {"b_mainmenu_presshere", 100}, {"b_mainmenu_highscore", 200},
                                                   {"b_mainmenu_help", 250},      {"b_mainmenu_exit", 300}};
    for (auto [name, extra] : buttons) SlideFromRight(name, extra);
    // Find may return null, so a form without the logo just goes without this item; the greeting
    // below is treated the same way.
    if (plat::gui::Control* logo = Host().Gui().Find("b_mainmenu_logo")) {
      // The logo button leaves to the left, without wobbling.
      ScreenItem it = ScreenItem::SlidingFromRight(logo);
      // An offset from the home place: HomeX 30 and Width 200 give -235, which puts the right edge
      // at -5, just past the left border.
      it.DX = -logo->Width - it.HomeX - 5;
      it.DY = 0;
      it.Wobble = 0;
      AddItem(it);
    }
    if (plat::gui::Control* hello = Host().Gui().Find("hello")) {
      ScreenItem it = ScreenItem::SlidingFromTop(hello);
      it.DX = 4;
      // The same sum upwards: HomeY 20 and Height 40 give -65, so the bottom edge ends at -5.
      it.DY = -(it.HomeY + hello->Height + 5);
      it.Wobble = 0;
      AddItem(it);
    }
  }

  void Enter() override {
    Host().ShowForm("scr_mainmenu");
    // A long name shrinks the greeting, and is cut only when even that is
    // not enough: the "!" stays.
    plat::gui::Control& hello = Host().C("hello");
    plat::Font* font = Host().Fonts().Find(hello.FontName);
    // Fitting needs a valid font and a FitMinSize above 0; without either the greeting is set
    // whole, at whatever length the name gives it.
    hello.Caption =
        font && font->Valid() && hello.FitMinSize > 0
            ? plat::gui::FitPart(*font, "Hello, ", Settings().PlayerName, "!", hello.Width, hello.FitMinSize)
            : "Hello, " + Settings().PlayerName + "!";
  }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_mainmenu_exit");
  }
  void Leave() override { Host().HideForm("scr_mainmenu"); }
  bool CloseRequested() override { return AskToLeave(ScreenState::MainMenu, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesMainMenu; }
};

}  // namespace

std::unique_ptr<Screen> MakeMainMenuScreen(ScreenHost& host) { return std::make_unique<MainMenuScreen>(host); }

}  // namespace screens
