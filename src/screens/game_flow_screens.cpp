// The screens that lead into a game, run it and end it: the logo, the
// difficulty, the story, the level map, the level itself with its overlays,
// and the ends of a level and of a game.
#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "app/form1.h"
#include "common/rounding.h"
#include "game/bonus.h"
#include "platform/core/keys.h"
#include "screens/looks.h"
#include "screens/profiles.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

namespace screens {

namespace {

using namespace kit;
using plat::gui::Button;
using plat::gui::Control;

// Also the number of map buttons, map1 to map16; finishing this level leads to the end of the game
// instead of the next stage.
constexpr int kLastLevel = 16;
// The story's caption lines: four pages of three, all empty for now.
// (string_view, not std::string: clang 14 crashes evaluating an empty-braced
// table of std::string as a constant.)
constexpr std::string_view kStoryText[4][3] = {};

// A reference into the current profile, so an assignment through it changes the stored progress
// directly.
int& ReachedLevel() { return Settings.Players[Settings.CurrentPlayer].Level; }

void RemoveLevelMapPrompt() {
  // The pointer is cleared along with the kill, so a second call finds nothing to do and the dead
  // sprite is not used again.
  if (TPrompt* p = F().LevelMapPrompt) p->Kill();
  F().LevelMapPrompt = nullptr;
}

// Brings the level buttons in line with LevelNumber and the reached level, and has to run after a
// change of either. With level 5 reached and 3 chosen, map1 to map5 are enabled and the arrow
// stands over map3.
void RefreshLevelMap() {
  for (int n = 1; n <= kLastLevel; ++n) {
    Button& b = F().Ctl<Button>("map" + std::to_string(n));
    b.Enabled = n <= ReachedLevel();
    if (n == LevelNumber) {
      SetAllLooks(b, 2);
      // LevelMapPrompt holds one arrow; without this the arrow of the last refresh would stay on
      // the map with nothing left to remove it.
      RemoveLevelMapPrompt();
      TPrompt* arrow = F().SpriteEngine->Create<TPrompt>();
      arrow->SetAnim("htp_arrow", 0, arrow->PatternCount(), 3, true, false, true, pmForward);
      const SDL_Rect r = b.ScreenRect();
      // Centred over the button: x 100, width 60 and an arrow 40 wide give 100 + 10 = 110.
      arrow->SetX(float(r.x + (r.w - arrow->Width()) / 2));
      arrow->SetY(float(r.y - arrow->Height()));
      arrow->SetZ(19);
      arrow->SwingX = 0;  // bobbing: 3.0, 0 and 10.0
      arrow->SwingSpeed = 3.0f;
      arrow->SwingY = 10.0f;
      arrow->SetVisible(true);
      F().LevelMapPrompt = arrow;
    } else {
      // Look 2 is shared by the chosen level and the locked ones, look 0 is for open levels not
      // chosen; the arrow tells the chosen one apart.
      SetAllLooks(b, b.Enabled ? 0 : 2);
    }
  }
}

void ChooseDifficulty(int d) {
  Difficulty = std::uint8_t(d);
  F().SetLives(InitialLives[d]);
  Go(gsChooseDifficulty, Settings.ShowPrehistory ? gsPrehistory : gsLevelMap);
}

// Closes an overlay over the running level. The quiet entry skips Playing's Enter handler, which
// would build the level anew and lose the state of play; LeaveState comes first so that the
// overlay fades out before play goes on.
void ReturnToGame(TScreenState overlay) {
  F().Menu.LeaveState(overlay);
  F().Menu.EnterStateQuiet(gsPlaying);
}

// The score count-up of the stage-complete and your-score screens.
void CountUp(const std::string& label, const std::string& nextButton) {
  // Works in whole steps and keeps the rest for the next frame: 0.07 banked gives three steps and
  // leaves about 0.01.
  while (F().CountUpTime > 0.02f) {
    F().CountUpTime -= 0.02f;
    Control& shown = F().C(label);
    long long d = 0;
    // stoll throws on a caption that is empty, not a number or too large; the count then starts
    // again from 0.
    try {
      d = std::stoll(shown.Caption);
    } catch (...) {
      d = 0;
    }
    const long long s = F().GetScore();
    // The caption is read before it is raised, so the button appears one step after the label
    // reaches the score. CountUpStep is called only with a positive difference.
    if (d >= s) F().C(nextButton).Visible = true;
    else shown.Caption = std::to_string(d + CountUpStep(s - d));
  }
}

}  // namespace

// Draws the page's picture centred across the screen and three caption lines around y = 470. A
// missing picture is skipped, a missing font ends the drawing.
void DrawPrehistory(TForm1& form) {
  const plat::Image* picture = form.Images->Find("preh" + std::to_string(PrehistoryPage));
  if (picture)
    form.MyCanvas->Draw(picture, 0, (plat::Device::kWidth - picture->patternWidth) * 0.5f, 0, plat::kBlendAlpha);
  plat::Font* font = form.Fonts->Find("text18");
  if (!font) return;
  const int h = font->TextHeight("X");
  // Keeps the index inside the four pages of kStoryText; the picture above is looked up by the
  // unclamped number.
  const int page = std::clamp(PrehistoryPage, 0, 3);
  for (int i = 0; i < 3; ++i) {
    const std::string line(kStoryText[page][i]);
    // With h = 20 the lines start at 440, 460 and 480, a block of 60 with its middle at 470.
    font->TextOut(*form.MyCanvas, 400 - font->TextWidth(line) / 2.0f, 470 - (1.5f - i) * h, line, plat::kWhite,
                  plat::kWhite);
  }
}

// Registers the click and state handlers; a state gets its Enter, Update and Leave in that order,
// nullptr standing for none. The handlers capture nothing and reach the form through F() when they
// run.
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
                          // FadePos serves as the clock in seconds. It climbs during the fade-in
                          // and, after LeaveState has set it back to 2, falls during the fade-out,
                          // so this one formula does both: 1 gives about half alpha, 2 gives 255.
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

