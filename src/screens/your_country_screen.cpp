// The player's country, sent with the score.
#include "persist/code_page.h"
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/game_end.h"
#include "screens/profiles.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"

namespace screens {

namespace {

using plat::gui::Edit;

// Asks for the country in an edit box that starts with the one in the settings. Update decides
// each frame whether the next button works, and Leave writes the text back, so the setting changes
// whichever way the screen is left.
class YourCountryScreen : public SceneScreen {
 public:
  explicit YourCountryScreen(ScreenHost& host) : SceneScreen(host, false) {}

  float Duration() const override { return kFormFade; }
  void Wire() override {
    Host().Ctl<Edit>("e_ycountry").AcceptCharacter = persist::CanHold;  // what the save file can hold
    OnClick("b_ycountry_next", [this] {
      // Without a score server there is nothing to ask: the game ends as on a "no".
      if (ScoreServerConfigured()) Go(ScreenState::YourCountry, ScreenState::SendScore);
      else FinishGame(Host(), ScreenState::YourCountry);
    });
    Grow("scr_ycountry");
  }
  void Enter() override {
    ScreenHost& host = Host();
    host.ShowForm("scr_ycountry");
    host.Ctl<Edit>("e_ycountry").Text = Settings().Country;
    host.C("b_ycountry_next").Visible = true;
    // Grey until Update has looked at the text.
    host.C("b_ycountry_next").Enabled = false;
    // Typing can start without a click on the box.
    host.Gui().SetFocus(host.Gui().Find("e_ycountry"));
  }
  // Update acts on Enter but not on Space, unlike the score screens, as a country's name may
  // contain a space.
  OwnKeys KeysInUse() const override { return OwnKeys{false, true, false}; }
  void Update() override {
    ScreenHost& host = Host();
    // Blanks alone do not count: three spaces leave the button grey.
    const bool named = !Trimmed(host.Ctl<Edit>("e_ycountry").Text).empty();
    host.C("b_ycountry_next").Enabled = named;
    // Enter is held to the same rule as the button.
    if (named && Released(plat::vk::Return)) Click("b_ycountry_next");
  }
  void Leave() override {
    Settings().Country = Host().Ctl<Edit>("e_ycountry").Text;  // as typed
    Host().HideForm("scr_ycountry");
  }
  const SparkleRow& Sparkles() const override { return kSparklesTop; }
};

}  // namespace

std::unique_ptr<Screen> MakeYourCountryScreen(ScreenHost& host) { return std::make_unique<YourCountryScreen>(host); }

}  // namespace screens
