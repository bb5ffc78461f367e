// The game's own screen layouts against the art they use and the names the
// screens look up: every control the screens find by name is there with the
// right kind, looks name pictures that are drawn, dialog backgrounds fit their
// forms, and the level map's hatches sit on the map's stations.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "art/art.h"
#include "common/levels.h"
#include "databuild/layout_compiler.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One node of a compiled layout, copied out of the parsed document so that it stays valid after
// the file's JSON is gone.
struct Control {
  json node;
  std::string file;
  // The sum of left and top from the form down to this control, as a node's own left and top count
  // from its parent.
  int screenX = 0, screenY = 0;
};

// Every control of every assets/layouts file, by name, and the forms' nodes.
class Layouts : public testing::Test {
 protected:
  // Compiles the layouts once for the whole suite, since the tests only read the result. The text
  // goes through the same CompileLayout step and is then parsed back from its JSON, so the tests
  // look at compiled values and not at the layout source.
  static void SetUpTestSuite() {
    controls_ = new std::map<std::string, Control>();
    for (const auto& entry : fs::directory_iterator(fs::path(DRAINFALL_SOURCE_DIR) / "assets/layouts")) {
      if (entry.path().extension() != ".layout") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const auto result = databuild::CompileLayout(text.str(), entry.path().filename().string());
      // A layout that does not compile ends the collecting here with the compiler's message; the
      // map then holds just the forms read before it.
      ASSERT_TRUE(result.ok()) << result.error;
      const json compiled = json::parse(result.json);
      // Forms start from 0, 0, so a form's screen position is its own left and top.
      for (const json& form : compiled["forms"]) Collect(form, entry.path().filename().string(), 0, 0);
    }
  }
  static void TearDownTestSuite() {
    delete controls_;
    controls_ = nullptr;
  }

  // Walks the tree depth first and files every node, the form included, under its name. Each node
  // needs a name, a left and a top. Names share one map across all files and a later node replaces
  // an earlier one of the same name, so a control can be looked up reliably only while its name is
  // unique; the directory order is not fixed.
  static void Collect(const json& node, const std::string& file, int x, int y) {
    Control c{node, file, x + node["left"].get<int>(), y + node["top"].get<int>()};
    (*controls_)[node["name"].get<std::string>()] = c;
    // Leaf controls may have no children entry at all. For the others the parent's summed position
    // is passed down: a button at 10 in a panel at 30 on a form at 100 ends up at 140.
    if (node.contains("children"))
      for (const json& child : node["children"]) Collect(child, file, c.screenX, c.screenY);
  }

  // Gives null for an unknown name, so callers assert before they read the node. The pointer
  // refers into the map and is good until the suite is torn down.
  static const Control* Find(const std::string& name) {
    auto it = controls_->find(name);
    return it == controls_->end() ? nullptr : &it->second;
  }

  // Static because the suite hooks that fill and free it are static; a pointer so that its life
  // ends in TearDownTestSuite and not at program exit.
  static std::map<std::string, Control>* controls_;
};
std::map<std::string, Control>* Layouts::controls_ = nullptr;

