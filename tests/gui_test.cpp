// GUI controls: the tree, event routing, edits, key capture, list boxes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/gui/gui.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"
#include "platform/render/sdl_device.h"
#include "platform/render/sdl_image_set.h"

namespace {

using namespace plat::gui;
using plat::Argb;
using plat::InputEvent;
namespace vk = plat::vk;

// Left and Top are relative to the parent, so a child at 0 in a form at 200 lands at screen x 200.
// The parent takes ownership and the caller keeps a plain pointer, good only while the control
// lives. The cast relies on AddChild returning the very object it was given.
template <class T>
T* Add(Control& parent, const std::string& name, int left, int top, int width, int height) {
  auto control = std::make_unique<T>(name);
  control->Left = left;
  control->Top = top;
  control->Width = width;
  control->Height = height;
  return static_cast<T*>(parent.AddChild(std::move(control)));
}

// Button 1 is the left button and the default; the routing cases pass 3 for the right one. Move
// events carry a button number too, though nothing is held.
InputEvent Mouse(InputEvent::Type type, int x, int y, int button = 1) {
  InputEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = button;
  return e;
}

bool Move(GuiRoot& root, int x, int y) { return root.HandleEvent(Mouse(InputEvent::Type::MouseMove, x, y)); }
bool Down(GuiRoot& root, int x, int y, int button = 1) {
  return root.HandleEvent(Mouse(InputEvent::Type::MouseDown, x, y, button));
}
bool Up(GuiRoot& root, int x, int y, int button = 1) {
  return root.HandleEvent(Mouse(InputEvent::Type::MouseUp, x, y, button));
}
// The move comes first so that the control under the point is already hovered when the press
// arrives, as with a real mouse.
void Click(GuiRoot& root, int x, int y) {
  Move(root, x, y);
  Down(root, x, y);
  Up(root, x, y);
}
// Reports whether the press was used; the answer to the release is dropped. No Char event is sent,
// so a letter passed here types nothing into an ordinary edit.
bool Key(GuiRoot& root, int code) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = code;
  bool used = root.HandleEvent(e);
  e.type = InputEvent::Type::KeyUp;
  root.HandleEvent(e);
  return used;
}
// Sends one Char event per byte and no KeyDown, the counterpart of Key(). Handlers can therefore
// tell the two apart: a typed character arrives with its ch set.
void Type(GuiRoot& root, const std::string& text) {
  for (char ch : text) {
    InputEvent e;
    e.type = InputEvent::Type::Char;
    e.ch = ch;
    root.HandleEvent(e);
  }
}

TEST(GuiTree, FindIsDepthFirstInAnyCaseAndIncludesItself) {
  GuiRoot root;
  auto* form = Add<Form>(root, "scr_Options", 0, 0, 800, 600);
  auto* panel = Add<Panel>(*form, "t1", 0, 0, 100, 100);
  auto* deep = Add<Button>(*panel, "b_Options_Back", 0, 0, 10, 10);
  auto* other = Add<Form>(root, "scr_sound", 0, 0, 800, 600);

  EXPECT_EQ(root.Find("B_OPTIONS_BACK"), deep);
  EXPECT_EQ(root.FindAs<Button>("b_options_back"), deep);
  // The name matches but the control is a Button, so the typed lookup gives null instead of a
  // wrongly cast pointer.
  EXPECT_EQ(root.FindAs<Edit>("b_options_back"), nullptr);
  EXPECT_EQ(form->Find("SCR_OPTIONS"), form);
  EXPECT_EQ(form->Find("scr_sound"), nullptr);  // only below itself
  EXPECT_EQ(root.Find("scr_sound"), other);
  EXPECT_EQ(root.Find("missing"), nullptr);
  EXPECT_EQ(deep->Root(), &root);
  EXPECT_EQ(deep->ScreenRect().x, 0);
}

TEST(GuiTree, FrontAndBackOrderDecidesWhatIsHit) {
  // Three forms over one another: the last child is drawn last and hit first.
  struct Case {
    const char* what;
    const char* name;  // the form moved
    bool toFront;
    std::vector<std::string> order;
  };
  // Orders are listed from back to front. Moving "a" to the front of a, b, c shifts the others
  // down to b, c, a; moving "c" to the back gives c, a, b. Moving the one already in front must
  // change nothing.
  const Case cases[] = {
      {"middle to front", "b", true, {"a", "c", "b"}}, {"first to front", "a", true, {"b", "c", "a"}},
      {"front to front", "c", true, {"a", "b", "c"}},  {"last to back", "c", false, {"c", "a", "b"}},
      {"middle to back", "b", false, {"b", "a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiRoot root;
    for (const char* name : {"a", "b", "c"}) Add<Form>(root, name, 0, 0, 100, 100);
    Control* moved = root.Find(c.name);
    if (c.toFront) moved->BringToFront();
    else moved->SendToBack();
    std::vector<std::string> order;
    for (auto& child : root.Children()) order.push_back(child->Name());
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(moved->Parent(), &root);
    // The forms cover the same 100 x 100 area, so the one hovered at 50,50 shows which is on top:
    // it has to be the last child.
    Move(root, 50, 50);
    EXPECT_EQ(root.HoverControl()->Name(), c.order.back());
  }
}

TEST(GuiRouting, HoverFollowsTheMouseAndSkipsHiddenControls) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 100, 100, 300, 200);
  auto* under = Add<Button>(*form, "under", 10, 10, 100, 50);
  auto* over = Add<Button>(*form, "over", 60, 10, 100, 50);  // later sibling, on top where they meet

  // Form top 100, button top 10 and 20 more give y 130, inside both buttons. Across, "under" spans
  // 110..209 and "over" 160..259: x 120 meets the first alone, while x 180 meets both and must go
  // to the later sibling.
  const int y = 100 + 10 + 20;
  Move(root, 100 + 20, y);
  EXPECT_EQ(root.HoverControl(), under);
  EXPECT_TRUE(under->Hovered());
  Move(root, 100 + 80, y);
  EXPECT_EQ(root.HoverControl(), over);
  EXPECT_FALSE(under->Hovered());
  Move(root, 100 + 200, 100 + 150);
  EXPECT_EQ(root.HoverControl(), form);
  Move(root, 10, 10);
  EXPECT_EQ(root.HoverControl(), nullptr);

  Move(root, 100 + 80, y);
  over->Visible = false;
  // Moving by one pixel sends a fresh event after the hiding. Point 181 is still inside "under",
  // which now has nothing visible above it.
  Move(root, 100 + 81, y);
  EXPECT_EQ(root.HoverControl(), under);

  // A screen hidden under a still mouse: the next update drops the hover.
  form->Visible = false;
  root.UpdateAll(0.016f);
  EXPECT_EQ(root.HoverControl(), nullptr);
  EXPECT_FALSE(under->Hovered());
}

