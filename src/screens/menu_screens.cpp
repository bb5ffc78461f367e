// The main menu, help, the exit question, options and the three settings
// screens, and the entry into the closing share screen.
#include <SDL.h>

#include <array>

#include "app/form1.h"
#include "platform/core/keys.h"
#include "screens/looks.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

namespace screens {

namespace {

using namespace kit;

using plat::gui::Button;
using plat::gui::Control;
using plat::gui::Edit;
using plat::gui::Gauge;

// Connects the menu and settings buttons to their actions and fills the menu's handler table,
// state by state. Moves between screens go through Go, and Escape clicks the screen's own back or
// exit button, so keys and mouse share one path. Volume, graphics and option changes go into
// Settings at the click, while keys captured on the controls screen wait in editKeys until that
// screen is left. The configuration is saved on leaving the options screen and on a yes to the
// exit question.
constexpr int kHelpPages = 15;
// Volumes run from 0 to 250 in ten steps of 25.
constexpr int kVolumeStep = 25, kMaxVolume = 250;

// The key each key edit "spec1".."spec5" holds.
std::array<int, 5> editKeys{};





// Sets both gauges and all four buttons from the settings when the sound screen opens; later
// clicks update just the half they belong to. At 0 the lowering button is off, at 250 the raising
// one.
void RefreshVolumeButtons() {
  auto& s = Settings;
  F().Ctl<Gauge>("bar_music").Value = s.MusicVolume;
  F().Ctl<Gauge>("bar_fx").Value = s.EffectsVolume;
  F().C("b_sound_musicmax").Enabled = s.MusicVolume < kMaxVolume;
  F().C("b_sound_musicmin").Enabled = s.MusicVolume > 0;
  F().C("b_sound_fxmax").Enabled = s.EffectsVolume < kMaxVolume;
  F().C("b_sound_fxmin").Enabled = s.EffectsVolume > 0;
}

// The limit is tested before the step, so the range holds for volumes that are multiples of 25:
// 225 goes to 250, and a further call at 250 changes nothing.
void ChangeMusic(int delta) {
  int& v = Settings.MusicVolume;
  const bool lower = delta < 0;
  if (lower ? v > 0 : v < kMaxVolume) {
    v += delta;
    // After a step both directions are open again; the test below then shuts the one whose end was
    // reached. Going from 250 to 225 turns the raising button back on this way.
    F().C("b_sound_musicmin").Enabled = true;
    F().C("b_sound_musicmax").Enabled = true;
  }
  if (lower ? v <= 0 : v >= kMaxVolume) F().C(lower ? "b_sound_musicmin" : "b_sound_musicmax").Enabled = false;
  F().Bank.SetMusicVolume(v);
  F().Ctl<Gauge>("bar_music").Value = v;
  F().PlaySound("check");
}

// Works as ChangeMusic does, but passes nothing to the sound bank: the new value goes to Settings
// and the gauge.
void ChangeEffects(int delta) {
  int& v = Settings.EffectsVolume;
  const bool lower = delta < 0;
  if (lower ? v > 0 : v < kMaxVolume) {
    v += delta;
    F().C("b_sound_fxmin").Enabled = true;
    F().C("b_sound_fxmax").Enabled = true;
  }
  if (lower ? v <= 0 : v >= kMaxVolume) F().C(lower ? "b_sound_fxmin" : "b_sound_fxmax").Enabled = false;
  F().Ctl<Gauge>("bar_fx").Value = v;
  F().PlaySound("check");  // at the new volume
}

// Pattern 0 is on and 1 is off, the same for every look, so the picture shows the state even under
// the mouse.
void SetSwitch(const std::string& name, bool on) { SetAllLooks(F().Ctl<Button>(name), on ? 0 : 1); }

// --- key edits -------------------------------------------------------------

void SetEditKey(int i, int code) {
  // Leaves the sets of free keys alone; a caller that changes the binding must return the old key
  // and take the new one itself.
  editKeys[i] = code;
  F().Ctl<Edit>("spec" + std::to_string(i + 1)).Text = app::KeyName(code);
}

// Makes one edit capture a key, and keeps the rule that a key shown in an edit is out of the free
// sets. The edit must already be in the form, or nothing is wired. The handlers run long after
// this call, so they hold i by value.
void WireKeyEdit(TForm1& form, int i) {
  Edit* edit = form.GuiBase.FindAs<Edit>("spec" + std::to_string(i + 1));
  if (!edit) return;
  edit->KeyCapture = true;
  // Shown without a key being chosen: the edit's own key comes back.
  edit->OnBeforeDraw = [i](Edit& e) {
    // An empty text without focus means a capture ended with no choice, as OnCaptureStart cleared
    // it. Once the name is back the test fails, so the key is not taken again at each draw.
    if (!e.Focused() && e.Text.empty()) {
      e.Text = app::KeyName(editKeys[i]);
      F().Keys.TakeKey(editKeys[i]);
    }
  };
  edit->OnCaptureStart = [i](Edit& e) {
    // The edit's own key becomes free first, so pressing the same key again is accepted. editKeys
    // keeps the old code as the one to fall back on.
    F().Keys.ReturnKey(editKeys[i]);
    e.Text.clear();
  };
  edit->OnCaptureKey = [i](Edit& e, int vk, char ch) {
    auto& keys = F().Keys;
    int code = 0;
    // Special keys are matched by key code and come first; the rest are matched by the character
    // typed. A key bound to another action is missing from its set and is turned down, which keeps
    // two actions off one key.
    if (vk > 0 && vk < 256 && keys.FreeSpecialKeys.test(vk)) {
      code = vk;
      keys.FreeSpecialKeys.reset(vk);
    } else if (ch != 0) {
      // Without the cast a character above 127 could be negative where char is signed: 0xE4 would
      // arrive as -28 and fail the range test.
      const int upper = app::UpperKey(static_cast<unsigned char>(ch));
      if (upper > 0 && upper < 256 && app::CapturableCharacter(upper) && keys.FreeCharKeys.test(upper)) {
        code = upper;
        keys.FreeCharKeys.reset(upper);
      }
    }
    if (code == 0) return false;  // not a free key: keep waiting
    // The code and its name are stored before the focus goes, so OnBeforeDraw finds a text and
    // does not bring the old key back.
    editKeys[i] = code;
    e.Text = app::KeyName(code);
    F().GuiBase.SetFocus(nullptr);
    return true;
  };
}

}  // namespace

// Call it once the form's controls exist, since the key edits are looked up right here. The click
// and state handlers capture nothing and reach the form through F() when they run.
void WireMenuScreens(TForm1& form) {
  TGameMenu& m = form.Menu;

  // Main menu.
  OnClick(form, "b_mainmenu_highscore", [] {
    F().PlaySound("check");
    ShownTable = 0;
    Go(CurrentState, gsHighScores, false);
  });
  OnClick(form, "b_mainmenu_options", [] { Go(CurrentState, gsOptions); });
  OnClick(form, "b_mainmenu_help", [] { Go(CurrentState, gsHelp); });
  OnClick(form, "b_mainmenu_exit", [] { Go(CurrentState, gsExitGame); });
  OnClick(form, "b_mainmenu_presshere", [] { Go(CurrentState, gsChangePlayer); });
  OnClick(form, "b_mainmenu_logo", [] { OpenPublisherLink(); });
  // The three handlers stand in the order enter, update, leave.
  m.Handlers[gsMainMenu] = {
      [] {
        F().ShowForm("scr_mainmenu");
        F().C("hello").Caption = "Hello, " + Settings.PlayerName + "!";
      },
      [] {
        if (Released(plat::vk::Escape)) Click("b_mainmenu_exit");
      },
      [] { F().HideForm("scr_mainmenu"); }};

  // Exit question.
  OnClick(form, "b_exit_yes", [] {
    F().Menu.LeaveState(gsExitGame);
    // Saved before the share state is entered, because that state closes the form at once when it
    // has nothing to show.
    F().SaveConfig();
    F().Menu.EnterState(gsShare);
  });
  OnClick(form, "b_exit_no", [] { Go(CurrentState, gsMainMenu); });
  m.Handlers[gsExitGame] = {[] { F().ShowForm("scr_exitgame"); },
                            [] {
                              // Escape is tested first, so it wins if Enter or Space is released
                              // in the same frame.
                              if (Released(plat::vk::Escape)) Click("b_exit_no");
                              else if (Released(plat::vk::Return) || Released(plat::vk::Space)) Click("b_exit_yes");
                            },
                            [] { F().HideForm("scr_exitgame"); }};

  // The closing share screen: closes at once when there is none to show.
  m.Handlers[gsShare] = {[] {
                           TForm1& f = F();
                           if (!f.ShareScreen || !f.ShareScreen->Valid) {
                             // Nothing to show: close now. The state is set first, as
                             // only the share screen lets the window close.
                             if (f.ShareScreen) f.ShareScreen->Countdown = 0;
                             CurrentState = gsShare;
                             f.Close();
                           }
                         },
                         [] {
                           TForm1& f = F();
                           // A missing share screen counts as finished; with one present, the
                           // closing keys do nothing until its countdown has run out.
                           const bool done = !f.ShareScreen || f.ShareScreen->Countdown <= 0;
                           if (done && (Released(plat::vk::Return) || Released(plat::vk::Escape) ||
                                        Released(plat::vk::Space)))
                             f.Close();
                         },
                         nullptr};

  // Help.
  OnClick(form, "b_help_back", [] { Go(CurrentState, gsMainMenu); });
  OnClick(form, "b_help_previous", [] {
    F().PlaySound("check");
    if (F().HelpPage > 0) --F().HelpPage;
  });
  OnClick(form, "b_help_next", [] {
    F().PlaySound("check");
    // Pages count from 0 to 14 and do not wrap round; at either end the click still sounds.
    if (F().HelpPage < kHelpPages - 1) ++F().HelpPage;
  });
  m.Handlers[gsHelp] = {[] {
                          F().HelpPage = 0;
                          F().ShowForm("scr_help");
                        },
                        [] {
                          if (Released(plat::vk::Escape)) Click("b_help_back");
                        },
                        [] { F().HideForm("scr_help"); }};

  // Options.
  OnClick(form, "b_options_back", [] { Go(CurrentState, gsMainMenu); });
  OnClick(form, "b_options_graphics", [] { Go(CurrentState, gsGraphicsOptions); });
  OnClick(form, "b_options_sound", [] { Go(CurrentState, gsSoundOptions); });
  OnClick(form, "b_options_controls", [] { Go(CurrentState, gsControlsOptions); });
  OnClick(form, "b_options_tips", [] {
    Settings.ShowTips = !Settings.ShowTips;
    SetCheckLook(F().Ctl<Button>("b_options_tips"), Settings.ShowTips);
  });
  OnClick(form, "b_options_prehistory", [] {
    Settings.ShowPrehistory = !Settings.ShowPrehistory;
    SetCheckLook(F().Ctl<Button>("b_options_prehistory"), Settings.ShowPrehistory);
  });
  m.Handlers[gsOptions] = {[] {
                             F().ShowForm("scr_options");
                             SetCheckLook(F().Ctl<Button>("b_options_tips"), Settings.ShowTips);
                             SetCheckLook(F().Ctl<Button>("b_options_prehistory"), Settings.ShowPrehistory);
                           },
                           [] {
                             if (Released(plat::vk::Escape)) Click("b_options_back");
                           },
                           [] {
                             F().HideForm("scr_options");
                             // This also covers the sound, graphics and controls screens: their
                             // back buttons return to the options, so what was changed there is
                             // saved when the options are left the next time.
                             F().SaveConfig();
                           }};

  // Sound.
  OnClick(form, "b_sound_back", [] { Go(CurrentState, gsOptions); });
  OnClick(form, "b_sound_musicmin", [] { ChangeMusic(-kVolumeStep); });
  OnClick(form, "b_sound_musicmax", [] { ChangeMusic(kVolumeStep); });
  OnClick(form, "b_sound_fxmin", [] { ChangeEffects(-kVolumeStep); });
  OnClick(form, "b_sound_fxmax", [] { ChangeEffects(kVolumeStep); });
  m.Handlers[gsSoundOptions] = {[] {
                                  F().ShowForm("scr_sound");
                                  RefreshVolumeButtons();
                                },
                                [] {
                                  if (Released(plat::vk::Escape)) Click("b_sound_back");
                                },
                                [] { F().HideForm("scr_sound"); }};

  // Graphics: every change takes effect at once.
  OnClick(form, "b_graphics_back", [] { Go(CurrentState, gsOptions); });
  OnClick(form, "b_fullscreen", [] {
    F().PlaySound("check");
    // The switch starts from what the device reports, not from the setting. The setting follows
    // only if SetFullScreen returns true, and the button is drawn from the device again, so it
    // shows the real mode after a refusal.
    const bool full = !F().Device.FullScreen();
    if (F().Device.SetFullScreen(full)) Settings.FullScreen = full;
    SetSwitch("b_fullscreen", F().Device.FullScreen());
  });
  OnClick(form, "b_antialias", [] {
    F().PlaySound("check");
    // Canvas and images must change together with the setting; the canvas decides which way the
    // switch goes.
    const bool on = !F().MyCanvas->Antialias();
    F().MyCanvas->SetAntialias(on);
    F().Images->SetSmooth(on);
    Settings.Antialias = on;
    SetSwitch("b_antialias", on);
  });
  OnClick(form, "b_vsync", [] {
    Settings.VSync = !Settings.VSync;
    F().Device.SetVSync(Settings.VSync);
    SetSwitch("b_vsync", Settings.VSync);
  });
  m.Handlers[gsGraphicsOptions] = {[] {
                                     F().ShowForm("scr_graphics");
                                     SetSwitch("b_fullscreen", F().Device.FullScreen());
                                     SetSwitch("b_antialias", Settings.Antialias);
                                     SetSwitch("b_vsync", Settings.VSync);
                                   },
                                   [] {
                                     if (Released(plat::vk::Escape)) Click("b_graphics_back");
                                   },
                                   [] { F().HideForm("scr_graphics"); }};

  // Controls.
  for (int i = 0; i < 5; ++i) WireKeyEdit(form, i);
  OnClick(form, "b_controls_back", [] { Go(CurrentState, gsOptions); });
  OnClick(form, "b_controls_default", [] {
    F().PlaySound("check");
    auto& s = Settings;
    for (int i = 0; i < s.BoundKeyCount && i < 5; ++i) {
      // The old key must go back before SetEditKey overwrites editKeys, which holds the only copy
      // of its code here.
      F().Keys.ReturnKey(editKeys[i]);
      s.BoundKeys[i] = DefaultKeys[i];
      SetEditKey(i, DefaultKeys[i]);
    }
    // Taken in a second pass, because the first may free a default again: if the second edit held
    // the first action's default key, returning it would undo a take made one turn earlier.
    for (int i = 0; i < 5; ++i) F().Keys.TakeKey(DefaultKeys[i]);
  });
  m.Handlers[gsControlsOptions] = {[] {
                                     F().ShowForm("scr_controls");
                                     for (int i = 0; i < Settings.BoundKeyCount && i < 5; ++i)
                                       SetEditKey(i, Settings.BoundKeys[i]);
                                   },
                                   [] {
                                     if (Released(plat::vk::Escape)) Click("b_controls_back");
                                   },
                                   [] {
                                     // Ends any key capture still running, then takes the keys.
                                     TForm1& f = F();
                                     if (auto* focused = dynamic_cast<Edit*>(f.GuiBase.FocusedControl()))
                                       if (focused->KeyCapture) f.GuiBase.SetFocus(nullptr);
                                     for (int i = 0; i < Settings.BoundKeyCount && i < 5; ++i) {
                                       Edit& e = f.Ctl<Edit>("spec" + std::to_string(i + 1));
                                       // The edit may have been cleared for a capture that chose
                                       // nothing. OnBeforeDraw would mend that only at the next
                                       // draw, and the form is about to be hidden, so the old key
                                       // is named and taken here.
                                       if (e.Text.empty()) {
                                         e.Text = app::KeyName(editKeys[i]);
                                         f.Keys.TakeKey(editKeys[i]);
                                       }
                                       // From here on the captured keys are the bindings; after a
                                       // capture without a choice, editKeys still holds the
                                       // earlier key and the binding stays as it was.
                                       Settings.BoundKeys[i] = editKeys[i];
                                     }
                                     f.HideForm("scr_controls");
                                   }};
}

}  // namespace screens
