// The screens that lead into a game: the opening logo and the difficulty
// choice. The level itself and its overlays come with the level code.
#include "app/form1.h"
#include "common/rounding.h"
#include "platform/core/keys.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

namespace screens {

namespace {

using namespace kit;

using plat::gui::Control;





}  // namespace

void WireGameFlowScreens(TForm1& form) {
  TGameMenu& m = form.Menu;

  // The logo fades in over two seconds, stays a second, then fades out.
  m.Handlers[gsLogo] = {[] {
                          F().StateTimer = 0;
                          F().LogoSprite = F().SpriteEngine->Create<TMenuSprite>(250.0f, 250.0f, "logo");
                        },
                        [] {
                          const float t = F().Menu.FadePos;
                          TMenuSprite* logo = F().LogoSprite;
                          if (t > 0 && t <= 2) {
                            if (logo) logo->SetAlpha(common::RoundInt(t * 255 * 0.5));
                          } else if (t > 2 && t <= 3) {
                            if (logo) logo->SetAlpha(255);
                          } else if (t > 3) {
                            F().Menu.LeaveState(gsLogo);
                            F().Menu.EnterState(Settings.PlayerCount <= 0 ? gsEnterName : gsMainMenu);
                          }
                        },
                        [] {
                          if (TMenuSprite* logo = F().LogoSprite) logo->Kill();
                          F().LogoSprite = nullptr;
                        }};

  // A new game starts with the difficulty.
  OnClick(form, "b_mainmenu_startgame", [] {
    TForm1& f = F();
    f.SetScore(0);
    Settings.Players[Settings.CurrentPlayer].Level = 1;
    LevelNumber = 1;
    f.BoardCleared = f.LifeLost = f.LevelFinished = false;
    Go(gsMainMenu, gsChooseDifficulty);
  });
  OnClick(form, "b_choosedif_back", [] { Go(gsChooseDifficulty, gsMainMenu); });
  m.Handlers[gsChooseDifficulty] = {[] { F().ShowForm("scr_choosedif"); },
                                    [] {
                                      if (Released(plat::vk::Escape)) Click("b_choosedif_back");
                                    },
                                    [] { F().HideForm("scr_choosedif"); }};
}

}  // namespace screens