TEST(GuiRouting, ClickFiresOnReleaseOverTheSameEnabledButton) {
  struct Case {
    const char* what;
    int pressX, releaseX;  // A spans 0..99, B 200..299
    int button;
    bool enabledA, formEnabled;
    int clicksA, clicksB;
  };
  // A click needs the left button, a press and a release on the same button, and that button
  // enabled along with its form. Point 150 lies in the gap between A and B. With the form
  // disabled, A's own Enabled is still true, so that case shows that a parent's state counts too.
  const Case cases[] = {
      {"press and release on A", 50, 60, 1, true, true, 1, 0},
      {"press on A, release on B", 50, 250, 1, true, true, 0, 0},
      {"press on B, release on A", 250, 50, 1, true, true, 0, 0},
      {"press on A, release outside", 50, 150, 1, true, true, 0, 0},
      {"right button", 50, 50, 3, true, true, 0, 0},
      {"A disabled", 50, 50, 1, false, true, 0, 0},
      {"form disabled", 50, 50, 1, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiRoot root;
    auto* form = Add<Form>(root, "form", 0, 0, 400, 100);
    auto* a = Add<Button>(*form, "a", 0, 0, 100, 50);
    auto* b = Add<Button>(*form, "b", 200, 0, 100, 50);
    a->Enabled = c.enabledA;
    form->Enabled = c.formEnabled;
    int clicksA = 0, clicksB = 0;
    a->OnClick = [&](Control& sender) {
      EXPECT_EQ(&sender, a);
      ++clicksA;
    };
    b->OnClick = [&](Control&) { ++clicksB; };

    Move(root, c.pressX, 20);
    Down(root, c.pressX, 20, c.button);
    Move(root, c.releaseX, 20);
    Up(root, c.releaseX, 20, c.button);
    EXPECT_EQ(clicksA, c.clicksA);
    EXPECT_EQ(clicksB, c.clicksB);
    // The release has to clear the pressed control even when it gave no click, or the next press
    // would start from a stale one.
    EXPECT_EQ(root.PressedControl(), nullptr);
  }
}

TEST(GuiRouting, PressedOnlyWhileTheLeftButtonIsHeld) {
  GuiRoot root;
  auto* a = Add<Button>(root, "a", 0, 0, 100, 50);
  Move(root, 10, 10);
  Down(root, 10, 10);
  EXPECT_TRUE(a->Pressed());
  // Hover and press are tracked apart: leaving the button ends the hover at once, while the press
  // lasts until the release, wherever that happens.
  Move(root, 300, 300);
  EXPECT_TRUE(a->Pressed());  // still held, though no longer over it
  EXPECT_FALSE(a->Hovered());
  Up(root, 300, 300);
  EXPECT_FALSE(a->Pressed());
}

TEST(GuiRouting, FocusMovesOnClick) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 0, 0, 400, 400);
  auto* first = Add<Edit>(*form, "first", 0, 0, 100, 30);
  auto* second = Add<Edit>(*form, "second", 0, 50, 100, 30);
  auto* list = Add<ListBox>(*form, "list", 0, 100, 100, 90);
  Add<Button>(*form, "button", 0, 200, 100, 30);
  auto* locked = Add<Edit>(*form, "locked", 0, 250, 100, 30);
  locked->Enabled = false;

  struct Step {
    int x, y;
    Control* focus;
  };
  // The steps that expect no focus follow a click that gave an edit the focus. A null result then
  // proves that the focus was cleared, not that it had never been set.
  const Step steps[] = {
      {10, 10, first},  {10, 60, second},    {10, 110, list},
      {10, 10, first},  {10, 210, nullptr},   // a button takes no focus: the focus is cleared
      {10, 60, second}, {10, 350, nullptr},   // the bare form
      {10, 10, first},  {10, 260, nullptr},   // a disabled edit takes nothing
      {10, 10, first},  {600, 500, nullptr},  // no control at all
  };
  for (const Step& s : steps) {
    Click(root, s.x, s.y);
    EXPECT_EQ(root.FocusedControl(), s.focus) << "click at " << s.x << "," << s.y;
  }
  EXPECT_FALSE(first->Focused());
  root.SetFocus(second);
  EXPECT_TRUE(second->Focused());
}

