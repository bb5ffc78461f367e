#pragma once
// One screen of the game: what happens when it is entered, on each frame,
// when it is left, and how it is drawn; how long its transition takes and
// which controls slide or grow in with it. Each screen is a class in a file
// of its own, registered under its state (screen_set.cpp); the screen
// controller (ScreenFlow) runs the one on view.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/events.h"
#include "screens/screen_host.h"
#include "screens/screen_state.h"
#include "screens/sparkle_points.h"

namespace plat::gui {
class Control;
}

// A control that slides or grows into place while its screen comes in.
struct ScreenItem {
  enum : std::uint8_t { Slide = 1, Grow = 2 };
  plat::gui::Control* Control = nullptr;
  int HomeX = 0, HomeY = 0;  // the control's resting place
  int DX = 0, DY = 0;        // slide: start offset; grow: full width and height
  int WobbleX = 0, WobbleY = 0;
  std::uint8_t Mode = Slide;
  std::uint8_t Wobble = 0;

  // Builders: the control's current place is its home.
  static ScreenItem SlidingFromRight(plat::gui::Control* c);
  static ScreenItem SlidingFromTop(plat::gui::Control* c);
  static ScreenItem Growing(plat::gui::Control* c);
};

namespace screens {

// Transition lengths: one frame, and the slide or growth of a form.
constexpr float kInstant = 0.00001f;
constexpr float kFormFade = 0.35f;

class Screen {
 public:
  explicit Screen(ScreenHost& host) : host_(host) {}
  virtual ~Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Once, after the layouts are loaded: binds the screen's buttons and
  // measures its animated controls (Items).
  virtual void Wire() {}
  virtual float Duration() const { return kInstant; }
  virtual void Enter() {}
  virtual void Update() {}
  virtual void Leave() {}
  virtual void Draw() = 0;
  // An input event before the GUI sees it (keys are also polled in Update
  // through Released); true when the screen used it up. Screens walk the
  // keyboard focus here (WalkFocus).
  virtual bool HandleEvent(const plat::InputEvent& event) { return WalkFocus(event); }
  // The keys a screen gives a meaning of its own (polled in Update): the
  // keyboard focus leaves them to it. Tab and Shift+Tab always walk.
  struct OwnKeys {
    bool arrows = false, enter = false, space = false;
  };
  virtual OwnKeys KeysInUse() const { return {}; }
  // After the enter handler: the focus goes to the first control in reading
  // order, unless the handler has put it on one of the screen's own.
  void FocusFirst();
  // The window's close box or the system asks to close: true lets it close.
  virtual bool CloseRequested() { return false; }
  // The window's own close box (or the system's quit): by default as any close request.
  virtual bool WindowCloseRequested() { return CloseRequested(); }
  // The window lost the focus.
  virtual void FocusLost() {}
  // Every 100 ms on the window's slow timer.
  virtual void SlowTick() {}
  // Where the menu sparkles may appear while this screen is shown.
  virtual const SparkleRow& Sparkles() const { return kSparklesNone; }

  std::vector<ScreenItem> Items;  // the controls that slide or grow in

 protected:
  ScreenHost& Host() const { return host_; }
  persist::SavedSettings& Settings() const { return host_.Settings(); }
  GameSession& Session() const { return host_.Session(); }
  MenuState& MenuMemory() const { return host_.MenuMemory(); }
  float FrameTime() const { return host_.FrameTime(); }
  ScreenState CurrentState() const;
  // The profile's furthest level (the level map opens up to it).
  int& ReachedLevel() const;
  bool Released(int key) const;
  // Runs a button's click as if the player had clicked it (keys use this).
  void Click(const std::string& button);
  void OnClick(const std::string& name, std::function<void()> action);
  // Leave one screen for another, with the click sound unless told otherwise.
  void Go(ScreenState from, ScreenState to, bool sound = true);
  // A question's keys: Esc answers no, Enter or Space yes.
  void AnswerKeys(const std::string& yesButton, const std::string& noButton);
  static constexpr OwnKeys kEnterAndSpace{false, true, true};
  // The keyboard focus: Tab and Shift+Tab (and the arrows) move it through
  // the controls in reading order, Enter and Space (on release) press the
  // focused one; the focused control sees its keys first (list rows, a key
  // edit waiting for its key). True when the event is used up.
  bool WalkFocus(const plat::InputEvent& event);
  // The window's close box on a menu: leave this screen for the exit question.
  bool AskToLeave(ScreenState from, ScreenState question);
  // Animated controls by name; a control the layouts lack is skipped.
  ScreenItem* SlideFromRight(const char* name, int extraDX = 0);
  ScreenItem* SlideFromTop(const char* name);
  ScreenItem* Grow(const char* name);
  ScreenItem* AddItem(const ScreenItem& item);

 private:
  ScreenHost& host_;
  int armedKey_ = 0;  // Enter or Space went down here: its release presses the focused control
};

// The menus' look: background, title, sprites, the layouts' controls, the
// sparkles and the cursor. Screens with a form of their own slide it in.
class MenuScreen : public Screen {
 public:
  using Screen::Screen;
  float Duration() const override { return kFormFade; }
  void Draw() override;

 protected:
  // Drawn over the controls, before the sparkles (dx, dy: the slide offset).
  virtual void DrawOverControls(int dx, int dy) {}
  // The title picture sits under the controls; the help pages put it on top.
  virtual bool TitleUnderControls() const { return true; }
  // The slide offset of the first animated control: effects travel with it.
  void SlideOffset(int& dx, int& dy) const;
};

// The level on view behind a dialog: frozen (only decorations and bubbles
// move) or still running.
class SceneScreen : public Screen {
 public:
  SceneScreen(ScreenHost& host, bool frozen) : Screen(host), frozen_(frozen) {}
  void Draw() override;

 protected:
  // Drawn over the level (not over the end-of-game picture).
  virtual void DrawOverLevel() {}
  // Back into the running game from an overlay, without a new level start.
  void ReturnToGame(ScreenState overlay);

 private:
  bool frozen_;
};

// The level itself, running.
class LevelViewScreen : public Screen {
 public:
  using Screen::Screen;
  void Draw() override;

 protected:
  virtual void DrawOverLevel() {}
};

// Shared pieces of the drawing.
void MoveSprites(ScreenHost& host);
// The cursor on top of everything. animate: the sprite engine has not moved
// it this frame (a frozen scene, the share screen), so its animation steps here.
void DrawCursor(ScreenHost& host, bool animate = false);
// The effects and the cursor close every menu picture.
void MenuEnding(ScreenHost& host, int dx, int dy);

}  // namespace screens
