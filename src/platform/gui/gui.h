#pragma once
// The game's GUI controls: forms, buttons, labels, edits, list boxes, gauges,
// check boxes and panels, drawn with the canvas, images and fonts, loaded from
// layout records ("Data\\gfx.fgg") and found by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/events.h"
#include "platform/render/canvas.h"
#include "platform/render/color.h"

namespace plat {

class Archive;
class ImageSet;
class Font;
class FontSet;

namespace gui {

class Control;
class GuiRoot;

// A text fitted into a width: the font shrunk (down to minSize pixels) until
// the text fits, then cut with an ellipsis when even that is too wide (an
// empty text when not even the ellipsis fits).
struct FittedText {
  Font* font = nullptr;
  std::string text;
};
FittedText FitText(Font& font, std::string_view text, int width, int minSize);
// before + part + after as FitText would show it, except that only part is
// ever cut (its end, with an ellipsis): "Hello, " + a long name + "!" keeps
// its "!". The text to set as the caption; FitText then only shrinks it.
std::string FitPart(Font& font, std::string_view before, std::string_view part, std::string_view after, int width,
                    int minSize);

// A picture look: an image name and one of its patterns ("" = none).
struct Look {
  std::string image;
  int pattern = 0;
};

struct DrawContext {
  Canvas& canvas;
  ImageSet& images;
  FontSet& fonts;
};

class Control {
 public:
  enum class Kind { Form, Button, Label, Edit, ListBox, Gauge, CheckBox, Panel, Image };

  Control(Kind kind, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind GetKind() const { return kind_; }
  const std::string& Name() const { return name_; }

  int Left = 0, Top = 0, Width = 0, Height = 0;  // relative to the parent
  bool Visible = true;
  bool Enabled = true;
  // Draw and hit none of the children (a panel that is still growing in).
  bool ChildrenHidden = false;
  std::string Caption;           // buttons, labels, check boxes, forms (title)
  std::string FontName;          // "" = the root's default font
  Argb FontColor = kWhite;       // top colour of the text
  Argb FontColor2 = kWhite;      // bottom colour of the text
  std::string Align = "center";  // text alignment: left, center, right
  // Above 0: a caption (or list row) wider than its box shrinks its font down
  // to this pixel size, then is cut with an ellipsis (names and countries).
  int FitMinSize = 0;
  Look Background;  // drawn stretched to the control when set
  Argb Color = 0;   // panel/form fill colour (0 = no fill)
  std::function<void(Control&)> OnClick;

  Control* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }
  Control* AddChild(std::unique_ptr<Control> child);
  // Takes a child out of the tree and hands it back (destroy it or add it
  // elsewhere); the root forgets it first. nullptr when it is not a child.
  std::unique_ptr<Control> RemoveChild(Control* child);
  // Depth-first lookup among this control and everything below it; any case.
  Control* Find(std::string_view name);

  void BringToFront();  // drawn last, hit first among its siblings
  void SendToBack();

  // Visible and enabled all the way up to the root.
  bool Showing() const;
  bool EnabledAll() const;
  Rect ScreenRect() const;

  virtual void Draw(DrawContext& dc, int originX, int originY);
  virtual void Update(float dt) {}
  // Input; return true when the event was used.
  virtual bool MouseDown(int x, int y, int button, const InputEvent& e) { return false; }
  virtual bool MouseUp(int x, int y, int button, const InputEvent& e) { return false; }
  virtual bool KeyDown(const InputEvent& e) { return false; }
  virtual bool KeyUp(const InputEvent& e) { return false; }
  virtual bool CharTyped(const InputEvent& e) { return false; }
  virtual bool CanFocus() const { return false; }
  virtual void FocusChanged(bool focused) {}
  // The keyboard's press on the focused control (Enter or Space); true when
  // the control did something with it.
  virtual bool Activate() { return false; }
  bool Focused() const;  // it has the keyboard focus

  // The root this control belongs to (nullptr when detached).
  GuiRoot* Root() const;
  bool Hovered() const;  // the mouse is over it (and it is showing)
  bool Pressed() const;  // the left button went down on it and is still down

 protected:
  void DrawCaption(DrawContext& dc, int x, int y, int w, int h, const std::string& text, bool enabled);
  void DrawLook(DrawContext& dc, const Look& look, int x, int y, int w, int h, Argb color = kWhite);
  // The parts every control shares: its Background look or Color fill (first)
  // and its visible children (last); x, y is this control's screen corner.
  void DrawBackground(DrawContext& dc, int x, int y);
  void DrawChildren(DrawContext& dc, int x, int y);
  // A ring around the focused control, so the keyboard's place is seen.
  void DrawFocusRing(DrawContext& dc, int x, int y, int w, int h);