  // A new game.
  OnClick(form, "b_mainmenu_startgame", [] {
    TForm1& f = F();
    f.SetScore(0);
    // A new game takes the profile's progress back to level 1, which locks the other levels on the
    // map again.
    ReachedLevel() = 1;
    LevelNumber = 1;
    f.BoardCleared = f.LifeLost = f.LevelFinished = false;
    f.GameLevel->FreezeTime = f.GameLevel->RushTime = f.GameLevel->WeaponTime = f.GameLevel->ConfuseTime = 0;
    MonsterSpeedFactor = 1.0f;
    BallLife = 100.2f;
    Go(gsMainMenu, gsChooseDifficulty);
  });
  OnClick(form, "b_choosedif_easy", [] {
    F().PlaySound("check");
    ChooseDifficulty(0);
  });
  OnClick(form, "b_choosedif_medium", [] {
    F().PlaySound("check");
    ChooseDifficulty(1);
  });
  OnClick(form, "b_choosedif_hard", [] {
    F().PlaySound("check");
    ChooseDifficulty(2);
  });
  OnClick(form, "b_choosedif_back", [] { Go(gsChooseDifficulty, gsMainMenu); });
  m.Handlers[gsChooseDifficulty] = {[] { F().ShowForm("scr_choosedif"); },
                                    [] {
                                      if (Released(plat::vk::Escape)) Click("b_choosedif_back");
                                    },
                                    [] { F().HideForm("scr_choosedif"); }};

  // The story.
  OnClick(form, "b_prehistory_next", [] { Go(gsPrehistory, gsLevelMap); });
  OnClick(form, "b_prehistory_start", [] { Go(gsPrehistory, gsLevelMap); });
  OnClick(form, "b_prehistory_check", [] {
    Settings.ShowPrehistory = !Settings.ShowPrehistory;
    // The box stands for not showing the story again, so it is drawn with the setting turned
    // round; the same holds when the screen opens.
    SetCheckLook(F().Ctl<Button>("b_prehistory_check"), !Settings.ShowPrehistory);
  });
  m.Handlers[gsPrehistory] = {[] {
                                PrehistoryPage = 0;
                                F().ShowForm("scr_prehistory");
                                F().C("b_prehistory_start").Visible = false;
                                SetCheckLook(F().Ctl<Button>("b_prehistory_check"), !Settings.ShowPrehistory);
                              },
                              [] {
                                if (Released(plat::vk::Return) || Released(plat::vk::Space))
                                  Click("b_prehistory_next");
                                else if (Released(plat::vk::Escape))
                                  Click("b_prehistory_next");
                              },
                              [] { F().HideForm("scr_prehistory"); }};