TEST(GuiRouting, KeysAndCharactersReachTheFocusedEditOnly) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 0, 0, 400, 400);
  auto* name = Add<Edit>(*form, "name", 0, 0, 100, 30);
  auto* country = Add<Edit>(*form, "country", 0, 50, 100, 30);

  Type(root, "x");  // nothing focused yet
  Click(root, 10, 10);
  Type(root, "Ann");
  Click(root, 10, 60);
  Type(root, "NZ");
  Key(root, vk::Back);
  EXPECT_EQ(name->Text, "Ann");
  EXPECT_EQ(country->Text, "N");

  // A focused edit that is hidden or disabled takes nothing.
  form->Visible = false;
  Type(root, "q");
  Key(root, vk::Back);
  form->Visible = true;
  country->Enabled = false;
  Type(root, "q");
  EXPECT_EQ(country->Text, "N");
  country->Enabled = true;
  // No click comes between, so the focus has outlived both the hiding and the disabling: the Z
  // goes straight into the same edit and turns N into NZ.
  Type(root, "Z");
  EXPECT_EQ(country->Text, "NZ");
}

TEST(GuiEdit, TypingBackAndMaxLength) {
  struct Case {
    const char* what;
    std::string start;
    int maxLength;
    // Events are fed to the root one by one, without the KeyUp that Key() would add, so the change
    // count comes from presses and characters alone.
    std::vector<InputEvent> input;
    std::string text;
    int changes;
  };
  auto ch = [](char c) {
    InputEvent e;
    e.type = InputEvent::Type::Char;
    e.ch = c;
    return e;
  };
  auto key = [](int code) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = code;
    return e;
  };
  // MaxLength 0 means no limit. With "ab" and a limit of 3, c fits and d and e are dropped without
  // a change report. Back takes both bytes of the two-byte character in one change, and on an
  // empty text reports nothing. Space and ~ are the ends of the accepted range; 9, 127 and 200
  // fall outside it.
  const Case cases[] = {
      {"no limit", "", 0, {ch('a'), ch(' '), ch('~')}, "a ~", 3},
      {"limit stops typing", "ab", 3, {ch('c'), ch('d'), ch('e')}, "abc", 1},
      {"back then type under the limit", "abc", 3, {key(vk::Back), ch('z')}, "abz", 2},
      {"back on empty", "", 0, {key(vk::Back)}, "", 0},
      {"back removes a whole UTF-8 character", "J\xC3\xA9", 0, {key(vk::Back)}, "J", 1},
      {"control and high characters", "", 0, {ch('\t'), ch(char(127)), ch(char(200))}, "", 0},
      {"other keys leave the text", "ab", 0, {key(vk::Left), key(vk::Delete), key('A')}, "ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiRoot root;
    auto* edit = Add<Edit>(root, "edit", 0, 0, 200, 30);
    edit->Text = c.start;
    edit->MaxLength = c.maxLength;
    int changes = 0;
    edit->OnChange = [&](Edit&) { ++changes; };
    root.SetFocus(edit);
    for (const InputEvent& e : c.input) root.HandleEvent(e);
    EXPECT_EQ(edit->Text, c.text);
    EXPECT_EQ(changes, c.changes);
  }
}

// A key edit as the controls screen uses it: it takes a free key code.
struct KeyEdit {
  explicit KeyEdit(Edit* e) : edit(e) {}
  // Not owned: the edit belongs to its parent in the GUI tree, and this pointer is good only as
  // long as the edit stays there.
  Edit* edit;
  std::vector<std::string> log;
  // As codes these are 32, 38 and 65. Letters are held in upper case, which is why the key handler
  // raises typed letters before looking them up.
  std::vector<int> free = {vk::Space, vk::Up, 'A'};

  // The callbacks keep this object's address and a reference to the root, so a KeyEdit must not be
  // moved or destroyed while its edit can still call them.
  void Wire(GuiRoot& root) {
    edit->KeyCapture = true;
    edit->OnCaptureStart = [this](Edit& e) {
      log.push_back("start " + e.Name());
      e.Text.clear();
    };
    edit->OnCaptureEnd = [this](Edit& e) { log.push_back("end " + e.Name()); };
    edit->OnCaptureKey = [this, &root](Edit& e, int code, char ch) {
      // A key press brings its code; a typed character comes with code 0 and is turned into one.
      // Lower-case letters drop by 32 to match the list, so 'a' (97) becomes 65 and 'z' (122)
      // becomes 90.
      int wanted = code ? code : (ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
      log.push_back("key " + std::to_string(code) + " " + std::to_string(int(ch)));
      // Returning false refuses the key: the edit goes on waiting and its text stays as it was.
      if (std::find(free.begin(), free.end(), wanted) == free.end()) return false;
      e.Text = std::to_string(wanted);
      // Dropping the focus inside the handler ends the capture there, so OnCaptureEnd is called
      // before this handler returns, and the log shows "key" followed by "end".
      root.SetFocus(nullptr);
      return true;
    };
  }
};

TEST(GuiKeyCapture, ClickWaitsForAFreeKeyAndFocusLossEndsIt) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 0, 0, 400, 400);
  KeyEdit one{Add<Edit>(*form, "key1", 0, 0, 100, 30)};
  one.edit->Text = "old";
  one.Wire(root);

  Click(root, 10, 10);
  EXPECT_TRUE(one.edit->Focused());
  EXPECT_EQ(one.log, (std::vector<std::string>{"start key1"}));

  // A bound key is refused: the edit keeps waiting and its text is not edited.
  EXPECT_FALSE(Key(root, vk::Left));
  // The z arrives as a character and becomes 90, which is not in the free list. It must not be
  // typed into the edit either, because a waiting edit offers its input to the handler instead of
  // editing its text.
  Type(root, "z");
  EXPECT_TRUE(one.edit->Focused());
  EXPECT_EQ(one.edit->Text, "");
  // The two numbers are the key code and the character: vk::Left gives 37 and 0, the typed z gives
  // 0 and 122.
  EXPECT_EQ(one.log, (std::vector<std::string>{"start key1", "key 37 0", "key 0 122"}));

  // A free character is taken and the handler moves the focus away.
  one.log.clear();
  Type(root, "a");
  EXPECT_EQ(one.edit->Text, "65");
  EXPECT_EQ(root.FocusedControl(), nullptr);
  EXPECT_EQ(one.log, (std::vector<std::string>{"key 0 97", "end key1"}));

  // Waiting again, then clicking elsewhere ends the capture without a key.
  one.log.clear();
  Click(root, 10, 10);
  // This point is on the bare form, so the click clears the focus. The start of the capture had
  // already emptied the "65", and ending without a key does not bring it back.
  Click(root, 300, 300);
  EXPECT_EQ(one.log, (std::vector<std::string>{"start key1", "end key1"}));
  EXPECT_EQ(one.edit->Text, "");
}