TEST_F(Layouts, ScreensFindTheirControlsWithTheRightKind) {
  // Check boxes and the graphics switches are buttons: the screens set their patterns.
  const std::map<std::string, std::vector<std::string>> byKind = {
      {"form",
       {"scr_entername", "scr_mainmenu",    "scr_help",      "scr_options",   "scr_sound",        "scr_graphics",
        "scr_controls",  "scr_exitgame",    "scr_change",    "scr_create",    "scr_delete",       "scr_highscore",
        "scr_clear",     "scr_yourscoreis", "scr_ycountry",  "scr_sendscore", "scr_choosedif",    "scr_prehistory",
        "scr_levelmap",  "scr_exittomm",    "scr_howtoplay", "scr_gameover",  "scr_stagecomplete"}},
      {"button", {"b_entername_create",   "b_mainmenu_startgame",
                  "b_mainmenu_options",   "b_mainmenu_presshere",
                  "b_mainmenu_highscore", "b_mainmenu_help",
                  "b_mainmenu_exit",      "b_mainmenu_logo",
                  "b_help_back",          "b_help_previous",
                  "b_help_next",          "b_options_back",
                  "b_options_graphics",   "b_options_sound",
                  "b_options_controls",   "b_options_tips",
                  "b_options_prehistory", "b_sound_back",
                  "b_sound_musicmin",     "b_sound_musicmax",
                  "b_sound_fxmin",        "b_sound_fxmax",
                  "b_graphics_back",      "b_fullscreen",
                  "b_antialias",          "b_vsync",
                  "b_controls_back",      "b_controls_default",
                  "b_exit_yes",           "b_exit_no",
                  "b_change_back",        "b_change_delete",
                  "b_change_create",      "b_create_create",
                  "b_create_cancel",      "b_delete_yes",
                  "b_delete_no",          "b_highscore_easy",
                  "b_highscore_medium",   "b_highscore_hard",
                  "b_highscore_back",     "b_highscore_clear",
                  "b_highscore_view",     "b_clear_yes",
                  "b_clear_no",           "b_yourscore_next",
                  "b_ycountry_next",      "b_sendscore_yes",
                  "b_sendscore_no",       "b_choosedif_easy",
                  "b_choosedif_medium",   "b_choosedif_hard",
                  "b_choosedif_back",     "b_prehistory_next",
                  "b_prehistory_start",   "b_prehistory_check",
                  "b_levelmap_start",     "b_exitmm_yes",
                  "b_exitmm_no",          "b_howtoplay_next",
                  "b_howtoplay_tips",     "b_stagecomplete_next"}},
      {"edit", {"edit_name1", "edit_name", "e_ycountry", "spec1", "spec2", "spec3", "spec4", "spec5"}},
      {"label", {"hello", "delete_name", "yourscore", "tiptext", "sc_score", "l_sendscore_sending"}},
      {"listbox", {"players"}},
      {"gauge", {"bar_music", "bar_fx"}},
      {"panel", {"t1", "t2", "t3"}},
  };
  for (const auto& [kind, names] : byKind)
    for (const auto& name : names) {
      const Control* c = Find(name);
      // This has to be an ASSERT: the next line reads through the pointer, and a null one would
      // crash the run instead of naming the control.
      ASSERT_NE(c, nullptr) << name;
      EXPECT_EQ(c->node["type"], kind) << name;
    }
  // The high score table is looked up by built names, name1 to name10 and score1 to score10, so a
  // gap in the numbering fails here.
  for (int i = 1; i <= 10; ++i)
    for (const std::string prefix : {"name", "score"}) {
      const Control* c = Find(prefix + std::to_string(i));
      ASSERT_NE(c, nullptr) << prefix << i;
      EXPECT_EQ(c->node["type"], "label");
    }
  // Forms start hidden, so none shows before its screen brings it up. The lookup needs no null
  // check, because the loop above has already asserted that each form exists.
  for (const auto& form : byKind.at("form")) EXPECT_EQ(Find(form)->node["visible"], false) << form;
  // Edits: the names take 20 characters, the country 30, the key edits capture keys.
  EXPECT_EQ(Find("edit_name1")->node["max_length"], 20);
  EXPECT_EQ(Find("edit_name")->node["max_length"], 20);
  EXPECT_EQ(Find("e_ycountry")->node["max_length"], 30);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Find("spec" + std::to_string(i))->node["key_capture"], true);
  EXPECT_EQ(Find("bar_music")->node["max"], 250);
  EXPECT_EQ(Find("bar_fx")->node["max"], 250);
  // The next button appears only when the score has counted up.
  EXPECT_EQ(Find("b_stagecomplete_next")->node["visible"], false);
}