  // The level map: the keys choose the level.
  OnClick(form, "b_levelmap_start", [] {
    F().PlaySound("check");
    F().Bank.StopMusic(F().Bank.Music1);
    F().Bank.PlayMusic(F().Bank.Music2);
    Go(gsLevelMap, gsPlaying, false);
  });
  m.Handlers[gsLevelMap] = {[] {
                              RefreshLevelMap();
                              F().ShowForm("scr_levelmap");
                            },
                            [] {
                              if (Released(plat::vk::Return) || Released(plat::vk::Space)) {
                                Click("b_levelmap_start");
                              } else if (Released(plat::vk::Left) || Released(plat::vk::Up)) {
                                // LevelNumber stays between 1 and the reached level; at either end
                                // the key does nothing, without a sound.
                                if (LevelNumber > 1) {
                                  --LevelNumber;
                                  F().PlaySound("check");
                                  RefreshLevelMap();
                                }
                              } else if (Released(plat::vk::Right) || Released(plat::vk::Down)) {
                                if (LevelNumber < ReachedLevel()) {
                                  ++LevelNumber;
                                  F().PlaySound("check");
                                  RefreshLevelMap();
                                }
                              }
                            },
                            [] {
                              // Runs twice when the game enters the level start from its own
                              // enter handler: harmless on a hidden screen.
                              RemoveLevelMapPrompt();
                              F().HideForm("scr_levelmap");
                            }};

  // The game itself.
  m.Handlers[gsPlaying] = {[] {
                             // Prepares a fresh level. A return to a level in progress has to
                             // enter Playing quietly to pass this handler by.
                             TForm1& f = F();
                             f.SetCursorVisible(false);
                             f.GameLevel->FreezeTime = 0;
                             MonsterSpeedFactor = 1.0f;
                             f.GameLevel->Build(LevelNumber);
                             // A failed build is logged, and the state change below still takes
                             // place.
                             if (!f.GameLevel->LastError().empty())
                               SDL_Log("level %d: %s", int(LevelNumber), f.GameLevel->LastError().c_str());
                             f.StateTimer = 0;
                             // Playing's own fade-in has just begun, so this request is queued:
                             // the fade is turned round and StartLevel is entered when it ends.
                             f.Menu.EnterState(gsStartLevel);
                           },
                           [] {
                             TForm1& f = F();
                             if (Released(plat::vk::Escape)) {
                               f.PlaySound("check");
                               // Playing is not left for an overlay, because its Leave handler
                               // clears the level the player may come back to.
                               f.Menu.EnterState(gsExitToMenu);
                             }
                             if (Released(plat::vk::F1) || Released('P') || Released(plat::vk::Pause)) {
                               f.PlaySound("check");
                               f.Menu.EnterState(gsPause);
                             }
                             // The life is taken only when LostLife ends, so the count here still
                             // includes the lost one: 2 lives lead to LostLife and then 1, while 1
                             // life means the game is over.
                             if (f.LifeLost) f.Menu.EnterState(f.GetLives() < 2 ? gsGameOver : gsLostLife);
                             if (f.LevelFinished) {
                               // The finished level stays on view for two seconds, timed by
                               // StateTimer, which this handler advances only after the finish.
                               // Level 15 then leads to StageComplete, level 16 to EndGame.
                               if (f.StateTimer >= 2)
                                 f.Menu.EnterState(LevelNumber < kLastLevel ? gsStageComplete : gsEndGame);
                               else
                                 f.AdvanceStateTimer();
                             }
                           },
                           [] { F().GameLevel->ClearLevel(); }};

  m.Handlers[gsStartLevel] = {[] {
                                F().StateTimer = 0;
                                F().PlaySound("startlevel");
                              },
                              [] {
                                TForm1& f = F();
                                f.AdvanceStateTimer();
                                if (f.StateTimer >= 3) {
                                  // Must be quiet: a normal entry would build the level again and
                                  // come back to StartLevel without end.
                                  f.Menu.EnterStateQuiet(gsPlaying);
                                  f.Menu.FadePos = 0;
                                  // The 3 seconds used here would otherwise count towards the
                                  // two-second wait after a finished level.
                                  f.StateTimer = 0;
                                }
                              },
                              nullptr};