TEST(GuiKeyCapture, MovingToAnotherKeyEditEndsTheFirstBeforeTheSecondStarts) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 0, 0, 400, 400);
  std::vector<std::string> log;
  KeyEdit one{Add<Edit>(*form, "key1", 0, 0, 100, 30)};
  KeyEdit two{Add<Edit>(*form, "key2", 0, 50, 100, 30)};
  one.Wire(root);
  two.Wire(root);
  // Both edits now write to one shared log, since separate logs could not show the order between
  // them. The OnCaptureKey set by Wire() stays in place and still takes the Space below.
  for (KeyEdit* k : {&one, &two}) {
    k->edit->OnCaptureStart = [&log](Edit& e) { log.push_back("start " + e.Name()); };
    k->edit->OnCaptureEnd = [&log](Edit& e) { log.push_back("end " + e.Name()); };
  }
  Click(root, 10, 10);
  Click(root, 10, 60);
  EXPECT_EQ(log, (std::vector<std::string>{"start key1", "end key1", "start key2"}));
  // The second edit holds the focus and is waiting, so it gets the key. Space is in its free list
  // and its code, 32, becomes the text.
  Key(root, vk::Space);
  EXPECT_EQ(two.edit->Text, "32");
}

// ---- the keyboard's walk

// A dialog like the game's: buttons whose tops differ by a few pixels still
// make one row; a form that is hidden and a button without a click take no
// part.
TEST(GuiFocusWalk, ReadingOrderSkipsWhatCannotBePressedAndWraps) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 100, 50, 400, 400);
  // An empty handler is enough to count as pressable, since the walk asks whether a click is set
  // and not what it does.
  auto clickable = [](Control* c) {
    c->OnClick = [](Control&) {};
    return c;
  };
  // Added out of order on purpose.
  Control* next = clickable(Add<Button>(*form, "next", 300, 302, 48, 48));
  Control* back = clickable(Add<Button>(*form, "back", 150, 304, 100, 44));
  Control* previous = clickable(Add<Button>(*form, "previous", 10, 302, 48, 48));
  Control* edit = Add<Edit>(*form, "name", 10, 100, 300, 40);
  Control* tick = Add<CheckBox>(*form, "tick", 320, 20, 32, 32);
  Control* top = clickable(Add<Button>(*form, "top", 10, 10, 100, 40));
  Add<Button>(*form, "mute", 10, 200, 100, 40);  // no click: a level-map station
  Control* off = clickable(Add<Button>(*form, "off", 150, 200, 100, 40));
  off->Enabled = false;
  auto* hidden = Add<Form>(root, "hidden", 0, 0, 800, 600);
  hidden->Visible = false;
  clickable(Add<Button>(*hidden, "ghost", 0, 0, 100, 40));

  // "top" and "tick" differ by 10 pixels and share a row, so the left one comes first. At the
  // bottom, "back" starts at 304 and its neighbours at 302; sorting by top alone would put it
  // after "next", but as one row they go by Left: 10, 150, 300.
  const std::vector<Control*> order{top, tick, edit, previous, back, next};
  EXPECT_EQ(root.FocusOrder(), order);

  struct Step {
    bool backwards;
    Control* focus;
  };
  const Step steps[] = {
      {false, top},  {false, tick},    {false, edit}, {false, previous},
      {false, back}, {false, next},    {false, top},  // wraps to the first
      {true, next},                                   // and back round to the last
      {true, back},  {true, previous},
  };
  for (const Step& s : steps) EXPECT_EQ(root.MoveFocus(s.backwards), s.focus);

  // The focus on nothing of the order: forwards starts at the first, backwards at the last.
  root.SetFocus(nullptr);
  EXPECT_EQ(root.MoveFocus(true), next);
  // The focus can be set on a disabled button although the walk leaves it out. MoveFocus finds no
  // place for it in the order and begins again at the first control.
  root.SetFocus(off);
  EXPECT_EQ(root.MoveFocus(false), top);
  form->Visible = false;
  // With the form hidden as well, the order is empty and there is nothing to move to, so the
  // result is null.
  EXPECT_EQ(root.MoveFocus(false), nullptr);
}

TEST(GuiFocusWalk, TheKeyboardPressActsLikeAClick) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 0, 0, 400, 400);
  int clicks = 0;
  auto* button = Add<Button>(*form, "go", 0, 0, 100, 30);
  button->OnClick = [&](Control&) { ++clicks; };
  auto* box = Add<CheckBox>(*form, "tips", 0, 50, 200, 30);
  auto* text = Add<Edit>(*form, "name", 0, 100, 200, 30);

  // Activate() needs no mouse position or focus. Its result says whether the press did something:
  // true for the enabled button and the check box, false for a plain edit or a disabled button.
  EXPECT_TRUE(button->Activate());
  EXPECT_TRUE(box->Activate());
  EXPECT_FALSE(text->Activate());  // typing is its press
  button->Enabled = false;
  EXPECT_FALSE(button->Activate());
  // The second Activate() came while the button was disabled and must not have reached OnClick, so
  // the count stays at one.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(box->Checked);
}

