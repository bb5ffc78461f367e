// Controls: the five key edits. A clicked (or keyboard-pressed) edit waits
// for a free key and says so; the keys the game itself uses and the ones
// bound elsewhere are refused.
#include <array>

#include "platform/core/keys.h"
#include "screens/screen_flow.h"
#include "screens/globals.h"
#include "screens/key_tables.h"
#include "screens/screen_factories.h"

namespace screens {

namespace {

using plat::gui::Edit;

class ControlsScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    for (int i = 0; i < kActionCount; ++i) WireKeyEdit(i);
    OnClick("b_controls_back", [this] { Go(CurrentState, ScreenState::Options); });
    OnClick("b_controls_default", [this] {
      Host().PlaySound("check");
      auto& s = Settings;
      for (int i = 0; i < s.BoundKeyCount && i < kActionCount; ++i) {
        Host().Keys().ReturnKey(editKeys_[i]);
        s.BoundKeys[i] = persist::kDefaultKeys[i];
        SetEditKey(i, persist::kDefaultKeys[i]);
      }
      for (int i = 0; i < kActionCount; ++i) Host().Keys().TakeKey(persist::kDefaultKeys[i]);
    });
    SlideFromRight("scr_controls");
  }
  void Enter() override {
    Host().ShowForm("scr_controls");
    for (int i = 0; i < Settings.BoundKeyCount && i < kActionCount; ++i) SetEditKey(i, Settings.BoundKeys[i]);
  }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_controls_back");
  }
  void Leave() override {
    // Ends any key capture still running, then takes the keys.
    ScreenHost& host = Host();
    if (auto* focused = dynamic_cast<Edit*>(host.Gui().FocusedControl()))
      if (focused->KeyCapture) host.Gui().SetFocus(nullptr);
    for (int i = 0; i < Settings.BoundKeyCount && i < kActionCount; ++i) {
      Edit& e = host.Ctl<Edit>(EditName(i));
      if (e.Text.empty()) {
        e.Text = KeyName(editKeys_[i]);
        host.Keys().TakeKey(editKeys_[i]);
      }
      Settings.BoundKeys[i] = editKeys_[i];
    }
    host.HideForm("scr_controls");
  }
  bool CloseRequested() override { return AskToLeave(ScreenState::ControlsOptions, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesControls; }

 private:
  static std::string EditName(int i) { return "spec" + std::to_string(i + 1); }

  void SetEditKey(int i, int code) {
    editKeys_[i] = code;
    Host().Ctl<Edit>(EditName(i)).Text = KeyName(code);
  }

  void WireKeyEdit(int i) {
    Edit* edit = Host().Gui().FindAs<Edit>(EditName(i));
    if (!edit) return;
    edit->KeyCapture = true;
    // Shown without a key being chosen: the edit's own key comes back.
    edit->OnBeforeDraw = [this, i](Edit& e) {
      if (!e.Waiting() && e.Text.empty()) {
        e.Text = KeyName(editKeys_[i]);
        Host().Keys().TakeKey(editKeys_[i]);
      }
    };
    edit->OnCaptureStart = [this, i](Edit& e) {
      Host().Keys().ReturnKey(editKeys_[i]);
      e.Text.clear();
    };
    edit->OnCaptureKey = [this, i](Edit& e, int vk, char ch) {
      auto& keys = Host().Keys();
      int code = 0;
      if (vk > 0 && vk < 256 && keys.FreeSpecialKeys.test(vk)) {
        code = vk;
        keys.FreeSpecialKeys.reset(vk);
      } else if (ch != 0) {
        const int upper = UpperKey(static_cast<unsigned char>(ch));
        if (upper > 0 && upper < 256 && CapturableCharacter(upper) && keys.FreeCharKeys.test(upper)) {
          code = upper;
          keys.FreeCharKeys.reset(upper);
        }
      }
      if (code == 0) return false;  // not a free key: keep waiting
      // Taking the key ends the wait; the keyboard focus stays for the next edit.
      editKeys_[i] = code;
      e.Text = KeyName(code);
      return true;
    };
  }

  std::array<int, kActionCount> editKeys_{};  // the key each edit holds
};

}  // namespace

std::unique_ptr<Screen> MakeControlsScreen(ScreenHost& host) { return std::make_unique<ControlsScreen>(host); }

}  // namespace screens
