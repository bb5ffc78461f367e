// The end of a game: the score counts up, the country, and whether to send it.
#include <optional>

#include "app/form1.h"
#include "platform/core/keys.h"
#include "screens/profiles.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

namespace screens {

namespace {

using namespace kit;
using plat::gui::Control;
using plat::gui::Edit;

constexpr int kHeadlessSendWaitMs = 250;

// Both answers end the game; yes first sends the score (see StartSending).
// Without a score server the country screen ends it the same way, as a "no".
void FinishGame(TScreenState from = gsSendScore) {
  TForm1& f = F();
  if (f.Menu.Fading) return;
  f.Bank.StopMusic(f.Bank.Music3);
  f.Bank.PlayMusic(f.Bank.Music1);
  f.PlaySound("check");
  f.Menu.LeaveState(from);
  f.Menu.LeaveState(gsPlaying);
  const int rank = InsertScore(Settings.HighScores[std::min<int>(Difficulty, 2)], Settings.PlayerName, f.GetScore());
  if (rank > 0) {
    ShownTable = Difficulty;
    f.Menu.EnterState(gsHighScores);
  } else {
    f.Menu.EnterState(gsMainMenu);
  }
}

// Yes: the score goes out on a worker thread while the question stays on
// screen with "Sending..." (the cursor still moves); the game goes on when
// the answer or the time-out comes, as it did when the send held the frame.
void StartSending() {
  TForm1& f = F();
  if (f.Menu.Fading || ScoreSending()) return;
  if (!StartScoreSend()) return;
  f.C("b_sendscore_yes").Enabled = false;
  f.C("b_sendscore_no").Enabled = false;
  f.C("l_sendscore_sending").Visible = true;
}

// Each frame of the question while the score is under way.
void WatchSending() {
  TForm1& f = F();
  // Headless frames don't follow the clock: each one gives the worker up to a
  // quarter of a second, so a scripted run sees a quick server's answer on
  // the next frame, while a slow server still lets frames go on.
  if (f.Headless()) WaitForScoreSend(kHeadlessSendWaitMs);
  const std::optional<scores::SubmitOutcome> outcome = TakeScoreSendOutcome();
  if (!outcome) return;
  if (*outcome == scores::SubmitOutcome::Refused) scores::ShowRefusedMessage();
  FinishGame();
}

}  // namespace

void WireScoreScreens(TForm1& form) {
  TGameMenu& m = form.Menu;

  OnClick(form, "b_yourscore_next", [] { Go(gsYourScore, gsYourCountry); });
  m.Handlers[gsYourScore] = {[] {
                               TForm1& f = F();
                               f.ShowForm("scr_yourscoreis");
                               f.SetCursorVisible(true);
                               f.CountUpTime = 0;
                               f.StateTimer = 0;
                               f.C("yourscore").Caption = "0";
                               f.C("b_yourscore_next").Visible = false;
                             },
                             [] {
                               TForm1& f = F();
                               f.AdvanceStateTimer();
                               f.CountUpTime += FrameTime;
                               while (f.CountUpTime > 0.02f) {
                                 f.CountUpTime -= 0.02f;
                                 Control& shown = f.C("yourscore");
                                 long long d = 0;
                                 try {
                                   d = std::stoll(shown.Caption);
                                 } catch (...) {
                                   d = 0;
                                 }
                                 const long long s = f.GetScore();
                                 if (d >= s) f.C("b_yourscore_next").Visible = true;
                                 else shown.Caption = std::to_string(d + CountUpStep(s - d));
                               }
                               if (Released(plat::vk::Return) || Released(plat::vk::Space)) {
                                 if (f.C("b_yourscore_next").Visible) Click("b_yourscore_next");
                                 else f.C("yourscore").Caption = std::to_string(f.GetScore());
                               }
                             },
                             [] { F().HideForm("scr_yourscoreis"); }};

  OnClick(form, "b_ycountry_next", [] {
    if (ScoreServerConfigured()) Go(gsYourCountry, gsSendScore);
    else FinishGame(gsYourCountry);
  });
  m.Handlers[gsYourCountry] = {[] {
                                 TForm1& f = F();
                                 f.ShowForm("scr_ycountry");
                                 f.Ctl<Edit>("e_ycountry").Text = Settings.Country;
                                 f.C("b_ycountry_next").Visible = true;
                                 f.C("b_ycountry_next").Enabled = false;
                                 f.GuiBase.SetFocus(f.GuiBase.Find("e_ycountry"));
                               },
                               [] {
                                 TForm1& f = F();
                                 const bool named = !Trimmed(f.Ctl<Edit>("e_ycountry").Text).empty();
                                 f.C("b_ycountry_next").Enabled = named;
                                 if (named && Released(plat::vk::Return)) Click("b_ycountry_next");
                               },
                               [] {
                                 Settings.Country = F().Ctl<Edit>("e_ycountry").Text;  // as typed
                                 F().HideForm("scr_ycountry");
                               }};

  OnClick(form, "b_sendscore_yes", [] { StartSending(); });
  OnClick(form, "b_sendscore_no", [] { FinishGame(); });
  m.Handlers[gsSendScore] = {[] {
                               TForm1& f = F();
                               f.ShowForm("scr_sendscore");
                               f.C("b_sendscore_yes").Enabled = true;
                               f.C("b_sendscore_no").Enabled = true;
                               f.C("l_sendscore_sending").Visible = false;
                             },
                             [] {
                               if (ScoreSending()) WatchSending();
                               else if (Released(plat::vk::Escape)) Click("b_sendscore_no");
                               else if (Released(plat::vk::Return) || Released(plat::vk::Space))
                                 Click("b_sendscore_yes");
                             },
                             [] { F().HideForm("scr_sendscore"); }};
}

}  // namespace screens