TEST(GuiKeyCapture, AKeyEditWaitsOnlyOncePressedAndKeepsTheFocusAfterItsKey) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 0, 0, 400, 400);
  KeyEdit one{Add<Edit>(*form, "key1", 0, 0, 100, 30)};
  one.edit->Text = "old";
  one.Wire(root);
  // The controls screen keeps the focus on the edit once it has its key.
  one.edit->OnCaptureKey = [&one](Edit& e, int code, char) {
    // This handler compares the code alone, so typed characters, which carry code 0, are refused.
    if (std::find(one.free.begin(), one.free.end(), code) == one.free.end()) return false;
    e.Text = std::to_string(code);
    // Accepting without moving the focus is the point of this test: the edit has to stop waiting
    // on the true result alone.
    return true;
  };

  // Walked onto, the edit does not wait: its keys are the walk's.
  root.SetFocus(one.edit);
  EXPECT_FALSE(one.edit->Waiting());
  // Space is in the free list, so the refusal can only come from the edit not waiting yet. The
  // text is still "old" because the capture start, which would clear it, has not run.
  EXPECT_FALSE(Key(root, vk::Space));
  EXPECT_EQ(one.edit->Text, "old");

  // Pressed, it waits and asks for a key; a refused key keeps it waiting.
  EXPECT_TRUE(one.edit->Activate());
  EXPECT_TRUE(one.edit->Waiting());
  EXPECT_FALSE(one.edit->Activate());  // already waiting
  EXPECT_FALSE(Key(root, vk::Left));
  EXPECT_TRUE(one.edit->Waiting());
  EXPECT_TRUE(Key(root, vk::Up));
  EXPECT_EQ(one.edit->Text, std::to_string(vk::Up));
  EXPECT_FALSE(one.edit->Waiting());
  EXPECT_TRUE(one.edit->Focused());
  // There is no "end" entry: OnCaptureEnd goes with losing the focus during a capture, not with
  // taking a key. The replaced handler logs nothing, so no "key" entries appear.
  EXPECT_EQ(one.log, (std::vector<std::string>{"start key1"}));
}

TEST(GuiCheckBox, ClickTogglesThenReportsChangeBeforeClick) {
  GuiRoot root;
  auto* box = Add<CheckBox>(root, "tips", 0, 0, 200, 30);
  std::vector<std::string> log;
  // Checked already holds the new value when OnChange runs, and OnClick follows it. A click
  // handler can therefore rely on the change having been reported.
  box->OnChange = [&](CheckBox& b) { log.push_back(b.Checked ? "change on" : "change off"); };
  box->OnClick = [&](Control&) { log.push_back("click"); };
  Click(root, 10, 10);
  Click(root, 10, 10);
  Move(root, 10, 10);
  Down(root, 10, 10);
  Up(root, 300, 10);  // released elsewhere: no toggle
  EXPECT_FALSE(box->Checked);
  EXPECT_EQ(log, (std::vector<std::string>{"change on", "click", "change off", "click"}));
}

TEST(GuiListBox, ClickAndArrowKeysSelectAndScroll) {
  GuiRoot root;
  auto* list = Add<ListBox>(root, "players", 100, 100, 200, 90);  // three rows of 30
  list->ItemHeight = 30;
  list->Items = {"p0", "p1", "p2", "p3", "p4", "p5"};
  std::vector<int> changes;
  list->OnChange = [&](ListBox& l) { changes.push_back(l.ItemIndex); };

  // Offset 65 divided by the row height of 30 gives row 2. Offset 89, the last pixel of the list,
  // still gives row 2, so the later clicks select the same item and report no change.
  Click(root, 150, 100 + 65);  // third row
  EXPECT_EQ(list->ItemIndex, 2);
  EXPECT_EQ(root.FocusedControl(), list);
  Click(root, 150, 100 + 65);  // same row: no change
  Click(root, 150, 100 + 89);  // still inside the row
  EXPECT_EQ(changes, (std::vector<int>{2}));

  struct Step {
    int key;
    int index, top;
  };
  // The list scrolls just far enough to show the selection. Going down to item 3 with three rows
  // visible needs TopIndex 1. Coming back from 5 with TopIndex 3, items 4 and 3 are already in
  // view, so scrolling starts only at item 2.
  const Step steps[] = {
      {vk::Down, 3, 1}, {vk::Down, 4, 2}, {vk::Down, 5, 3}, {vk::Down, 5, 3},  // stops at the end
      {vk::Up, 4, 3},   {vk::Up, 3, 3},   {vk::Up, 2, 2},   {vk::Up, 1, 1},   {vk::Up, 0, 0}, {vk::Up, 0, 0},
  };
  for (const Step& s : steps) {
    // The arrows count as used even at either end, where the index cannot move, so they do not
    // fall through to other key handling.
    EXPECT_TRUE(Key(root, s.key));
    EXPECT_EQ(list->ItemIndex, s.index);
    EXPECT_EQ(list->TopIndex, s.top);
  }
  EXPECT_FALSE(Key(root, vk::Return));

  // A click on a scrolled list counts from TopIndex.
  list->TopIndex = 3;
  // Offset 35 is row 1 on screen; with TopIndex 3 that is item 4.
  Click(root, 150, 100 + 35);
  EXPECT_EQ(list->ItemIndex, 4);
  EXPECT_EQ(list->TopIndex, 3);

  // Rows below the items select nothing.
  list->Items.resize(2);
  // The earlier index 4 and top row 3 would lie beyond the two items that are left, so both are
  // set back; -1 stands for no selection.
  list->ItemIndex = -1;
  list->TopIndex = 0;
  // Offset 75 is row 2, but only items 0 and 1 exist.
  Click(root, 150, 100 + 75);
  EXPECT_EQ(list->ItemIndex, -1);

  // Unfocused, the arrows do nothing.
  root.SetFocus(nullptr);
  EXPECT_FALSE(Key(root, vk::Down));
  EXPECT_EQ(list->ItemIndex, -1);
}

