// Whether to send the score; both answers end the game, into the high-score
// table when the score made it in.
#include <algorithm>

#include "screens/game_menu.h"
#include "screens/globals.h"
#include "screens/profiles.h"
#include "screens/screen_factories.h"
#include "screens/screens.h"
#include "screens/sound_bank.h"

namespace screens {

namespace {

class TSendScoreScreen : public TSceneScreen {
 public:
  explicit TSendScoreScreen(TScreenHost& host) : TSceneScreen(host, false) {}

  float Duration() const override { return kFormFade; }
  void Wire() override {
    OnClick("b_sendscore_yes", [this] { FinishGame(true); });
    OnClick("b_sendscore_no", [this] { FinishGame(false); });
    Grow("scr_sendscore");
  }
  void Enter() override { Host().ShowForm("scr_sendscore"); }
  void Update() override { AnswerKeys("b_sendscore_yes", "b_sendscore_no"); }
  void Leave() override { Host().HideForm("scr_sendscore"); }
  const TSparkleRow& Sparkles() const override { return kSparklesInGame; }

 private:
  void FinishGame(bool send) {
    TScreenHost& host = Host();
    TGameMenu& menu = host.Menu();
    if (menu.Fading) return;
    host.Bank().StopMusic(host.Bank().Music3);
    host.Bank().PlayMusic(host.Bank().Music1);
    host.PlaySound("check");
    menu.LeaveState(gsSendScore);
    menu.LeaveState(gsPlaying);
    const int rank =
        InsertScore(Settings.HighScores[std::min<int>(Difficulty, 2)], Settings.PlayerName, host.GetScore());
    if (rank > 0) {
      ShownTable = Difficulty;
      menu.EnterState(gsHighScores);
    } else {
      menu.EnterState(gsMainMenu);
    }
    if (send) SubmitScore(host.GetScore());
  }
};

}  // namespace

std::unique_ptr<TScreen> MakeSendScoreScreen(TScreenHost& host) { return std::make_unique<TSendScoreScreen>(host); }

}  // namespace screens