 private:
  friend class GuiRoot;
  Kind kind_;
  std::string name_;
  Control* parent_ = nullptr;
  std::vector<std::unique_ptr<Control>> children_;
};

class Form : public Control {
 public:
  explicit Form(std::string name) : Control(Kind::Form, std::move(name)) {}
};

class Panel : public Control {
 public:
  explicit Panel(std::string name) : Control(Kind::Panel, std::move(name)) {}
};

// A picture that does nothing else (decorations on a form).
class Picture : public Control {
 public:
  explicit Picture(std::string name) : Control(Kind::Image, std::move(name)) {}
};

class Button : public Control {
 public:
  explicit Button(std::string name) : Control(Kind::Button, std::move(name)) {}
  Look Idle, Hover, Down, Disabled;  // the four looks; an empty look falls back to Idle
  void Draw(DrawContext& dc, int originX, int originY) override;
  bool MouseDown(int x, int y, int button, const InputEvent& e) override;
  bool MouseUp(int x, int y, int button, const InputEvent& e) override;
  // A button that does something when clicked can take the keyboard focus.
  bool CanFocus() const override { return static_cast<bool>(OnClick); }
  bool Activate() override;
};

class Label : public Control {
 public:
  explicit Label(std::string name) : Control(Kind::Label, std::move(name)) { Align = "left"; }
  void Draw(DrawContext& dc, int originX, int originY) override;
};

class CheckBox : public Control {
 public:
  explicit CheckBox(std::string name) : Control(Kind::CheckBox, std::move(name)) { Align = "left"; }
  bool Checked = false;
  Look CheckedLook, UncheckedLook;  // the box; the caption is drawn to its right
  std::function<void(CheckBox&)> OnChange;
  void Draw(DrawContext& dc, int originX, int originY) override;
  bool MouseDown(int x, int y, int button, const InputEvent& e) override;
  bool MouseUp(int x, int y, int button, const InputEvent& e) override;
  bool CanFocus() const override { return true; }
  bool Activate() override;  // toggles, as a click does
};

class Gauge : public Control {
 public:
  explicit Gauge(std::string name) : Control(Kind::Gauge, std::move(name)) {}
  int Max = 100;
  int Value = 0;               // clamped to 0..Max when drawn
  Look Empty, Full;            // the full look is cut to the filled width
  Argb BarColor = 0xFF35C8F0;  // used when there is no full look
  void Draw(DrawContext& dc, int originX, int originY) override;
};

class ListBox : public Control {
 public:
  explicit ListBox(std::string name) : Control(Kind::ListBox, std::move(name)) { Align = "left"; }
  std::vector<std::string> Items;
  int ItemIndex = -1;  // the selection, -1 = none
  int ItemHeight = 24;
  int TopIndex = 0;  // first row shown
  Argb SelectColor = 0xC01478C8;
  std::function<void(ListBox&)> OnChange;
  void Draw(DrawContext& dc, int originX, int originY) override;
  bool MouseDown(int x, int y, int button, const InputEvent& e) override;
  bool KeyDown(const InputEvent& e) override;
  bool CanFocus() const override { return true; }
};

class Edit : public Control {
 public:
  explicit Edit(std::string name) : Control(Kind::Edit, std::move(name)) { Align = "left"; }
  std::string Text;
  int MaxLength = 0;  // 0 = no limit
  std::function<void(Edit&)> OnChange;
  // Shown faded while Text is empty: what the edit would take as it is.
  std::string Placeholder;
  // A typed character beyond ASCII is taken when this says yes (UTF-8, one
  // character); otherwise it is refused and the edit says so under itself.
  std::function<bool(std::string_view)> AcceptCharacter;
  static constexpr float kRefusedSeconds = 2.5f;
  // The last refused character, while its note is shown ("" when none).
  const std::string& Refused() const { return refused_; }

  // Key capture: the edit takes one key instead of text. Clicking it (or
  // activating it from the keyboard) calls OnCaptureStart and the edit
  // waits; while it waits every key-down goes to OnCaptureKey(vk, 0) and
  // every typed character to OnCaptureKey(0, ch); the handler returns true
  // when it took the key, which ends the wait. Losing the focus while
  // waiting calls OnCaptureEnd. A waiting edit with no text shows
  // kKeyPrompt.
  bool KeyCapture = false;
  std::function<void(Edit&)> OnCaptureStart;
  std::function<bool(Edit&, int vk, char ch)> OnCaptureKey;
  std::function<void(Edit&)> OnCaptureEnd;
  // Called before drawing (key edits fill in their key name when empty).
  std::function<void(Edit&)> OnBeforeDraw;

  static constexpr const char* kKeyPrompt = "Press a key";
  bool Waiting() const { return waiting_; }
  void StartCapture();
  // Stops waiting without a key, as losing the focus does (OnCaptureEnd).
  void CancelCapture();