TEST(GuiLifetime, RemovedControlsLeaveNoDanglingPointers) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 0, 0, 400, 400);
  auto* panel = Add<Panel>(*form, "panel", 0, 0, 200, 200);
  auto* edit = Add<Edit>(*panel, "edit", 10, 10, 100, 30);
  // The press is left without a release so that focus, hover and press all point at the edit when
  // its panel is destroyed.
  Move(root, 20, 20);
  Down(root, 20, 20);
  ASSERT_EQ(root.FocusedControl(), edit);
  ASSERT_EQ(root.HoverControl(), edit);
  ASSERT_EQ(root.PressedControl(), edit);

  // RemoveChild hands back ownership and reset() destroys the panel with the edit inside it. The
  // root has to drop its pointers to the whole subtree, not just to the control that was removed.
  form->RemoveChild(panel).reset();  // the edit goes with its panel
  EXPECT_EQ(root.FocusedControl(), nullptr);
  EXPECT_EQ(root.HoverControl(), nullptr);
  EXPECT_EQ(root.PressedControl(), nullptr);
  EXPECT_TRUE(form->Children().empty());
  // Every path that used to reach the edit runs on safely.
  Up(root, 20, 20);
  Type(root, "x");
  Key(root, vk::Back);
  root.UpdateAll(0.1f);
  EXPECT_EQ(root.HoverControl(), form);
  // The panel is already destroyed and only its address is passed, so RemoveChild has to compare
  // addresses without looking through the pointer.
  EXPECT_EQ(form->RemoveChild(panel), nullptr);  // no longer a child
}

TEST(GuiLifetime, AButtonMayRemoveItselfFromItsClick) {
  GuiRoot root;
  auto* form = Add<Form>(root, "form", 0, 0, 400, 400);
  auto* button = Add<Button>(*form, "close", 0, 0, 100, 30);
  // The returned owner is thrown away, so the button dies while its own OnClick is still running.
  // Whoever called the handler must not touch the button or its callback state afterwards.
  button->OnClick = [form](Control& self) { form->RemoveChild(&self); };
  Click(root, 10, 10);
  EXPECT_EQ(root.Find("close"), nullptr);
  EXPECT_EQ(root.HoverControl(), nullptr);
  // The hover was emptied with the button. This click's move looks again and finds the form that
  // was beneath it.
  Click(root, 10, 10);
  EXPECT_EQ(root.HoverControl(), form);
}

TEST(GuiLifetime, DetachedControlsMayMoveToAnotherParent) {
  GuiRoot root;
  auto* a = Add<Form>(root, "a", 0, 0, 100, 100);
  auto* b = Add<Form>(root, "b", 200, 0, 100, 100);
  auto* edit = Add<Edit>(*a, "edit", 0, 0, 50, 20);
  root.SetFocus(edit);
  // Ownership passes from one form to the other and the object stays the same, so old pointers to
  // it remain good. Detaching still drops the focus, even though the edit lives on.
  Control* moved = b->AddChild(a->RemoveChild(edit));
  EXPECT_EQ(moved, edit);
  EXPECT_EQ(edit->Parent(), b);
  EXPECT_EQ(root.FocusedControl(), nullptr);
  EXPECT_EQ(edit->ScreenRect().x, 200);
}

// ---- drawing, on the headless device

class GuiDraw : public ::testing::Test {
 protected:
  // The device has to be initialized first, because the canvas and the image set are built on its
  // renderer. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    plat::DeviceOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(device_.Initialize(options, &error)) << error;
    canvas_ = std::make_unique<plat::Canvas>(device_.Renderer());
    images_ = std::make_unique<plat::ImageSet>(device_.Renderer());
    fonts_ = std::make_unique<plat::FontSet>();
  }
  void TearDown() override {
    if (shot_) SDL_FreeSurface(shot_);
  }

  // A picture of solid patterns, w x h each, side by side.
  void AddSolid(const std::string& name, int w, int h, const std::vector<Argb>& colours) {
    // The pixel format has the same layout as Argb, so colours can be filled in without mapping.
    // Four colours of 8 x 8 make a picture 32 x 8, and a Look's index then picks the cell.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w * int(colours.size()), h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      SDL_Rect r{int(i) * w, 0, w, h};
      SDL_FillRect(surface, &r, colours[i]);
    }
    std::string error;
    EXPECT_TRUE(plat::AddSurface(*images_, name, surface, w, h, int(colours.size()), &error)) << error;
    // The surface still belongs to this function after AddSurface and has to be freed here.
    SDL_FreeSurface(surface);
  }

  // The picture is captured after Present, so the pixel checks see the finished frame. The
  // previous capture is freed first, which lets a test call this as often as it likes.
  void Frame() {
    device_.Clear(plat::kBlack);
    DrawContext dc{*canvas_, *images_, *fonts_};
    root_.DrawAll(dc);
    device_.Present();
    if (shot_) SDL_FreeSurface(shot_);
    shot_ = plat::CapturePresented(device_);
    ASSERT_NE(shot_, nullptr);
  }

  // Needs a Frame() beforehand and a point inside the picture; neither is checked. The pitch
  // counts bytes, so the row is found through a byte pointer before indexing whole pixels. Alpha
  // is forced to full so that results compare equal to the opaque colour constants.
  Argb Pixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch;
    return reinterpret_cast<const Uint32*>(row)[x] | 0xFF000000u;
  }

  // Columns of a rectangle where something brighter than black was drawn.
  std::pair<int, int> InkColumns(const SDL_Rect& r) const {
    // Both stay -1 when nothing was drawn. A column counts once one pixel has red above 100, so
    // faint edge pixels of smoothed text are left out.
    int first = -1, last = -1;
    for (int x = r.x; x < r.x + r.w; ++x)
      for (int y = r.y; y < r.y + r.h; ++y)
        if (plat::RedOf(Pixel(x, y)) > 100) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  int BrightestRed(const SDL_Rect& r) const {
    int most = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) most = std::max<int>(most, plat::RedOf(Pixel(x, y)));
    return most;
  }

  // False means that the file could not be opened or that the font set refused it; the callers
  // then skip their test.
  bool LoadTestFont(const std::string& name, int size) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    if (!in) return false;
    // The extra parentheses around the first iterator keep this line from being read as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return fonts_->AddFromMemory(name, std::move(bytes), size, &error);
  }

  // Members are destroyed in reverse order, so the device goes after the canvas and images that
  // use its renderer. Keep it first.
  plat::Device device_;
  std::unique_ptr<plat::Canvas> canvas_;
  std::unique_ptr<plat::ImageSet> images_;
  std::unique_ptr<plat::FontSet> fonts_;
  GuiRoot root_;
  // A plain SDL surface with no owner object: Frame() replaces it and TearDown() frees the last
  // one.
  SDL_Surface* shot_ = nullptr;
};

