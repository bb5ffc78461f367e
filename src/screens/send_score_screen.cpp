// Whether to send the score; both answers end the game, into the high-score
// table when the score made it in.
#include <optional>

#include "persist/config_file.h"
#include "screens/game_end.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"

namespace screens {

namespace {

constexpr int kHeadlessSendWaitMs = 250;

class SendScoreScreen : public SceneScreen {
 public:
  explicit SendScoreScreen(ScreenHost& host) : SceneScreen(host, false) {}

  float Duration() const override { return kFormFade; }
  void Wire() override {
    OnClick("b_sendscore_yes", [this] { StartSending(); });
    OnClick("b_sendscore_no", [this] { FinishGame(Host(), ScreenState::SendScore); });
    Grow("scr_sendscore");
  }
  void Enter() override {
    ScreenHost& host = Host();
    host.ShowForm("scr_sendscore");
    host.C("b_sendscore_yes").Enabled = true;
    host.C("b_sendscore_no").Enabled = true;
    host.C("l_sendscore_sending").Visible = false;
  }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override {
    if (ScoreSending()) WatchSending();
    else AnswerKeys("b_sendscore_yes", "b_sendscore_no");
  }
  void Leave() override { Host().HideForm("scr_sendscore"); }
  const SparkleRow& Sparkles() const override { return kSparklesInGame; }

 private:
  // Yes: the score goes out on a worker thread while the question stays on
  // screen with "Sending..." (the cursor still moves); the game goes on when
  // the answer or the time-out comes, as it did when the send held the frame.
  void StartSending() {
    ScreenHost& host = Host();
    if (host.Menu().Fading || ScoreSending()) return;
    if (!StartScoreSend(host.GetScore(), Session().Difficulty, Settings().PlayerName, Settings().Country)) return;
    host.C("b_sendscore_yes").Enabled = false;
    host.C("b_sendscore_no").Enabled = false;
    host.C("l_sendscore_sending").Visible = true;
  }

  // Each frame of the question while the score is under way.
  void WatchSending() {
    // Headless frames don't follow the clock: each one gives the worker up to a
    // quarter of a second, so a scripted run sees a quick server's answer on
    // the next frame, while a slow server still lets frames go on.
    if (Host().Headless()) WaitForScoreSend(kHeadlessSendWaitMs);
    const std::optional<scores::SubmitOutcome> outcome = TakeScoreSendOutcome();
    if (!outcome) return;
    if (*outcome == scores::SubmitOutcome::Refused) scores::ShowRefusedMessage();
    FinishGame(Host(), ScreenState::SendScore);
  }
};

}  // namespace

std::unique_ptr<Screen> MakeSendScoreScreen(ScreenHost& host) { return std::make_unique<SendScoreScreen>(host); }

}  // namespace screens