  m.Handlers[gsPause] = {[] { F().SetCursorVisible(true); },
                         [] {
                           if (Released(plat::vk::F1) || Released('P') || Released(plat::vk::Pause)) {
                             F().PlaySound("check");
                             F().Menu.LeaveState(gsPause);
                             F().SetCursorVisible(false);
                             F().Menu.EnterStateQuiet(gsPlaying);
                           }
                         },
                         [] { F().SetCursorVisible(false); }};

  OnClick(form, "b_exitmm_yes", [] {
    F().Bank.StopMusic(F().Bank.Music2);
    F().Bank.PlayMusic(F().Bank.Music1);
    Go(gsExitToMenu, gsYourScore);
  });
  OnClick(form, "b_exitmm_no", [] {
    F().PlaySound("check");
    F().SetCursorVisible(false);
    ReturnToGame(gsExitToMenu);
  });
  m.Handlers[gsExitToMenu] = {[] {
                                F().SetCursorVisible(true);
                                F().ShowForm("scr_exittomm");
                              },
                              [] {
                                // Escape is tested first, so it wins when it is let go together
                                // with Return or Space, and the game goes on.
                                if (Released(plat::vk::Escape)) Click("b_exitmm_no");
                                else if (Released(plat::vk::Return) || Released(plat::vk::Space))
                                  Click("b_exitmm_yes");
                              },
                              [] { F().HideForm("scr_exittomm"); }};

  OnClick(form, "b_howtoplay_next", [] { ReturnToGame(gsHowToPlay); });
  OnClick(form, "b_howtoplay_tips", [] {
    Settings.ShowTips = !Settings.ShowTips;
    SetCheckLook(F().Ctl<Button>("b_howtoplay_tips"), !Settings.ShowTips);
  });
  m.Handlers[gsHowToPlay] = {[] {
                               TForm1& f = F();
                               f.StateTimer = 0;
                               f.SetCursorVisible(true);
                               f.ShowForm("scr_howtoplay");
                               // The tip names the repair key as the player has bound it.
                               const std::string key = Settings.BoundKeyCount > 4
                                                           ? app::KeyName(Settings.BoundKeys[4])
                                                           : std::string();
                               f.C("tiptext").Caption =
                                   "Hold " + (key.empty() ? std::string("the repair key") : key) +
                                   " at a leaking pipe to repair it.";
                               // Puts the actor into a standing pose that keeps its direction
                               // while the tips cover the play; there may be no actor.
                               if (TActor* a = f.GameLevel->Actor) a->SetState(a->FacingRight() ? asStandRight : asStandLeft);
                             },
                             [] {
                               if (Released(plat::vk::Return) || Released(plat::vk::Escape)) Click("b_howtoplay_next");
                             },
                             [] {
                               TForm1& f = F();
                               f.SetCursorVisible(false);
                               // Prompts over the pipes end with the tips; each pointer is cleared
                               // so that no pipe refers to a killed sprite.
                               for (TTube* pipe : f.GameLevel->Pipes) {
                                 if (TPrompt* p = pipe->Prompt) p->Kill();
                                 pipe->Prompt = nullptr;
                               }
                               f.HideForm("scr_howtoplay");
                             }};

  m.Handlers[gsLostLife] = {[] {
                              F().LifeLost = true;
                              F().StateTimer = 0;
                              F().PlaySound("lostlife");
                            },
                            [] {
                              TForm1& f = F();
                              // LeaveState puts FadePos back to this state's short duration, below
                              // 0.6, so the block runs once, after which the fade-out leads to
                              // play.
                              if (f.Menu.FadePos > 0.6f) {
                                f.Menu.LeaveState(gsLostLife);
                                if (TActor* a = f.GameLevel->Actor) {
                                  a->Respawn();
                                  a->BlinkTime = 2.0f;
                                }
                                f.Menu.EnterStateQuiet(gsPlaying);
                              }
                            },
                            [] {
                              TForm1& f = F();
                              // Playing checks this flag on its updates and would enter LostLife
                              // again if it stayed set.
                              f.LifeLost = false;
                              f.SetLives(f.GetLives() - 1);
                              if (f.ParticleManager) f.ParticleManager->Spawn("life_change.pss", {224, 44});
                            }};