TEST_F(Layouts, LooksNameDrawnPicturesAndDialogsFitTheirForms) {
  // The pictures are drawn into the book in memory, so the check needs no built data files.
  art::ArtBook book;
  art::DrawAllArt(book);
  for (const auto& [name, c] : *controls_) {
    for (const auto& [key, value] : c.node.items()) {
      // A look is recognised by its shape, an object with an image entry, whatever its key is
      // called. Numbers, strings and the children array fall through here; the children have their
      // own entries in the map.
      if (!value.is_object() || !value.contains("image")) continue;
      const art::Picture* p = book.Find(value["image"].get<std::string>());
      // The message gives file, control and key, because the same picture name can appear in many
      // looks. The lines below read through the pointer, so a picture that was not drawn must stop
      // the test.
      ASSERT_NE(p, nullptr) << c.file << ": " << name << " " << key << "=" << value["image"];
      EXPECT_NE(p->archive, "wdata") << name;
      // Patterns count from 0. A picture with no pattern width counts as a single pattern, so 0 is
      // its one valid index, while one with four patterns accepts 0 to 3.
      EXPECT_LT(value["pattern"].get<int>(), p->patternWidth > 0 ? p->patternCount : 1) << name << " " << key;
      const std::string image = value["image"].get<std::string>();
      // Finding the prefix at position 0 means the name starts with it. Dialog pictures must match
      // their form to the pixel; other backgrounds are not held to that.
      if (key == "background" && image.rfind("dialog_", 0) == 0) {
        EXPECT_EQ(cairo_image_surface_get_width(p->surface.get()), c.node["width"].get<int>()) << name;
        EXPECT_EQ(cairo_image_surface_get_height(p->surface.get()), c.node["height"].get<int>()) << name;
      }
    }
  }
  // The pictures the screens use by name without a layout naming them.
  const art::Picture* logo = book.Find("logo");
  ASSERT_NE(logo, nullptr);
  // Centred on (250, 250), a logo of 300 by 100 covers 100 to 400 across and 200 to 300 down.
  // Another size would move its edges.
  EXPECT_EQ(cairo_image_surface_get_width(logo->surface.get()), 300);  // drawn at (250, 250), centred
  EXPECT_EQ(cairo_image_surface_get_height(logo->surface.get()), 100);
  const art::Picture* checkbox = book.Find("checkbox");
  ASSERT_NE(checkbox, nullptr);
  EXPECT_EQ(checkbox->patternCount, 4);
  // The page names are built from a number, so no layout mentions them and the loop above cannot
  // notice one that was not drawn.
  for (int page = 1; page <= 15; ++page) {
    const art::Picture* p = book.Find("helpscreen" + std::to_string(page));
    ASSERT_NE(p, nullptr) << page;
    EXPECT_EQ(p->archive, "data1");
  }
}

// One hatch a level, centred on its station, and none for a level the game lacks.
TEST_F(Layouts, MapHatchesSitOnTheMapStations) {
  // Stations are given relative to the map form, so its own position is needed to bring the
  // buttons into the same coordinates.
  const Control* form = Find("scr_levelmap");
  ASSERT_NE(form, nullptr);
  for (const common::Level& level : common::kLevels) {
    const int n = level.number;
    const Control* c = Find("map" + std::to_string(n));
    ASSERT_NE(c, nullptr) << "no button map" << n << " in assets/layouts/gameflow.layout";
    EXPECT_EQ(c->node["caption"], std::to_string(n));
    // Taking the form's position off again makes the result independent of where the form stands.
    // A button 40 wide whose left edge is 100 from the form's has its centre at 120. The halving
    // is a whole-number division, so an odd width loses half a pixel: 41 gives 20.
    const int cx = c->screenX - form->screenX + c->node["width"].get<int>() / 2;
    const int cy = c->screenY - form->screenY + c->node["height"].get<int>() / 2;
    EXPECT_EQ(cx, level.stationX) << "map" << n;
    EXPECT_EQ(cy, level.stationY) << "map" << n;
  }
  // Checks the first number past the last level, so a button left behind after a level is taken
  // out gets noticed.
  EXPECT_EQ(Find("map" + std::to_string(common::kLevelCount + 1)), nullptr);
}

}  // namespace
