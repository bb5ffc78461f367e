// Player profiles and the high-score tables.
#include <algorithm>

#include "app/form1.h"
#include "platform/core/keys.h"
#include "screens/looks.h"
#include "screens/profiles.h"
#include "screens/screen_kit.h"
#include "screens/screens.h"

namespace screens {

namespace {

using namespace kit;

using plat::gui::Button;
using plat::gui::Control;
using plat::gui::Edit;
using plat::gui::ListBox;





// Only the returned copy is trimmed; the edit keeps its spaces while the player is still typing.
std::string TrimmedText(const std::string& edit) { return Trimmed(F().Ctl<Edit>(edit).Text); }

// Name screens: the create button works only for a name that is not blank.
void UpdateNameScreen(const std::string& edit, const std::string& button) {
  const bool named = !TrimmedText(edit).empty();
  F().C(button).Enabled = named;
  // Return is tied to the same test as the button, so Enter on a blank name does nothing.
  if (named && Released(plat::vk::Return)) Click(button);
}

// Clears what an earlier visit left in the edit and gives it the focus, so typing works without a
// click first.
void StartNameEdit(const std::string& edit) {
  Edit& e = F().Ctl<Edit>(edit);
  e.Text.clear();
  F().GuiBase.SetFocus(F().GuiBase.Find(edit));
}

// Both arrays are indexed by difficulty, as the score tables are. The clamp in ShowHighScoreTable
// goes by persist::kTableCount, so each array needs an entry for every table.
constexpr plat::Argb kTabColours[3] = {0x461BF406, 0x4808DCF6, 0x4698AEFA};
const char* const kTabs[3] = {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard"};

}  // namespace

// Serves both the tabs, with sound, and the opening of the screen, without it. All the text is
// copied into the captions, so a changed table shows only after another call.
void ShowHighScoreTable(int difficulty, bool sound) {
  if (sound) F().PlaySound("check");
  difficulty = std::clamp(difficulty, 0, persist::kTableCount - 1);
  // Remembered so that the screen opens on the same table next time and the view button asks for
  // the page of the table on show.
  ShownTable = std::uint8_t(difficulty);
  for (const char* panel : {"t1", "t2", "t3"}) F().C(panel).Color = kTabColours[difficulty];
  for (int i = 0; i < 3; ++i) SetAllLooks(F().Ctl<Button>(kTabs[i]), i == difficulty ? 1 : 0);
  const auto& table = Settings.HighScores[difficulty];
  // Rows count from 0 but the controls from 1: table[0] fills name1 and score1, table[9] fills
  // name10 and score10.
  for (int r = 0; r < 10; ++r) {
    F().C("name" + std::to_string(r + 1)).Caption = table[r].Name;
    F().C("score" + std::to_string(r + 1)).Caption = table[r].Score;
  }
}

// Each Handlers entry holds three functions in fixed order: one that shows and fills the form, one
// that polls the keys, and one that hides the form. The buttons carry the actions, and the keys
// only click them.
void WireProfileScreens(TForm1& form) {
  TGameMenu& m = form.Menu;

  // The first start: a name is needed before anything else.
  OnClick(form, "b_entername_create", [] {
    // AddPlayer appends without looking for duplicates, so a second click during the fade would
    // store the name twice.
    if (F().Menu.Fading) return;
    AddPlayer(Settings, TrimmedText("edit_name1"));
    Go(gsEnterName, gsMainMenu);
  });
  m.Handlers[gsEnterName] = {[] {
                               F().ShowForm("scr_entername");
                               StartNameEdit("edit_name1");
                             },
                             [] { UpdateNameScreen("edit_name1", "b_entername_create"); },
                             [] { F().HideForm("scr_entername"); }};

  // Choosing a profile.
  OnClick(form, "b_change_back", [] { Go(gsChangePlayer, gsMainMenu); });
  // The delete question works on CurrentPlayer, which takes over the selected row when this screen
  // is left.
  OnClick(form, "b_change_delete", [] { Go(gsChangePlayer, gsDeletePlayer); });
  OnClick(form, "b_change_create", [] { Go(gsChangePlayer, gsCreatePlayer); });
  m.Handlers[gsChangePlayer] = {
      [] {
        F().ShowForm("scr_change");
        ListBox& list = F().Ctl<ListBox>("players");
        list.Items.clear();
        // Goes by PlayerCount, not by the size of Players: when the last profile is deleted, one
        // blank record stays behind and must not be listed.
        for (int i = 0; i < Settings.PlayerCount; ++i) list.Items.push_back(Settings.Players[i].Name);
        list.ItemIndex = Settings.PlayerCount > 0 ? Settings.CurrentPlayer : -1;
        list.TopIndex = 0;
        // With no profile there is nothing to go back with or to delete, so only create is left.
        // The Escape test below asks for the same count.
        F().C("b_change_back").Enabled = Settings.PlayerCount > 0;
        F().C("b_change_delete").Enabled = Settings.PlayerCount > 0;
        F().C("b_change_create").Enabled = true;
      },
      [] {
        if (Settings.PlayerCount > 0 && Released(plat::vk::Escape)) Click("b_change_back");
      },
      [] {
        // Whatever leaves the screen, the selected profile becomes the current
        // one; with no valid selection the current one stays.
        const int selected = F().Ctl<ListBox>("players").ItemIndex;
        if (selected >= 0 && selected < Settings.PlayerCount) Settings.CurrentPlayer = selected;
        // After the last profile is deleted this reads the blank record DeletePlayer keeps, and
        // the name becomes empty.
        Settings.PlayerName = Settings.Players[Settings.CurrentPlayer].Name;
        F().HideForm("scr_change");
      }};

  OnClick(form, "b_create_create", [] {
    if (F().Menu.Fading) return;
    AddPlayer(Settings, TrimmedText("edit_name"));
    Go(gsCreatePlayer, gsChangePlayer);
  });
  OnClick(form, "b_create_cancel", [] { Go(gsCreatePlayer, gsChangePlayer, false); });
  m.Handlers[gsCreatePlayer] = {[] {
                                  F().ShowForm("scr_create");
                                  StartNameEdit("edit_name");
                                },
                                [] {
                                  // Escape is looked at first and ends the update, so a Return let
                                  // go in the same frame cannot create a profile as well.
                                  if (Released(plat::vk::Escape)) {
                                    Click("b_create_cancel");
                                    return;
                                  }
                                  UpdateNameScreen("edit_name", "b_create_create");
                                },
                                [] { F().HideForm("scr_create"); }};

  OnClick(form, "b_delete_yes", [] {
    // The next profile moves into the freed index. With three profiles and the middle one current,
    // a second yes during the fade would delete the former third.
    if (F().Menu.Fading) return;
    F().PlaySound("check");
    DeletePlayer(Settings, Settings.CurrentPlayer);
    Go(gsDeletePlayer, gsChangePlayer, false);
  });
  OnClick(form, "b_delete_no", [] { Go(gsDeletePlayer, gsChangePlayer); });
  m.Handlers[gsDeletePlayer] = {[] {
                                  F().ShowForm("scr_delete");
                                  F().C("delete_name").Caption = Settings.Players[Settings.CurrentPlayer].Name;
                                },
                                [] {
                                  // Escape comes first, so if it goes up in the same frame as
                                  // Return or Space, the answer is no.
                                  if (Released(plat::vk::Escape)) Click("b_delete_no");
                                  else if (Released(plat::vk::Return) || Released(plat::vk::Space))
                                    Click("b_delete_yes");
                                },
                                [] { F().HideForm("scr_delete"); }};

  // High scores.
  OnClick(form, "b_highscore_back", [] { Go(gsHighScores, gsMainMenu); });
  OnClick(form, "b_highscore_clear", [] { Go(gsHighScores, gsClearScores); });
  OnClick(form, "b_highscore_view", [] {
    F().PlaySound("check");
    OpenHighScorePage(ShownTable);
  });
  // The index is captured by value because the click comes long after this loop has ended.
  for (int i = 0; i < 3; ++i) OnClick(form, kTabs[i], [i] { ShowHighScoreTable(i, true); });
  m.Handlers[gsHighScores] = {[] {
                                F().ShowForm("scr_highscore");
                                // No score server, no online table to view.
                                F().C("b_highscore_view").Enabled = ScoreServerConfigured();
                                // Filling the rows on every entry also makes the table right after
                                // a return from the clear question.
                                ShowHighScoreTable(ShownTable, false);
                              },
                              [] {
                                if (Released(plat::vk::Escape)) Click("b_highscore_back");
                              },
                              [] { F().HideForm("scr_highscore"); }};

  OnClick(form, "b_clear_yes", [] {
    F().PlaySound("check");
    // Takes the whole set of tables, not just the one on show.
    persist::ResetHighScores(Settings.HighScores);
    Go(gsClearScores, gsHighScores, false);
  });
  OnClick(form, "b_clear_no", [] { Go(gsClearScores, gsHighScores); });
  m.Handlers[gsClearScores] = {[] { F().ShowForm("scr_clear"); },
                               [] {
                                 // As with deleting, Escape wins over a yes key in the same frame.
                                 if (Released(plat::vk::Escape)) Click("b_clear_no");
                                 else if (Released(plat::vk::Return) || Released(plat::vk::Space))
                                   Click("b_clear_yes");
                               },
                               [] { F().HideForm("scr_clear"); }};
}

}  // namespace screens
