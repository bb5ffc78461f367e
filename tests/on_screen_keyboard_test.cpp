// The on-screen keyboard on its own: moving over the keys, typing into its
// edit (letters start words in capitals), delete, done, closing, the mouse,
// and the edits' note for characters the game refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/gui/gui.h"

namespace {

using namespace plat::gui;
using plat::InputEvent;
namespace vk = plat::vk;

InputEvent Event(InputEvent::Type type, int key = 0) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

struct Board {
  Board() {
    auto e = std::make_unique<Edit>("name");
    e->Width = 300;
    e->Height = 40;
    edit = static_cast<Edit*>(root.AddChild(std::move(e)));
    keyboard = static_cast<OnScreenKeyboard*>(root.AddChild(std::make_unique<OnScreenKeyboard>()));
    keyboard->OnDone = [this](OnScreenKeyboard&) { ++done; };
    root.SetFocus(edit);
    keyboard->Open(edit);
  }
  // Keys as a pad sends them: arrows move, Enter presses on its release.
  void Press(const std::vector<int>& keys) {
    for (int k : keys) {
      keyboard->KeyDown(Event(InputEvent::Type::KeyDown, k));
      keyboard->KeyUp(Event(InputEvent::Type::KeyUp, k));
    }
  }
  // Where a key is, by its label's first character (space, delete, done: ' ', '<', '>').
  int IndexOf(char label) const {
    const auto& keys = keyboard->Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto& k = keys[i];
      const char shown = k.kind == OnScreenKeyboard::KeyKind::Character ? k.ch
                         : k.kind == OnScreenKeyboard::KeyKind::Space   ? ' '
                         : k.kind == OnScreenKeyboard::KeyKind::Delete  ? '<'
                                                                        : '>';
      if (shown == label) return int(i);
    }
    return -1;
  }
  GuiRoot root;
  Edit* edit = nullptr;
  OnScreenKeyboard* keyboard = nullptr;
  int done = 0;
};

TEST(OnScreenKeyboard, TheArrowsWalkTheKeysAndEnterTypes) {
  Board b;
  EXPECT_EQ(b.keyboard->Selected(), b.IndexOf('A'));                             // names start with a letter
  b.Press({vk::Return});                                                         // "A"
  b.Press({vk::Down, vk::Right, vk::Right, vk::Right, vk::Return, vk::Return});  // "nn"
  EXPECT_EQ(b.edit->Text, "Ann");
  // Left from the first key of a row goes round to its last; Up from the top row to the bottom one.
  b.Press({vk::Up, vk::Up});
  EXPECT_EQ(b.keyboard->Selected(), b.IndexOf('4'));
  b.Press({vk::Left, vk::Left, vk::Left, vk::Left});
  EXPECT_EQ(b.keyboard->Selected(), b.IndexOf('0'));
  b.Press({vk::Up});
  EXPECT_EQ(b.keyboard->Selected(), b.IndexOf('>'));  // the key below, round at the top
  // The space bar, then a capital again; delete takes it back.
  b.keyboard->Press(b.IndexOf(' '));
  b.keyboard->Press(b.IndexOf('B'));
  EXPECT_EQ(b.edit->Text, "Ann B");
  b.keyboard->Press(b.IndexOf('<'));
  EXPECT_EQ(b.edit->Text, "Ann ");
  EXPECT_EQ(b.keyboard->Typed('B'), 'B');
  b.keyboard->Press(b.IndexOf('-'));
  EXPECT_EQ(b.keyboard->Typed('B'), 'B');  // after a dash too
  EXPECT_EQ(b.done, 0);
  b.keyboard->Press(b.IndexOf('>'));
  EXPECT_EQ(b.done, 1);
  EXPECT_FALSE(b.keyboard->IsOpen());
  EXPECT_EQ(b.root.FocusedControl(), b.edit);  // the focus is back on the edit
}

TEST(OnScreenKeyboard, EnterActsOnlyOnAReleaseItSawGoDown) {
  Board b;
  // The release of the A that opened it types nothing.
  b.keyboard->KeyUp(Event(InputEvent::Type::KeyUp, vk::Return));
  EXPECT_EQ(b.edit->Text, "");
  // Esc (a pad's B) closes it on release, keeping what was typed.
  b.Press({vk::Return, vk::Escape});
  EXPECT_EQ(b.edit->Text, "A");
  EXPECT_FALSE(b.keyboard->IsOpen());
  EXPECT_EQ(b.done, 0);
}

TEST(OnScreenKeyboard, TheEditsLimitHolds) {
  Board b;
  b.edit->MaxLength = 3;
  b.Press({vk::Return, vk::Return, vk::Return, vk::Return, vk::Return});
  EXPECT_EQ(b.edit->Text, "Aaa");
}

TEST(OnScreenKeyboard, TheMouseClicksKeysAndClosesItBesideThePanel) {
  Board b;
  const plat::Rect r = b.keyboard->Keys()[std::size_t(b.IndexOf('Z'))].rect;
  auto click = [&](int x, int y) {
    InputEvent e = Event(InputEvent::Type::MouseDown);
    e.x = x, e.y = y, e.button = 1;
    b.root.HandleEvent(e);
    e.type = InputEvent::Type::MouseUp;
    b.root.HandleEvent(e);
  };
  click(r.x + r.w / 2, r.y + r.h / 2);
  EXPECT_EQ(b.edit->Text, "Z");
  const plat::Rect panel = b.keyboard->PanelRect();
  click(panel.x + 2, panel.y + 2);  // on the panel, between keys: nothing
  EXPECT_TRUE(b.keyboard->IsOpen());
  click(5, 5);  // beside it: closed
  EXPECT_FALSE(b.keyboard->IsOpen());
  EXPECT_EQ(b.edit->Text, "Z");
}

// Characters beyond ASCII: taken when the edit's check allows them, refused
// with a note otherwise, never dropped without a word.
TEST(EditCharacters, BeyondAsciiIsTakenOrVisiblyRefused) {
  struct Case {
    const char* what;
    bool check;  // the edit has a check (which takes only "ë")
    std::string typed, text, refused;
  };
  const Case cases[] = {
      {"taken", true, "\xC3\xAB", "Zo\xC3\xAB", ""},
      {"refused by the check", true, "\xC5\x81", "Zo", "\xC5\x81"},
      {"refused without a check", false, "\xC3\xAB", "Zo", "\xC3\xAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiRoot root;
    auto* edit = static_cast<Edit*>(root.AddChild(std::make_unique<Edit>("e")));
    edit->Text = "Zo";
    edit->MaxLength = 3;
    if (c.check) edit->AcceptCharacter = [](std::string_view ch) { return ch == "\xC3\xAB"; };
    root.SetFocus(edit);
    root.HandleEvent(plat::CharEvent(c.typed));
    EXPECT_EQ(edit->Text, c.text);
    EXPECT_EQ(edit->Refused(), c.refused);
    edit->Update(Edit::kRefusedSeconds + 0.1f);
    EXPECT_EQ(edit->Refused(), "");  // the note goes after a while
  }
  // The limit counts characters, not bytes.
  GuiRoot root;
  auto* edit = static_cast<Edit*>(root.AddChild(std::make_unique<Edit>("e")));
  edit->MaxLength = 2;
  edit->AcceptCharacter = [](std::string_view) { return true; };
  root.SetFocus(edit);
  for (int i = 0; i < 3; ++i) root.HandleEvent(plat::CharEvent("\xC3\xAB"));
  EXPECT_EQ(edit->Text, "\xC3\xAB\xC3\xAB");
}

}  // namespace
