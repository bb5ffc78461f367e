/*
 * Connects the buttons of the screens and lists the controls that move when a screen comes or
 * goes. WireButtons runs the wiring of each group of screens, then empties and refills
 * ScreenItems, which holds one list a state. BuildScreenItems finds the controls by name and
 * passes over a name that is not there. The offsets are worked out from a control's home position
 * and size, so the layouts must be in place before.
 */
#include "app/form1.h"
#include "screens/screens.h"

namespace screens {

namespace {

using plat::gui::Control;

void Add(TGameMenu& m, TScreenState s, const TScreenItem& item) {
  if (item.Control) m.ScreenItems[s].push_back(item);
}

// The animated controls of each screen, measured where the layouts put them.
void BuildScreenItems(TForm1& form) {
  TGameMenu& m = form.Menu;
  auto find = [&](const char* name) { return form.GuiBase.Find(name); };
  auto slideRight = [&](TScreenState s, const char* name, int extraDX = 0) {
    if (Control* c = find(name)) {
      TScreenItem it = TGameMenu::SlideFromRight(c);
      it.DX += extraDX;
      Add(m, s, it);
    }
  };
  auto slideTop = [&](TScreenState s, const char* name) {
    if (Control* c = find(name)) Add(m, s, TGameMenu::SlideFromTop(c));
  };
  auto grow = [&](TScreenState s, const char* name) {
    if (Control* c = find(name)) Add(m, s, TGameMenu::Grow(c));
  };

  grow(gsExitToMenu, "scr_exittomm");
  slideTop(gsEnterName, "scr_entername");

  // The second number is added to the slide's offset: b_mainmenu_exit gets 300 more than
  // b_mainmenu_startgame, so the buttons come in staggered.
  const std::pair<const char*, int> menuButtons[] = {
      {"b_mainmenu_startgame", 0}, {"b_mainmenu_options", 50},  {"b_mainmenu_presshere", 100},
      {"b_mainmenu_highscore", 200}, {"b_mainmenu_help", 250}, {"b_mainmenu_exit", 300}};
  for (auto [name, extra] : menuButtons) slideRight(gsMainMenu, name, extra);
  if (Control* logo = find("b_mainmenu_logo")) {
    // The logo button leaves to the left, without wobbling.
    TScreenItem it = TGameMenu::SlideFromRight(logo);
    // Puts the right edge 5 beyond the left side of the screen: with HomeX 40 and Width 200, DX is
    // -245 and x starts at -205.
    it.DX = -logo->Width - it.HomeX - 5;
    it.DY = 0;
    it.Wobble = 0;
    Add(m, gsMainMenu, it);
  }
  if (Control* hello = find("hello")) {
    TScreenItem it = TGameMenu::SlideFromTop(hello);
    it.DX = 4;
    // The same for the top: with HomeY 10 and Height 60, DY is -75 and the bottom edge starts at
    // -5.
    it.DY = -(it.HomeY + hello->Height + 5);
    it.Wobble = 0;
    Add(m, gsMainMenu, it);
  }

  slideTop(gsHelp, "scr_help");
  slideTop(gsOptions, "scr_options");
  slideTop(gsHighScores, "scr_highscore");
  slideTop(gsChooseDifficulty, "scr_choosedif");
  slideTop(gsChangePlayer, "scr_change");
  slideRight(gsClearScores, "scr_clear");
  slideRight(gsCreatePlayer, "scr_create");
  slideRight(gsDeletePlayer, "scr_delete");
  slideRight(gsSoundOptions, "scr_sound");
  slideRight(gsGraphicsOptions, "scr_graphics");
  slideRight(gsControlsOptions, "scr_controls");
  if (Control* c = find("scr_exitgame")) {
    // In diagonally from the upper right, wobbling on both axes.
    TScreenItem it = TGameMenu::SlideFromTop(c);
    // Starts the form at x = 810 wherever its home is.
    it.DX = 810 - it.HomeX;
    it.WobbleX = 2;
    Add(m, gsExitGame, it);
  }
  grow(gsGameOver, "scr_gameover");
  grow(gsStageComplete, "scr_stagecomplete");
  grow(gsYourScore, "scr_yourscoreis");
  grow(gsSendScore, "scr_sendscore");
  grow(gsYourCountry, "scr_ycountry");
  grow(gsHowToPlay, "scr_howtoplay");
}

}  // namespace

void WireButtons(TForm1& form) {
  TGameMenu& m = form.Menu;
  WireMenuScreens(form);
  WireProfileScreens(form);
  WireGameFlowScreens(form);
  WireScoreScreens(form);
  m.SetStandardDurations();
  // Without this a second call would list every control twice.
  for (auto& items : m.ScreenItems) items.clear();
  BuildScreenItems(form);
  // A transition start puts out every menu sparkle.
  m.OnFadeStart = [] { StopSparkles(); };
}

}  // namespace screens
