// The closing share screen: its pictures and buttons (share/), the count-down
// before the exit button works, and the close it leads to.
#include "platform/core/keys.h"
#include "platform/render/canvas.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"
#include "share/share_screen.h"

namespace screens {

namespace {

class ShareExitScreen : public Screen {
 public:
  using Screen::Screen;

  void Enter() override {
    ShareScreen* share = Host().Share();
    if (!share || !share->Valid) {
      // Nothing to show: close now. The state is set first, as only the
      // share screen lets the window close.
      if (share) share->Countdown = 0;
      Host().Menu().CurrentState = ScreenState::Share;
      Host().Close();
    }
  }
  void Update() override {
    if (Done() && (Released(plat::vk::Return) || Released(plat::vk::Escape) || Released(plat::vk::Space)))
      Host().Close();
  }
  void Draw() override {
    if (ShareScreen* share = Host().Share()) {
      share->UpdateHover(Host().MouseX(), Host().MouseY());
      share->DrawScreen(Host().Canvas(), Host().Fonts());
    }
    UpdateEffects(Host().Particles(), FrameTime());
    DrawCursor(Host(), true);
  }
  bool HandleEvent(const plat::InputEvent& e) override {
    using T = plat::InputEvent::Type;
    if (e.type == T::MouseDown) {
      mouseDown_ = true;
      return false;
    }
    ShareScreen* share = Host().Share();
    if (e.type != T::MouseUp || !mouseDown_ || !share) return false;
    std::string file;
    if (share->HandleClick(Host().MouseX(), Host().MouseY(), &file)) Host().Close();
    else if (!file.empty()) OpenFile(file);
    return true;
  }
  bool CloseRequested() override { return Done(); }
  // The count-down holds the exit button and the keys, never the window's
  // close box: the settings were saved on the way here and are saved again.
  bool WindowCloseRequested() override { return true; }
  void SlowTick() override {
    ShareScreen* share = Host().Share();
    if (share && share->Countdown > 0) --share->Countdown;
  }

 private:
  bool Done() const {
    const ShareScreen* share = Host().Share();
    return !share || share->Countdown <= 0;
  }
  bool mouseDown_ = false;  // a click must start on this screen
};

}  // namespace

std::unique_ptr<Screen> MakeShareExitScreen(ScreenHost& host) { return std::make_unique<ShareExitScreen>(host); }

}  // namespace screens
