// A level done: the score counts up, then on to the level map and the next level.
#include <algorithm>

#include "game/bonus.h"
#include "game/level_controller.h"
#include "platform/core/keys.h"
#include "screens/count_up.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

constexpr float kFormAfter = 0.1f;

// Enter resets the timers but does not show the form; Update shows it once StateTimer passes
// kFormAfter and runs the count-up, and the next button moves on to the map.
class StageCompleteScreen : public SceneScreen {
 public:
  explicit StageCompleteScreen(ScreenHost& host) : SceneScreen(host, false) {}

  float Duration() const override { return kFormFade; }
  void Wire() override {
    OnClick("b_stagecomplete_next", [this] {
      ScreenFlow& menu = Host().Menu();
      // A second click during the fade would raise the level number twice.
      if (menu.Fading) return;
      menu.LeaveState(ScreenState::StageComplete);
      menu.LeaveState(ScreenState::Playing);
      ++Session().LevelNumber;
      // Replaying an early level must not lower the mark: after level 4 with 9 reached it stays 9,
      // after level 9 it becomes 10.
      ReachedLevel() = std::max(ReachedLevel(), int(Session().LevelNumber));
      menu.EnterState(ScreenState::LevelMap);
    });
    Grow("scr_stagecomplete");
  }
  void Enter() override {
    ScreenHost& host = Host();
    CancelTimedEffects(host.Level());
    host.Round().LevelFinished = true;
    host.Round().StateTimer = 0;
    countUpTime_ = 0;
    host.C("sc_score").Caption = "0";
    host.PlaySound("stagecomplete");
  }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override {
    ScreenHost& host = Host();
    host.Round().StateTimer += FrameTime();
    if (host.Round().StateTimer > kFormAfter) {
      countUpTime_ += FrameTime();
      // The test makes this run once, not every frame.
      if (!host.C("scr_stagecomplete").Visible) {
        host.ShowForm("scr_stagecomplete");
        host.SetCursorVisible(true);
      }
    }
    CountUp(host, &countUpTime_, "sc_score", "b_stagecomplete_next");
    // While the button is hidden a press writes the final score at once; when it shows, a press
    // goes on.
    if (Released(plat::vk::Return) || Released(plat::vk::Space)) {
      if (host.C("b_stagecomplete_next").Visible) Click("b_stagecomplete_next");
      else host.C("sc_score").Caption = std::to_string(host.GetScore());
    }
  }
  void Leave() override {
    ScreenHost& host = Host();
    host.Round().LevelFinished = false;
    // Hidden again for the next level, as a visible button is what tells Update that a key may go
    // on.
    host.C("b_stagecomplete_next").Visible = false;
    host.HideForm("scr_stagecomplete");
  }
  const SparkleRow& Sparkles() const override { return kSparklesTop; }

 private:
  float countUpTime_ = 0;
};

}  // namespace

std::unique_ptr<Screen> MakeStageCompleteScreen(ScreenHost& host) {
  return std::make_unique<StageCompleteScreen>(host);
}

}  // namespace screens
