// Loading screen layouts (compiled JSON) into the GUI root.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/gui/gui.h"

namespace {

using namespace plat::gui;

// Loads JSON screen layouts into a GuiRoot and checks the control tree that results, first from
// text in memory and then from zip archives written with libzip. One layout sets a wide range of
// fields and is compared value by value; the others go past the nesting limit, carry broken fields
// or repeat a name. The rule behind them is that one layout text is added whole or not at all, and
// that a failed load returns false with a message naming the control at fault. An archive applies
// that rule to each record in turn, so records loaded before a bad one stay in the root.
constexpr const char* kGoodLayout = R"({ "forms": [
  { "type": "form", "name": "scr_demo", "left": 10, "top": 20, "width": 400, "height": 300,
    "visible": false, "caption": "Demo", "color": "#80102030",
    "background": {"image": "dialog", "pattern": 2},
    "children": [
      { "type": "panel", "name": "inner", "left": 5, "top": 6, "width": 200, "height": 100, "enabled": false,
        "children": [
          { "type": "button", "name": "b_go", "left": 1, "top": 2, "width": 120, "height": 40,
            "caption": "Go", "font": "text24", "font_color": "#FFFF0000", "font_color2": "#FF0000FF",
            "align": "right",
            "idle": {"image": "button", "pattern": 0}, "hover": {"image": "button", "pattern": 1},
            "down": {"image": "button", "pattern": 2}, "disabled": {"image": "button", "pattern": 3} }
        ] },
      { "type": "label", "name": "hello", "left": 0, "top": 0, "width": 50, "height": 20,
        "caption": "Hi", "font_color": "#FF00FF00" },
      { "type": "edit", "name": "e_name", "width": 100, "height": 30, "text": "Bob", "max_length": 12,
        "key_capture": true },
      { "type": "listbox", "name": "players", "width": 100, "height": 90, "items": ["a", "b c"],
        "item_height": 30, "select_color": "#C0ABCDEF" },
      { "type": "gauge", "name": "bar_fx", "width": 100, "height": 10, "max": 250, "value": 75,
        "empty": {"image": "gauge", "pattern": 0}, "full": {"image": "gauge", "pattern": 1},
        "bar_color": "#FF112233" },
      { "type": "checkbox", "name": "tips", "width": 100, "height": 20, "checked": true,
        "checked_look": {"image": "checkbox", "pattern": 1}, "unchecked_look": {"image": "checkbox"} },
      { "type": "picture", "name": "deco", "width": 10, "height": 10 }
    ] }
] })";