  m.Handlers[gsGameOver] = {[] {
                              F().Bank.StopMusic(F().Bank.Music2);
                              F().Bank.PlayMusic(F().Bank.Music3);
                              F().PlaySound("gameover");
                              F().ShowForm("scr_gameover");
                            },
                            [] {
                              const float t = F().Menu.FadePos;
                              const bool key = Released(plat::vk::Return) || Released(plat::vk::Space) ||
                                               Released(plat::vk::Escape);
                              // FadePos counts the seconds on view: a key works after the first,
                              // and after the fourth the screen goes on by itself.
                              if ((t > 1 && key) || t > 4) Go(gsGameOver, gsYourScore, false);
                            },
                            [] { F().HideForm("scr_gameover"); }};

  OnClick(form, "b_stagecomplete_next", [] {
    TForm1& f = F();
    // A second click during the fade would raise LevelNumber twice and skip a level.
    if (f.Menu.Fading) return;
    f.Menu.LeaveState(gsStageComplete);
    // Queued behind the first leave: StageComplete fades out, then Playing's Leave handler clears
    // the level, and only then is the map entered.
    f.Menu.LeaveState(gsPlaying);
    ++LevelNumber;
    // Replaying an early level must not lower the progress: after level 3 with 7 reached,
    // LevelNumber is 4 and 7 stays.
    ReachedLevel() = std::max(ReachedLevel(), int(LevelNumber));
    f.Menu.EnterState(gsLevelMap);
  });
  m.Handlers[gsStageComplete] = {[] {
                                   TForm1& f = F();
                                   CancelTimedEffects(*f.GameLevel);
                                   f.LevelFinished = true;
                                   f.StateTimer = 0;
                                   f.CountUpTime = 0;
                                   // CountUp takes its running number from this caption, so it has
                                   // to begin at 0 here.
                                   f.C("sc_score").Caption = "0";
                                   f.PlaySound("stagecomplete");
                                 },
                                 [] {
                                   TForm1& f = F();
                                   f.AdvanceStateTimer();
                                   if (f.StateTimer > 0.1f) {
                                     f.CountUpTime += FrameTime;
                                     if (!f.C("scr_stagecomplete").Visible) {
                                       f.ShowForm("scr_stagecomplete");
                                       f.SetCursorVisible(true);
                                     }
                                   }
                                   CountUp("sc_score", "b_stagecomplete_next");
                                   // The first press fills in the full score; CountUp then finds
                                   // it reached and shows the button, and the next press goes on.
                                   if (Released(plat::vk::Return) || Released(plat::vk::Space)) {
                                     if (f.C("b_stagecomplete_next").Visible) Click("b_stagecomplete_next");
                                     else f.C("sc_score").Caption = std::to_string(f.GetScore());
                                   }
                                 },
                                 [] {
                                   TForm1& f = F();
                                   f.LevelFinished = false;
                                   // Hidden again for the next stage, where its visibility tells
                                   // that the count has finished.
                                   f.C("b_stagecomplete_next").Visible = false;
                                   f.HideForm("scr_stagecomplete");
                                 }};

  m.Handlers[gsEndGame] = {[] {
                             TForm1& f = F();
                             f.StateTimer = 0;
                             f.BoardCleared = false;
                             f.PlaySound("endgame");
                             f.Bank.StopMusic(f.Bank.Music2);
                             f.Bank.PlayMusic(f.Bank.Music3);
                           },
                           [] {
                             TForm1& f = F();
                             f.AdvanceStateTimer();
                             // BoardCleared makes this run once, at 4 seconds; the timer is not
                             // reset, so the picture stays for 5 more until 9.
                             if (f.StateTimer > 4 && !f.BoardCleared) {
                               f.BoardCleared = true;
                               for (TSprite* s : f.SpriteEngine->Sprites())
                                 if (s->Name() != "cursor") s->SetVisible(false);
                               f.SpriteEngine->FreeDead();
                               f.GameLevel->BackgroundImage = nullptr;
                             }
                             if (f.StateTimer > 9) f.Menu.EnterState(gsYourScore);
                           },
                           nullptr};
}

}  // namespace screens
