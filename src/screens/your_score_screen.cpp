// The end of a game: the score counts up.
#include "platform/core/keys.h"
#include "screens/count_up.h"
#include "screens/screen_flow.h"
#include "screens/globals.h"
#include "screens/screen_factories.h"

namespace screens {

namespace {

class YourScoreScreen : public SceneScreen {
 public:
  explicit YourScoreScreen(ScreenHost& host) : SceneScreen(host, false) {}

  float Duration() const override { return kFormFade; }
  void Wire() override {
    OnClick("b_yourscore_next", [this] { Go(ScreenState::YourScore, ScreenState::YourCountry); });
    Grow("scr_yourscoreis");
  }
  void Enter() override {
    ScreenHost& host = Host();
    host.ShowForm("scr_yourscoreis");
    host.SetCursorVisible(true);
    countUpTime_ = 0;
    host.Round().StateTimer = 0;
    host.C("yourscore").Caption = "0";
    host.C("b_yourscore_next").Visible = false;
  }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override {
    ScreenHost& host = Host();
    host.Round().StateTimer += FrameTime;
    countUpTime_ += FrameTime;
    CountUp(host, &countUpTime_, "yourscore", "b_yourscore_next");
    if (Released(plat::vk::Return) || Released(plat::vk::Space)) {
      if (host.C("b_yourscore_next").Visible) Click("b_yourscore_next");
      else host.C("yourscore").Caption = std::to_string(host.GetScore());
    }
  }
  void Leave() override { Host().HideForm("scr_yourscoreis"); }
  const SparkleRow& Sparkles() const override { return kSparklesTop; }

 private:
  float countUpTime_ = 0;
};

}  // namespace

std::unique_ptr<Screen> MakeYourScoreScreen(ScreenHost& host) { return std::make_unique<YourScoreScreen>(host); }

}  // namespace screens