// Every field checked here has a value in kGoodLayout or a default the loader fills in. The ASSERT
// after each FindAs stops the test before a null pointer is used, so a renamed control or a wrong
// type fails cleanly.
TEST(Layout, GoodLayoutBuildsTheTreeWithEveryField) {
  GuiRoot root;
  std::string error;
  ASSERT_TRUE(root.LoadLayout(kGoodLayout, &error)) << error;

  auto* form = root.FindAs<Form>("scr_demo");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Parent(), &root);
  // Comparing position and size as one vector makes a failure print the four numbers together.
  EXPECT_EQ((std::vector<int>{form->Left, form->Top, form->Width, form->Height}), (std::vector<int>{10, 20, 400, 300}));
  EXPECT_FALSE(form->Visible);
  EXPECT_EQ(form->Caption, "Demo");
  // The eight hex digits are read as one 32-bit number with the first pair in the top byte, so
  // "#80102030" becomes 0x80102030.
  EXPECT_EQ(form->Color, 0x80102030u);
  EXPECT_EQ(form->Background.image, "dialog");
  EXPECT_EQ(form->Background.pattern, 2);
  // Only direct children count: b_go belongs to inner and is not among the seven. The ASSERT also
  // guards the indexes 0 and 6 below, which check that children keep the order of the text.
  ASSERT_EQ(form->Children().size(), 7u);
  EXPECT_EQ(form->Children()[0]->Name(), "inner");
  EXPECT_EQ(form->Children()[6]->Name(), "deco");

  auto* inner = root.FindAs<Panel>("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->Enabled);

  // The lookup starts at the root yet finds a control three levels down, so callers need no path,
  // and names have to be unique across the whole tree.
  auto* go = root.FindAs<Button>("b_go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Parent(), inner);
  EXPECT_EQ((std::vector<int>{go->Left, go->Top, go->Width, go->Height}), (std::vector<int>{1, 2, 120, 40}));
  // Left stays relative to the parent, while ScreenRect adds up the chain: 10 of the form, 5 of
  // the panel and 1 of the button give 16.
  EXPECT_EQ(go->ScreenRect().x, 10 + 5 + 1);
  EXPECT_EQ(go->Caption, "Go");
  EXPECT_EQ(go->FontName, "text24");
  EXPECT_EQ(go->FontColor, 0xFFFF0000u);
  EXPECT_EQ(go->FontColor2, 0xFF0000FFu);
  EXPECT_EQ(go->Align, "right");
  // The four looks share one image and differ only in pattern, 0 to 3, so a look stored in the
  // wrong state shows up here.
  EXPECT_EQ(go->Idle.pattern, 0);
  EXPECT_EQ(go->Hover.pattern, 1);
  EXPECT_EQ(go->Down.pattern, 2);
  EXPECT_EQ(go->Disabled.image, "button");
  EXPECT_EQ(go->Disabled.pattern, 3);

  auto* hello = root.FindAs<Label>("hello");
  ASSERT_NE(hello, nullptr);
  // The layout gives this label no "align", so this is the default; the button above was given
  // "right".
  EXPECT_EQ(hello->Align, "left");
  // One text colour paints the whole line.
  EXPECT_EQ(hello->FontColor2, 0xFF00FF00u);

  auto* edit = root.FindAs<Edit>("e_name");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text, "Bob");
  EXPECT_EQ(edit->MaxLength, 12);
  EXPECT_TRUE(edit->KeyCapture);

  auto* list = root.FindAs<ListBox>("players");
  ASSERT_NE(list, nullptr);
  // Items keep their order, and the space inside "b c" does not split the entry.
  EXPECT_EQ(list->Items, (std::vector<std::string>{"a", "b c"}));
  EXPECT_EQ(list->ItemHeight, 30);
  EXPECT_EQ(list->SelectColor, 0xC0ABCDEFu);

  auto* gauge = root.FindAs<Gauge>("bar_fx");
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->Max, 250);
  EXPECT_EQ(gauge->Value, 75);
  EXPECT_EQ(gauge->Empty.image, "gauge");
  EXPECT_EQ(gauge->Full.pattern, 1);
  EXPECT_EQ(gauge->BarColor, 0xFF112233u);

  auto* box = root.FindAs<CheckBox>("tips");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->Checked);
  EXPECT_EQ(box->CheckedLook.pattern, 1);
  EXPECT_EQ(box->UncheckedLook.image, "checkbox");
  // unchecked_look names an image but no pattern, and the pattern then falls back to 0.
  EXPECT_EQ(box->UncheckedLook.pattern, 0);

  auto* deco = root.FindAs<Picture>("deco");
  ASSERT_NE(deco, nullptr);
  // The JSON type "picture" makes a Picture whose kind is Kind::Image, so code that switches on
  // the kind must expect that name.
  EXPECT_EQ(deco->GetKind(), Control::Kind::Image);
}

// Builds a layout of panels nested one inside the other, p0 outermost. Nested(2) gives
// {"forms":[{"type":"panel","name":"p0","children":[{"type":"panel","name":"p1"}]}]}. The first
// loop leaves each panel's brace open so that the next can go inside it.
std::string Nested(int depth) {
  std::string text = R"({"forms":[)";
  for (int i = 0; i < depth; ++i) {
    // p0 sits directly in the "forms" array, so only later panels need their parent's "children"
    // array opened first.
    if (i) text += R"(,"children":[)";
    text += R"({"type":"panel","name":"p)" + std::to_string(i) + "\"";
  }
  // Closing runs from the inside out: each inner panel ends with its own brace and its parent's
  // children bracket, and the last pass closes p0, which has no such bracket. The forms array and
  // the outer object are closed on return.
  for (int i = 0; i < depth; ++i) text += i + 1 < depth ? "}]" : "}";
  return text + "]}";
}

// Levels count from 1 at the form level, so p31 is the 32nd and still allowed, while p32 is the
// 33rd and refused. The message names the first control past the limit.
TEST(Layout, NestingLimit) {
  GuiRoot deep;
  std::string error;
  EXPECT_TRUE(deep.LoadLayout(Nested(32), &error)) << error;
  EXPECT_NE(deep.Find("p31"), nullptr);

  GuiRoot tooDeep;
  EXPECT_FALSE(tooDeep.LoadLayout(Nested(33), &error));
  EXPECT_NE(error.find("p32: nesting deeper than 32"), std::string::npos) << error;
  // The 32 panels above the refused one were within the limit, yet none of them is added.
  EXPECT_TRUE(tooDeep.Children().empty());
}