  void Draw(DrawContext& dc, int originX, int originY) override;
  bool MouseDown(int x, int y, int button, const InputEvent& e) override;
  bool KeyDown(const InputEvent& e) override;
  bool CharTyped(const InputEvent& e) override;
  bool CanFocus() const override { return true; }
  bool Activate() override;  // a key edit starts waiting for its key
  void FocusChanged(bool focused) override;
  void Update(float dt) override;

 private:
  float blink_ = 0;
  bool waiting_ = false;
  std::string refused_;
  float refusedTime_ = 0;
};

// A keyboard on the screen for a player without one (a pad, the mouse
// alone): letters, digits, a few name marks, space, delete and done. It
// types into an edit; the arrows move over its keys, Enter (a pad's A)
// presses one on release, Esc (B) closes it, a click presses a key and a
// click beside the panel closes it. While open it covers the screen.
class OnScreenKeyboard : public Control {
 public:
  OnScreenKeyboard();
  enum class KeyKind { Character, Space, Delete, Done };
  struct Key {
    KeyKind kind;
    char ch;    // Character keys: the upper-case letter, digit or mark
    Rect rect;  // relative to the keyboard (which covers the screen)
    int row;
  };

  void Open(Edit* target);
  void Close();  // the typed text stays in the edit
  bool IsOpen() const { return Visible && target_ != nullptr; }
  Edit* Target() const { return target_; }
  // Done was pressed (the keyboard has closed itself first).
  std::function<void(OnScreenKeyboard&)> OnDone;

  const std::vector<Key>& Keys() const { return keys_; }
  int Selected() const { return selected_; }
  Rect PanelRect() const;
  // What a character key types now: letters start upper case at the start
  // of the text and after a space or a dash, lower case elsewhere.
  char Typed(char ch) const;
  void Press(int index);

  void Draw(DrawContext& dc, int originX, int originY) override;
  bool MouseDown(int x, int y, int button, const InputEvent& e) override;
  bool MouseUp(int x, int y, int button, const InputEvent& e) override;
  bool KeyDown(const InputEvent& e) override;
  bool KeyUp(const InputEvent& e) override;
  bool CharTyped(const InputEvent& e) override;
  void Update(float dt) override { blink_ += dt; }

 private:
  int KeyAt(int x, int y) const;  // screen point; -1: none
  void Move(int dx, int dy);
  std::vector<Key> keys_;
  Edit* target_ = nullptr;
  int selected_ = 0;
  int armedKey_ = 0;     // Enter or Esc went down while open: its release acts
  int pressedKey_ = -1;  // the key the mouse went down on
  float blink_ = 0;
};

class GuiRoot : public Control {
 public:
  GuiRoot();
  ~GuiRoot() override;

  // Loads forms from layout text (JSON, see docs/formats.md) and adds them.
  // On an error nothing of that text is added and error says what and where.
  bool LoadLayout(std::string_view text, std::string* error);
  // Loads every ".json" record of a GUI archive, in record order.
  bool LoadFromArchive(const Archive& archive, std::string* error);

  std::string DefaultFont = "text18";

  Control* FindControl(std::string_view name) { return Find(name); }
  template <class T>
  T* FindAs(std::string_view name) {
    return dynamic_cast<T*>(Find(name));
  }

  // Routes an event: mouse events to the control under the point (topmost
  // first), keys and characters to the focused control. Returns true when a
  // control used it.
  bool HandleEvent(const InputEvent& e);
  void UpdateAll(float dt);
  void DrawAll(DrawContext& dc);

  Control* FocusedControl() const { return focus_; }
  void SetFocus(Control* control);  // nullptr clears it
  Control* HoverControl() const { return hover_; }
  Control* PressedControl() const { return pressed_; }
  int MouseX() const { return mouseX_; }
  int MouseY() const { return mouseY_; }

  // A control is being destroyed: drop every reference to it.
  void Forget(Control* control);

  // The keyboard's walk through the controls. The order is reading order
  // (rows top to bottom, each row left to right) of the controls that can
  // take the focus, are visible and enabled all the way up; a control sits in
  // the row of an earlier one when its top is above that one's middle.
  std::vector<Control*> FocusOrder();
  // Moves the focus to the next (or previous) control of that order,
  // wrapping at the ends; with no focus on the order, to the first (or
  // last). Returns the control now focused (nullptr: the order is empty).
  Control* MoveFocus(bool backwards);

 private:
  Control* HitTest(Control* control, int x, int y, int originX, int originY);
  Control* focus_ = nullptr;
  Control* hover_ = nullptr;
  Control* pressed_ = nullptr;
  int mouseX_ = -1, mouseY_ = -1;
};

}  // namespace gui
}  // namespace plat
