/*
 * Drives a ScreenFlow by hand, frame by frame, and checks which screens enter and leave, in what
 * order and at what fade position. Each state gets a screen that writes into one shared log, so a
 * test reads the whole history as a string of state numbers. The fixture moves the fade position
 * itself and then lets the flow react, which makes the timing exact and free of a window or clock.
 * Two further tests set the fade position directly to check where sliding and growing panels are
 * placed, and how halves and out-of-range numbers are rounded.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/rounding.h"
#include "platform/gui/gui.h"
#include "screens/screen_flow.h"

namespace {

// The log shows states by number: A is written as 4, B as 6 and C as 5.
constexpr ScreenState A = ScreenState::MainMenu, B = ScreenState::Options, C = ScreenState::Help;

// The controller never calls the host: screens that only log need none.
struct NoHost : screens::ScreenHost {
  // A reference has to refer to something, so these getters abort: a test that reaches the host by
  // mistake stops at once. The pointer getters further down can return null instead.
  plat::gui::GuiRoot& Gui() override { std::abort(); }
  plat::Canvas& Canvas() override { std::abort(); }
  plat::ImageSet& Images() override { std::abort(); }
  plat::FontSet& Fonts() override { std::abort(); }
  plat::Device& Device() override { std::abort(); }
  SpriteEngine& Sprites() override { std::abort(); }
  LevelController& Level() override { std::abort(); }
  ScreenFlow& Menu() override { std::abort(); }
  SoundBank& Bank() override { std::abort(); }
  screens::KeyTables& Keys() override { std::abort(); }
  persist::SavedSettings& Settings() override { std::abort(); }
  GameSession& Session() override { std::abort(); }
  screens::MenuState& MenuMemory() override { std::abort(); }
  float FrameTime() const override { return 0; }
  particles::ParticleManager* Particles() override { return nullptr; }
  ShareScreen* Share() override { return nullptr; }
  MenuCursor* Cursor() override { return nullptr; }
  void PlaySound(const std::string&) override {}
  void SaveConfig() override {}
  void Close() override {}
  bool Headless() const override { return true; }
  float MouseX() const override { return 0; }
  float MouseY() const override { return 0; }
};

// A screen that writes its enter and leave into a log; an extra action may run on enter.
class LogScreen : public screens::Screen {
 public:
  // The log is held by reference, so the screens of one test write into a single list in call
  // order. It has to outlive every Enter and Leave call.
  LogScreen(screens::ScreenHost& host, std::vector<std::string>& log, int state, float duration)
      : Screen(host), log_(log), name_(std::to_string(state)), duration_(duration) {}
  float Duration() const override { return duration_; }
  void Enter() override {
    // The entry is written before the extra action runs. A handler that enters another state
    // therefore shows up in the log ahead of the nested leave and enter.
    log_.push_back("enter " + name_);
    if (OnEnter) OnEnter();
  }
  void Leave() override { log_.push_back("leave " + name_); }
  void Draw() override {}
  std::function<void()> OnEnter;

 private:
  std::vector<std::string>& log_;
  std::string name_;
  float duration_;
};

struct MenuFixture : ::testing::Test {
  NoHost host;
  ScreenFlow menu;
  std::vector<std::string> log;

  void SetUp() override {
    // Tests begin outside every registered screen; the first test relies on seeing None from
    // inside the enter handler.
    menu.CurrentState = ScreenState::None;
    // The form screens of the test take the 0.35 s slide; the game's own states are instant.
    for (int s = 0; s < kStateCount; ++s) {
      const bool form = ScreenState(s) == A || ScreenState(s) == B || ScreenState(s) == C;
      menu.Register(ScreenState(s),
                    std::make_unique<LogScreen>(host, log, s, form ? screens::kFormFade : screens::kInstant));
    }
  }
  // The downcast holds because SetUp registers a LogScreen for each state number below
  // kStateCount.
  LogScreen& ScreenAt(ScreenState s) { return static_cast<LogScreen&>(*menu.ScreenAt(s)); }
  // One frame as the main window runs it.
  void Frame(float dt) {
    // The position has to move before UpdateState, which decides on the new value whether the fade
    // has ended. FadeDir is negative while a screen goes out, so the same line runs both
    // directions.
    menu.FadePos += menu.FadeDir * dt;
    menu.UpdateState(menu.CurrentState);
  }
  // At the default step of 0.05 s the 0.35 s slide takes about seven frames; the tests use counts
  // clearly on one side of that, as float sums are not exact.
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  std::string Log() const {
    std::string s;
    for (const auto& l : log) s += l + "; ";
    return s;
  }
};

TEST_F(MenuFixture, EnterRunsTheHandlerBeforeTheStateChanges) {
  // 99 is a marker that nothing in this test assigns, so a handler that did not run would fail the
  // comparison with None below.
  ScreenState seen = ScreenState(99);
  ScreenAt(A).OnEnter = [&] { seen = menu.CurrentState; };
  menu.EnterState(A);
  EXPECT_EQ(seen, ScreenState::None);
  EXPECT_EQ(menu.CurrentState, A);
  EXPECT_TRUE(menu.Fading);
  Frames(6);  // 0.3 s
  EXPECT_TRUE(menu.Fading);
  Frame(0.1f);  // past 0.35 s: the fade-in ends exactly at the duration
  EXPECT_FALSE(menu.Fading);
  EXPECT_FLOAT_EQ(menu.FadePos, 0.35f);
  Frames(2);
  EXPECT_NEAR(menu.FadePos, 0.45f, 1e-5);  // keeps counting: the time since entering
}

TEST_F(MenuFixture, LeaveThenEnterWaitsForTheFadeOut) {
  menu.EnterState(A);
  Frames(10);
  log.clear();
  menu.LeaveState(A);
  menu.EnterState(B);
  // With A fully shown, both calls only queue: A stays current and nothing is logged until its
  // fade-out is over.
  EXPECT_EQ(menu.CurrentState, A);
  Frames(6);  // 0.3 of the 0.35 s fade-out
  EXPECT_EQ(Log(), "");
  // Eight frames make 0.4 s, past the 0.35 s fade-out, so the leave and the enter both happen
  // within these two frames.
  Frames(2);
  EXPECT_EQ(Log(), "leave 4; enter 6; ");
  EXPECT_EQ(menu.CurrentState, B);
}

TEST_F(MenuFixture, AScreenStillComingInTurnsRound) {
  menu.EnterState(A);
  Frames(2);  // 0.1 s in
  log.clear();
  menu.LeaveState(A);
  menu.EnterState(B);
  EXPECT_LT(menu.FadeDir, 0);
  EXPECT_NEAR(menu.FadePos, 0.1f, 1e-5);  // goes back out from where it is
  // Three frames go back 0.15 s, enough for the 0.1 s already covered; a full fade-out from 0.35 s
  // would still be running.
  Frames(3);
  EXPECT_EQ(Log(), "leave 4; enter 6; ");
}

TEST_F(MenuFixture, SecondClickQueuesBehindTheFirst) {
  menu.EnterState(A);
  Frames(10);
  log.clear();
  menu.LeaveState(A);
  menu.EnterState(B);
  // Nine frames are 0.45 s: 0.35 s takes A out, and B has had barely 0.1 s of its own slide when
  // the second pair of calls arrives.
  Frames(9);  // A gone, B coming in
  menu.LeaveState(B);
  menu.EnterState(C);
  Frames(20);
  EXPECT_EQ(Log(), "leave 4; enter 6; leave 6; enter 5; ");
  EXPECT_EQ(menu.CurrentState, C);
}

TEST_F(MenuFixture, EnteringFromAnEnterHandlerLeavesThePreviousScreenAgain) {
  // The game state enters the level start from its own enter handler.
  ScreenAt(ScreenState::Playing).OnEnter = [this] { menu.EnterState(ScreenState::StartLevel); };
  menu.EnterState(ScreenState::LevelMap);
  Frames(2);
  log.clear();
  menu.LeaveState(ScreenState::LevelMap);
  menu.EnterState(ScreenState::Playing);
  Frames(6);
  // States log as 32 for LevelMap, 11 for Playing and 26 for StartLevel. The nested entry happens
  // while LevelMap is still current, because the state changes after the handler returns, so 32
  // leaves a second time.
  EXPECT_EQ(Log(), "leave 32; enter 11; leave 32; enter 26; ");
  EXPECT_EQ(menu.CurrentState, ScreenState::StartLevel);
}

TEST_F(MenuFixture, QuietEnteringDuringAFadeSkipsTheEnterHandler) {
  menu.EnterState(ScreenState::Playing);
  Frames(2);
  menu.EnterState(ScreenState::Pause);
  Frames(2);
  log.clear();
  menu.LeaveState(ScreenState::Pause);
  // Playing becomes current again without an "enter 11" entry, so resuming from Pause does not
  // rerun its start-up action; the leave of Pause (16) is still logged.
  menu.EnterStateQuiet(ScreenState::Playing);
  Frames(3);
  EXPECT_EQ(Log(), "leave 16; ");
  EXPECT_EQ(menu.CurrentState, ScreenState::Playing);
}

TEST_F(MenuFixture, FadeStartCallsTheSparkleStop) {
  int stops = 0;
  menu.OnFadeStart = [&] { ++stops; };
  menu.EnterState(A);
  Frames(10);
  menu.LeaveState(A);
  // One call comes from the fade-in of A and one from its fade-out.
  EXPECT_EQ(stops, 2);
}

TEST(ScreenItems, SlideGrowAndWobble) {
  // The items keep pointers to these panels, so the panels are declared before the flow and
  // outlive it.
  plat::gui::Panel slide("slide"), grow("grow");
  slide.Left = 100;
  slide.Top = 50;
  slide.Width = 200;
  slide.Height = 40;
  grow.Left = 300;
  grow.Top = 200;
  grow.Width = 200;
  grow.Height = 101;
  NoHost host;
  std::vector<std::string> log;
  ScreenFlow menu;
  menu.Register(ScreenState::GameOver,
                std::make_unique<LogScreen>(host, log, int(ScreenState::GameOver), screens::kFormFade));
  // The state is set directly, without EnterState, because the test places the fade position
  // itself and wants no fade logic in between.
  menu.CurrentState = ScreenState::GameOver;
  menu.ScreenAt(ScreenState::GameOver)->Items = {ScreenItem::SlidingFromRight(&slide), ScreenItem::Growing(&grow)};
  const float d = menu.Duration(ScreenState::GameOver);
  ASSERT_FLOAT_EQ(d, 0.35f);

  // t is the fraction of the fade. The growing panel is scaled by s and shifted by f = 1 - s times
  // half its width, which keeps it centred: at t = 0.45 the height is 101 x 0.55 = 55.55, rounded
  // to 56. At t = 0.9 s is 1.1, so f is -0.1 and both panels overshoot.
  struct Case {
    float t;
    int slideLeft;
    int growLeft, growWidth, growHeight;
    bool childrenHidden;
  };
  const Case cases[] = {
      {0.0f, 100 + 720, 300 + 100, 0, 0, true},     // all the way out, nothing grown
      {0.45f, 100 + 324, 300 + 45, 110, 56, true},  // s = 0.55: f x 720 = 324, f x 100 = 45
      {0.9f, 100 - 72, 300 - 10, 220, 111, false},  // 10 % overshoot
      {1.0f, 100, 300, 200, 101, false},            // at rest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    menu.FadePos = c.t * d;
    menu.ApplyScreenItems();
    EXPECT_EQ(slide.Left, c.slideLeft);
    EXPECT_EQ(slide.Top, 50);
    EXPECT_EQ(grow.Left, c.growLeft);
    EXPECT_EQ(grow.Width, c.growWidth);
    EXPECT_EQ(grow.Height, c.growHeight);
    EXPECT_EQ(grow.ChildrenHidden, c.childrenHidden);
  }
  // Shown: the items wobble around home.
  menu.FadePos = 1.0f;
  menu.ApplyScreenItems();
  // At 1 s, sin(5) x 2 is about -1.92 and rounds to -2, so Left is 98. On the next line cos(8) is
  // about -0.15 and rounds to 0, leaving Top at 200.
  EXPECT_EQ(slide.Left, 100 + int(std::lround(std::sin(1.0 * 5) * 2)));
  EXPECT_EQ(grow.Top, 200 - int(std::lround(std::cos((1 + 1.0 - 1) * 8) * 1)));
}

TEST(ScreenItems, HalvesRoundToEven) {
  // Exact ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. The values just beside
  // a half show that anything else goes to the nearest number: 2.5001 gives 3.
  const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {-3.5, -4},
                                          {1.5, 2}, {0.4999, 0}, {2.5001, 3}};
  for (auto [x, r] : cases) EXPECT_EQ(common::RoundInt(x), r) << x;
  // Out of range saturates instead of being undefined (a map position near 2^31).
  const std::pair<double, int> wild[] = {
      {3e9, INT_MAX}, {-3e9, INT_MIN}, {2147483647.0 + 64, INT_MAX}, {std::nan(""), 0}};
  for (auto [x, r] : wild) EXPECT_EQ(common::RoundInt(x), r) << x;
}

}  // namespace