// A good form comes first in each text: nothing of it may be added when a
// later control is broken.
std::string AfterGoodForm(const std::string& control) {
  // The control under test becomes the second entry of the array, which is why messages about
  // nameless controls say forms[1]. It is pasted in as raw JSON and need not be an object: "7" is
  // a valid argument.
  return R"({"forms":[{"type":"form","name":"good","children":[{"type":"button","name":"good_b"}]},)" + control + "]}";
}

// Runs each broken text against a fresh root that already holds one form. Messages point at the
// control by its path: "f/g" for a named child, "f/children[0]" for one without a name.
TEST(Layout, BrokenLayoutsAreRejectedWholeWithAMessage) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // a part of the error
  };
  // The first four texts are broken before any control can be read, so they do without
  // AfterGoodForm. The rest go from a control's type and name through its fields to its children,
  // and end with duplicates. Names are compared without regard to case, and a clash inside the
  // text gets another message than a clash with a control already in the root.
  const Case cases[] = {
      {"not JSON", R"({"forms": [ {"type": "form", )", "not JSON"},
      {"not an object", "[1, 2]", "\"forms\""},
      {"no forms", R"({"screens": []})", "no \"forms\" array"},
      {"forms not an array", R"({"forms": {"type": "form"}})", "no \"forms\" array"},
      {"control not an object", AfterGoodForm("7"), "forms[1]: a control must be an object"},
      {"missing type", AfterGoodForm(R"({"name":"x"})"), "forms[1]: missing type"},
      {"missing name", AfterGoodForm(R"({"type":"form"})"), "forms[1]: missing name"},
      {"empty name", AfterGoodForm(R"({"type":"form","name":""})"), "forms[1]: name must be"},
      {"type not a string", AfterGoodForm(R"({"type":3,"name":"x"})"), "forms[1]: type must be a string"},
      {"unknown type", AfterGoodForm(R"({"type":"slider","name":"vol"})"), "vol: unknown type \"slider\""},
      {"text position", AfterGoodForm(R"({"type":"form","name":"f","left":"10"})"), "f: left must be a number"},
      {"fractional size", AfterGoodForm(R"({"type":"form","name":"f","width":10.5})"), "f: width must be a whole"},
      {"huge position", AfterGoodForm(R"({"type":"form","name":"f","top":1e12})"), "f: top is out of range"},
      {"negative size", AfterGoodForm(R"({"type":"form","name":"f","height":-1})"), "f: height must not be negative"},
      {"flag as text", AfterGoodForm(R"({"type":"form","name":"f","visible":"no"})"), "f: visible must be true"},
      {"short colour", AfterGoodForm(R"({"type":"form","name":"f","color":"#FFF"})"), "f: color must be a colour"},
      {"colour not hex", AfterGoodForm(R"({"type":"form","name":"f","color":"#GG000000"})"), "f: color must be"},
      {"colour as number", AfterGoodForm(R"({"type":"form","name":"f","font_color":255})"), "f: font_color must"},
      {"look as text", AfterGoodForm(R"({"type":"button","name":"b","idle":"button:1"})"), "b: idle must be a look"},
      {"look pattern as text", AfterGoodForm(R"({"type":"button","name":"b","down":{"image":"button","pattern":"2"}})"),
       "pattern must be a number"},
      {"bad align", AfterGoodForm(R"({"type":"label","name":"l","align":"middle"})"), "l: align must be"},
      {"items not strings", AfterGoodForm(R"({"type":"listbox","name":"l","items":["a",1]})"), "l: items must be"},
      {"zero item height", AfterGoodForm(R"({"type":"listbox","name":"l","item_height":0})"), "l: item_height"},
      {"negative max length", AfterGoodForm(R"({"type":"edit","name":"e","max_length":-3})"), "e: max_length"},
      {"children not an array", AfterGoodForm(R"({"type":"form","name":"f","children":{}})"), "f: children must"},
      {"broken child",
       AfterGoodForm(R"({"type":"form","name":"f","children":[{"type":"gauge","name":"g","max":"x"}]})"),
       "f/g: max must be a number"},
      {"nameless child", AfterGoodForm(R"({"type":"form","name":"f","children":[{"type":"label"}]})"),
       "f/children[0]: missing name"},
      {"duplicate in the text, other case",
       AfterGoodForm(R"({"type":"form","name":"f","children":[{"type":"label","name":"GOOD_B"}]})"),
       "f/GOOD_B: duplicate name in this layout"},
      {"duplicate of a loaded control", AfterGoodForm(R"({"type":"form","name":"Taken"})"),
       "Taken: duplicate name: already loaded"},
  };
  for (const Case& c : cases) {
    // Adds the case's label to any failure in this pass; without it the shared EXPECT lines would
    // not tell which text failed.
    SCOPED_TRACE(c.what);
    GuiRoot root;
    // "taken" is there for the last case, which loads "Taken". Passing nullptr also shows that a
    // caller may do without the error text.
    ASSERT_TRUE(root.LoadLayout(R"({"forms":[{"type":"form","name":"taken"}]})", nullptr));
    std::string error;
    EXPECT_FALSE(root.LoadLayout(c.text, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Only "taken" is left. The count catches leftovers of any name, and the two lookups below
    // name the valid form and button that came first in the text.
    EXPECT_EQ(root.Children().size(), 1u);
    EXPECT_EQ(root.Find("good"), nullptr);
    EXPECT_EQ(root.Find("good_b"), nullptr);
  }
}

// A GUI archive written with libzip in a scratch folder.
class LayoutArchive : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests of this fixture that run side by side in separate
  // processes do not overwrite each other's archive.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("drainfall_layout_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "gfx.fgg").string();
  }
  // Removes the archive with its folder; gtest calls this even when an ASSERT ended the test body
  // early.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the records into a new archive in the given order, which the loading tests rely on. It
  // returns void because the ASSERT macros need that.
  void Write(const std::vector<std::pair<std::string, std::string>>& records) {
    int err = 0;
    // ZIP_TRUNCATE drops the content of an archive already at this path, so only the given records
    // end up in it.
    zip_t* z = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (auto& [name, text] : records) {
      // The last argument 0 leaves the buffer with the caller, and libzip reads it only when the
      // archive is closed. The records must therefore stay alive and unchanged until zip_close
      // below.
      zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
      ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // The file is written here, not by the add calls, so the archive cannot be opened for reading
    // before this succeeds.
    ASSERT_EQ(zip_close(z), 0);
  }

  std::filesystem::path dir_;
  std::string path_;
};

// notes.txt is passed over for its extension, help.JSON is accepted in spite of its capitals,
// broken.json ends the load and later.json is not reached. "help" sorts before "menu", so the
// order checked below is that of the records, not of their names.
TEST_F(LayoutArchive, LoadsJsonRecordsInOrderAndStopsAtTheFirstBadOne) {
  Write({{"menu.json", R"({"forms":[{"type":"form","name":"scr_menu"}]})"},
         {"notes.txt", "not a layout"},
         {"help.JSON", R"({"forms":[{"type":"form","name":"scr_help"}]})"},
         {"broken.json", R"({"forms":[{"type":"form","name":"scr_broken"},{"type":"form"}]})"},
         {"later.json", R"({"forms":[{"type":"form","name":"scr_later"}]})"}});
  plat::Archive archive;
  ASSERT_TRUE(archive.Open(path_)) << archive.Error();

  GuiRoot root;
  std::string error;
  EXPECT_FALSE(root.LoadFromArchive(archive, &error));
  // The message has two parts: the record's name, to find the file, and the layout error inside
  // it.
  EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find("missing name"), std::string::npos) << error;

  // The two good records stay although the call returned false, so a caller must not take a
  // failure to mean an empty root. scr_broken is missing because its own record was refused whole.
  ASSERT_EQ(root.Children().size(), 2u);
  EXPECT_EQ(root.Children()[0]->Name(), "scr_menu");
  EXPECT_EQ(root.Children()[1]->Name(), "scr_help");
  EXPECT_EQ(root.Find("scr_broken"), nullptr);
  EXPECT_EQ(root.Find("scr_later"), nullptr);
}

// By the time b.json is read, the form from a.json is already in the root, so the clash is
// reported as "already loaded" and not as a duplicate within one layout. Case is ignored here too.
TEST_F(LayoutArchive, DuplicatesAcrossRecordsAreCaught) {
  Write({{"a.json", R"({"forms":[{"type":"form","name":"scr_a"}]})"},
         {"b.json", R"({"forms":[{"type":"form","name":"SCR_A"}]})"}});
  plat::Archive archive;
  ASSERT_TRUE(archive.Open(path_)) << archive.Error();
  GuiRoot root;
  std::string error;
  EXPECT_FALSE(root.LoadFromArchive(archive, &error));
  EXPECT_NE(error.find("b.json"), std::string::npos) << error;
  EXPECT_NE(error.find("already loaded"), std::string::npos) << error;
  EXPECT_EQ(root.Children().size(), 1u);
}

// Needs no scratch folder, so it is a plain TEST; gtest does not let TEST and TEST_F share a suite
// name, hence the separate one.
TEST(LayoutArchiveClosed, AnArchiveThatIsNotOpenIsAnError) {
  plat::Archive archive;
  GuiRoot root;
  std::string error;
  EXPECT_FALSE(root.LoadFromArchive(archive, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