constexpr Argb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

TEST_F(GuiDraw, ButtonShowsTheLookOfItsState) {
  AddSolid("button", 8, 8, {kRed, kGreen, kBlue, kYellow});
  auto* button = Add<Button>(root_, "b", 100, 100, 80, 40);
  struct Case {
    const char* what;
    bool over, held, enabled;
    bool withHover, withDisabled;
    Argb colour;
  };
  // A disabled button shows its disabled look even under the mouse, and a held one shows Down only
  // while the mouse is over it. An empty hover or disabled look falls back to Idle, which is why
  // the last two cases expect red.
  const Case cases[] = {
      {"idle", false, false, true, true, true, kRed},
      {"under the mouse", true, false, true, true, true, kGreen},
      {"held over it", true, true, true, true, true, kBlue},
      {"held, then moved off", false, true, true, true, true, kRed},
      {"disabled", true, false, false, true, true, kYellow},
      {"no hover look", true, false, true, false, true, kRed},
      {"no disabled look", false, false, false, true, false, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->Idle = {"button", 0};
    button->Hover = c.withHover ? Look{"button", 1} : Look{};
    button->Down = {"button", 2};
    button->Disabled = c.withDisabled ? Look{"button", 3} : Look{};
    button->Enabled = c.enabled;
    // The mouse goes over the button first so that a press lands on it; only then is it moved away
    // for the cases that are not over it.
    Move(root_, 140, 120);
    if (c.held) Down(root_, 140, 120);
    if (!c.over) Move(root_, 400, 400);
    Frame();
    EXPECT_EQ(Pixel(140, 120), c.colour);
    // Ends any press, so that the next case does not begin with the button still held.
    Up(root_, 400, 400);
  }
}

TEST_F(GuiDraw, GaugeFillsItsShareOfTheWidth) {
  AddSolid("same", 200, 20, {kGreen});  // the gauge's own size: cut unscaled
  AddSolid("small", 20, 2, {kGreen});   // stretched to the gauge, then cut
  auto* gauge = Add<Gauge>(root_, "bar", 100, 300, 200, 20);
  gauge->BarColor = kGreen;
  struct Case {
    const char* full;
    int value, max;
    int filled;  // pixels
  };
  // The filled part is value / max of 200 pixels: 175 of 250 gives 140. A value above the maximum
  // fills the full 200, a negative one nothing, and a maximum of 0 also gives nothing, so it must
  // not be divided by.
  const Case cases[] = {
      {"", 25, 100, 50},       {"same", 25, 100, 50}, {"small", 25, 100, 50}, {"", 175, 250, 140},
      {"same", 150, 100, 200}, {"", -5, 100, 0},      {"small", 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.full) + " " + std::to_string(c.value) + "/" + std::to_string(c.max));
    // Without a picture the gauge fills with BarColor. That is the same green as the pictures, so
    // one check serves both ways of drawing.
    gauge->Full = c.full[0] ? Look{c.full, 0} : Look{};
    gauge->Value = c.value;
    gauge->Max = c.max;
    Frame();
    // Samples lie 3 pixels either side of the edge: for 50 filled, x 147 must be green and x 153
    // black. An empty gauge has no inside to sample, and a full one has no unfilled part.
    if (c.filled > 0) {
      EXPECT_EQ(Pixel(100 + c.filled - 3, 310), kGreen);
    }
    if (c.filled < 200) {
      EXPECT_EQ(Pixel(100 + c.filled + 3, 310), plat::kBlack);
    }
  }
}

TEST_F(GuiDraw, ChildrenDrawAtTheirParentsOriginAndOnlyWhenShown) {
  auto* form = Add<Form>(root_, "form", 50, 50, 100, 100);
  form->Color = kBlue;
  auto* panel = Add<Panel>(*form, "panel", 10, 10, 20, 20);
  panel->Color = kRed;
  Frame();
  // The panel's origin is 50 + 10, so it covers 60..79 and holds point 65. Point 55 is on the form
  // alone and 45 is outside both.
  EXPECT_EQ(Pixel(65, 65), kRed);
  EXPECT_EQ(Pixel(55, 55), kBlue);
  EXPECT_EQ(Pixel(45, 45), plat::kBlack);
  panel->Visible = false;
  Frame();
  EXPECT_EQ(Pixel(65, 65), kBlue);
  panel->Visible = true;
  // The panel's own Visible is true again, so a black pixel shows that a hidden parent keeps its
  // children from being drawn.
  form->Visible = false;
  Frame();
  EXPECT_EQ(Pixel(65, 65), plat::kBlack);
}

