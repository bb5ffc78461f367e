// The high-score tables, one tab per difficulty, and the online page.
#include <algorithm>
#include <cstdint>

#include "platform/core/keys.h"
#include "screens/game_menu.h"
#include "screens/globals.h"
#include "screens/looks.h"
#include "screens/screen_factories.h"
#include "screens/screens.h"

namespace screens {

namespace {

using plat::gui::Button;

constexpr plat::Argb kTabColours[3] = {0x461BF406, 0x4808DCF6, 0x4698AEFA};
const char* const kTabs[3] = {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard"};

class THighScoresScreen : public TMenuScreen {
 public:
  using TMenuScreen::TMenuScreen;

  void Wire() override {
    OnClick("b_highscore_back", [this] { Go(gsHighScores, gsMainMenu); });
    OnClick("b_highscore_clear", [this] { Go(gsHighScores, gsClearScores); });
    OnClick("b_highscore_view", [this] {
      Host().PlaySound("check");
      OpenHighScorePage(ShownTable);
    });
    for (int i = 0; i < 3; ++i) OnClick(kTabs[i], [this, i] { ShowTable(i, true); });
    SlideFromTop("scr_highscore");
  }
  void Enter() override {
    Host().ShowForm("scr_highscore");
    // No score server, no online table to view.
    Host().C("b_highscore_view").Enabled = ScoreServerConfigured();
    ShowTable(ShownTable, false);
  }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_highscore_back");
  }
  void Leave() override { Host().HideForm("scr_highscore"); }
  bool CloseRequested() override { return AskToLeave(gsHighScores, gsExitGame); }
  const TSparkleRow& Sparkles() const override { return kSparklesHighScores; }

 private:
  // Shows a difficulty's table (with the click sound when asked).
  void ShowTable(int difficulty, bool sound) {
    TScreenHost& host = Host();
    if (sound) host.PlaySound("check");
    difficulty = std::clamp(difficulty, 0, persist::kTableCount - 1);
    ShownTable = std::uint8_t(difficulty);
    for (const char* panel : {"t1", "t2", "t3"}) host.C(panel).Color = kTabColours[difficulty];
    for (int i = 0; i < 3; ++i) SetAllLooks(host.Ctl<Button>(kTabs[i]), i == difficulty ? 1 : 0);
    const auto& table = Settings.HighScores[difficulty];
    for (int r = 0; r < 10; ++r) {
      host.C("name" + std::to_string(r + 1)).Caption = table[r].Name;
      host.C("score" + std::to_string(r + 1)).Caption = table[r].Score;
    }
  }
};

}  // namespace

std::unique_ptr<TScreen> MakeHighScoresScreen(TScreenHost& host) { return std::make_unique<THighScoresScreen>(host); }

}  // namespace screens
