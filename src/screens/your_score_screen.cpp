// The end of a game: the score counts up.
#include "game/level_controller.h"
#include "platform/core/keys.h"
#include "platform/render/font_set.h"
#include "screens/count_up.h"
#include "screens/game_end.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"

namespace screens {

namespace {

class YourScoreScreen : public SceneScreen {
 public:
  explicit YourScoreScreen(ScreenHost& host) : SceneScreen(host, false) {}

  float Duration() const override { return kFormFade; }
  void Wire() override {
    OnClick("b_yourscore_next", [this] {
      // The country only goes with a sent score: without a server it is not asked.
      if (ScoreServerConfigured()) Go(ScreenState::YourScore, ScreenState::YourCountry);
      else FinishGame(Host(), ScreenState::YourScore);
    });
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
    host.Round().StateTimer += FrameTime();
    countUpTime_ += FrameTime();
    CountUp(host, &countUpTime_, "yourscore", "b_yourscore_next");
    if (Released(plat::vk::Return) || Released(plat::vk::Space)) {
      if (host.C("b_yourscore_next").Visible) Click("b_yourscore_next");
      else host.C("yourscore").Caption = std::to_string(host.GetScore());
    }
  }
  void Leave() override { Host().HideForm("scr_yourscoreis"); }
  const SparkleRow& Sparkles() const override { return kSparklesTop; }

 protected:
  // A game ended by a damaged level file says so under the score, as long as
  // the score is on view (the message box may hide behind a full screen).
  void DrawOverLevel() override {
    const std::string& file = Host().Level().DamagedMap();
    plat::Font* font = Host().Fonts().Find("text18");
    if (file.empty() || !font) return;
    plat::Canvas& canvas = Host().Canvas();
    const std::string lines[] = {"The file of level " + std::to_string(Session().LevelNumber) + " is damaged:", file};
    float y = kNoticeTop;
    for (const std::string& line : lines) {
      const bool wide = font->TextWidth(line) > kNoticeWidth && line.size() > 60;
      const std::string shown = wide ? "..." + line.substr(line.size() - 60) : line;
      font->TextOut(canvas, 400 - font->TextWidth(shown) / 2.0f, y, shown, kNoticeColour, kNoticeColour);
      y += float(font->TextHeight(shown)) + 4;
    }
  }

 private:
  static constexpr float kNoticeTop = 460;
  static constexpr int kNoticeWidth = 760;
  static constexpr plat::Argb kNoticeColour = 0xFFFFC060;
  float countUpTime_ = 0;
};

}  // namespace

std::unique_ptr<Screen> MakeYourScoreScreen(ScreenHost& host) { return std::make_unique<YourScoreScreen>(host); }

}  // namespace screens