TEST_F(GuiDraw, CaptionsAlignAndDimWhenDisabled) {
  if (!LoadTestFont("text18", 18)) GTEST_SKIP() << "no DejaVu font";
  auto* label = Add<Label>(root_, "label", 0, 200, 400, 40);
  label->Caption = "IIII";
  const SDL_Rect area{0, 200, 400, 40};

  label->Align = "left";
  Frame();
  auto [leftFirst, leftLast] = InkColumns(area);
  EXPECT_GE(leftFirst, 0);
  EXPECT_LT(leftFirst, 10);
  label->Align = "right";
  Frame();
  auto [rightFirst, rightLast] = InkColumns(area);
  EXPECT_GT(rightLast, 390);
  // Alignment may shift the text but not change it, so the ink must be equally wide on both sides.
  EXPECT_EQ(rightLast - rightFirst, leftLast - leftFirst);
  label->Align = "center";
  Frame();
  auto [centreFirst, centreLast] = InkColumns(area);
  EXPECT_NEAR((centreFirst + centreLast) / 2, 200, 3);

  EXPECT_GE(BrightestRed(area), 250);
  label->Enabled = false;
  Frame();
  // A disabled caption is drawn at about half strength: 255 / 2 is 127, with a little room for
  // rounding.
  EXPECT_NEAR(BrightestRed(area), 127, 3);

  // A font nobody loaded draws no text, and nothing breaks.
  label->Enabled = true;
  label->FontName = "missing";
  Frame();
  EXPECT_EQ(BrightestRed(area), 0);
}

TEST_F(GuiDraw, FittedCaptionsShrinkThenCutAndStayInTheirBox) {
  if (!LoadTestFont("text18", 18)) GTEST_SKIP() << "no DejaVu font";
  plat::Font& font = *fonts_->Find("text18");
  const std::string twenty(20, 'W');
  std::string accents;
  for (int i = 0; i < 20; ++i) accents += "\xC3\x89";  // two bytes each
  struct Case {
    const char* what;
    std::string text;
    int width, minSize;
    bool shrinks, cut;
  };
  // Shrinking is tried before cutting. Three quarters of the full width asks for about size 13.5
  // from 18, still above the minimum of 12, so nothing is cut. A minimum of 40 is above the font's
  // own size, so the size stays 18 and only cutting is left.
  const Case cases[] = {
      {"short text is left alone", "Bob", 184, 12, false, false},
      {"a long name shrinks", twenty, font.TextWidth(twenty) * 3 / 4, 12, true, false},
      {"too long even at the smallest size", twenty, 120, 12, true, true},
      {"a minimum above the font's size only cuts", twenty, 120, 40, false, true},
      {"several-byte characters are cut whole", accents, 60, 12, true, true},
      {"no room at all", twenty, 0, 12, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FittedText fitted = FitText(font, c.text, c.width, c.minSize);
    ASSERT_NE(fitted.font, nullptr);
    EXPECT_EQ(fitted.font->Size() < 18, c.shrinks);
    EXPECT_GE(fitted.font->Size(), std::min(c.minSize, 18));
    EXPECT_LE(fitted.font->TextWidth(fitted.text), std::max(c.width, 0));
    if (!c.cut) {
      EXPECT_EQ(fitted.text, c.text);
    }
    // With no room even for the ellipsis the result may be empty, and then there is no ending to
    // check.
    if (c.cut && !fitted.text.empty()) {
      const std::string_view ellipsis = fitted.font->Ellipsis();
      ASSERT_GT(fitted.text.size(), ellipsis.size());
      EXPECT_EQ(fitted.text.substr(fitted.text.size() - ellipsis.size()), ellipsis);
      const std::size_t kept = fitted.text.size() - ellipsis.size();
      EXPECT_EQ(c.text.compare(0, kept, fitted.text, 0, kept), 0);
      // The first byte dropped must begin a character. UTF-8 continuation bytes have 10 as their
      // top bits: 0x89 & 0xC0 is 0x80, so cutting between the 0xC3 and 0x89 of one accented letter
      // would fail here.
      EXPECT_NE(static_cast<unsigned char>(c.text[kept]) & 0xC0, 0x80) << "cut inside a character";
    }
  }

  // Drawn: the label's ink stays inside its box, and without fit it runs out.
  auto* label = Add<Label>(root_, "name", 100, 200, 120, 30);
  label->Caption = twenty;
  // Wider than the label's box of 100..219, so that ink running out on either side is seen.
  const SDL_Rect row{0, 200, 400, 30};
  Frame();
  EXPECT_GT(InkColumns(row).second, 220);
  // Setting a minimum size is what turns fitting on; before that, the twenty letters ran past x
  // 220.
  label->FitMinSize = 12;
  Frame();
  auto [first, last] = InkColumns(row);
  EXPECT_GE(first, 100);
  EXPECT_LT(last, 220);
  EXPECT_GT(last, 180);  // the cut text still uses the room it has
}

TEST_F(GuiDraw, EditsAskForTheirTextBeforeDrawing) {
  auto* form = Add<Form>(root_, "form", 0, 0, 400, 400);
  auto* edit = Add<Edit>(*form, "key1", 10, 10, 100, 30);
  int asked = 0;
  edit->OnBeforeDraw = [&](Edit& e) {
    ++asked;
    // Fills the text in only while the edit is empty and without focus, so a key edit waiting for
    // its key would stay blank.
    if (e.Text.empty() && !e.Focused()) e.Text = "Space";
  };
  form->Visible = false;
  Frame();
  // The request is tied to drawing: with the form hidden the edit is not drawn and must not be
  // asked.
  EXPECT_EQ(asked, 0);
  form->Visible = true;
  Frame();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(edit->Text, "Space");
}

}  // namespace
