// The high-score tables, one tab per difficulty, and the online page.
#include <algorithm>
#include <cstdint>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "platform/render/font_set.h"
#include "screens/game_end.h"
#include "screens/looks.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"

namespace screens {

namespace {

using plat::gui::Button;

constexpr plat::Argb kTabColours[3] = {0x461BF406, 0x4808DCF6, 0x4698AEFA};
// The row just entered after a game: its name and score in the ranks' gold.
constexpr plat::Argb kNewRowTop = 0xFFFFF0A8, kNewRowBottom = 0xFFFFC04A;
const char* const kTabs[3] = {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard"};

class HighScoresScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_highscore_back", [this] { Go(ScreenState::HighScores, ScreenState::MainMenu); });
    OnClick("b_highscore_clear", [this] { Go(ScreenState::HighScores, ScreenState::ClearScores); });
    OnClick("b_highscore_view", [this] {
      Host().PlaySound("check");
      OpenHighScorePage(MenuMemory().ShownTable);
    });
    for (int i = 0; i < 3; ++i) OnClick(kTabs[i], [this, i] { ShowTable(i, true); });
    SlideFromTop("scr_highscore");
    const plat::gui::Control& cell = Host().C("name1");
    cellTop_ = cell.FontColor;
    cellBottom_ = cell.FontColor2;
    nameWidth_ = cell.Width;
  }
  void Enter() override {
    Host().ShowForm("scr_highscore");
    // Straight after a game, the new entry stands out for this visit.
    newTable_ = MenuMemory().ShownTable;
    newRow_ = MenuMemory().NewScoreRow;
    MenuMemory().NewScoreRow = -1;
    // No score server, no online table to view.
    Host().C("b_highscore_view").Enabled = ScoreServerConfigured();
    ShowTable(MenuMemory().ShownTable, false);
    // The keyboard starts on the tab shown, so only one tab looks chosen.
    Host().Gui().SetFocus(Host().Gui().Find(kTabs[MenuMemory().ShownTable]));
  }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_highscore_back");
  }
  void Leave() override {
    newRow_ = -1;
    Host().HideForm("scr_highscore");
  }
  bool CloseRequested() override { return AskToLeave(ScreenState::HighScores, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesHighScores; }

 private:
  // Shows a difficulty's table (with the click sound when asked).
  void ShowTable(int difficulty, bool sound) {
    ScreenHost& host = Host();
    if (sound) host.PlaySound("check");
    difficulty = std::clamp(difficulty, 0, persist::kTableCount - 1);
    MenuMemory().ShownTable = std::uint8_t(difficulty);
    for (const char* panel : {"t1", "t2", "t3"}) host.C(panel).Color = kTabColours[difficulty];
    for (int i = 0; i < 3; ++i) SetAllLooks(host.Ctl<Button>(kTabs[i]), i == difficulty ? 1 : 0);
    const auto& table = Settings().HighScores[difficulty];
    const int highlighted = difficulty == newTable_ ? newRow_ : -1;
    for (int r = 0; r < 10; ++r) {
      const bool mine = r == highlighted;
      for (const char* column : {"name", "score"}) {
        plat::gui::Control& c = host.C(column + std::to_string(r + 1));
        c.FontColor = mine ? kNewRowTop : cellTop_;
        c.FontColor2 = mine ? kNewRowBottom : cellBottom_;
      }
      plat::gui::Control& name = host.C("name" + std::to_string(r + 1));
      plat::gui::Control& score = host.C("score" + std::to_string(r + 1));
      name.Caption = table[r].Name;
      score.Caption = table[r].Score;
      // A long name takes the room the score leaves, so it keeps its size
      // where it can (scores are right-aligned and mostly short).
      if (plat::Font* font = host.Fonts().Find(score.FontName); font && font->Valid()) {
        constexpr int kGap = 10;
        const int room = score.Left + score.Width - font->TextWidth(score.Caption) - kGap - name.Left;
        name.Width = std::max(nameWidth_, room);
      }
    }
    // The bar behind the new row.
    plat::gui::Control& bar = host.C("p_highscore_new");
    bar.Visible = highlighted >= 0;
    if (highlighted >= 0) bar.Top = host.C("rank" + std::to_string(highlighted + 1)).Top;
  }

  plat::Argb cellTop_ = plat::kWhite, cellBottom_ = plat::kWhite;  // the cells' own colours
  int nameWidth_ = 0;                                              // the name column as laid out
  int newTable_ = 0;
  int newRow_ = -1;  // the row entered after a game, -1 for none
};

}  // namespace

std::unique_ptr<Screen> MakeHighScoresScreen(ScreenHost& host) { return std::make_unique<HighScoresScreen>(host); }

}  // namespace screens
