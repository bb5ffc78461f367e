// Controls: the five key edits. A clicked (or keyboard-pressed) edit waits
// for a free key and says so; the keys the game itself uses and the ones
// bound elsewhere are refused. A pad binds no keyboard key by accident:
// while an edit waits, the pad's B cancels and the rest of the pad is ignored.
#include <array>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "platform/render/canvas.h"
#include "platform/render/font_set.h"
#include "screens/key_tables.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

using plat::gui::Edit;

class ControlsScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    for (int i = 0; i < kActionCount; ++i) WireKeyEdit(i);
    OnClick("b_controls_back", [this] { Go(CurrentState(), ScreenState::Options); });
    OnClick("b_controls_default", [this] {
      Host().PlaySound("check");
      auto& s = Settings();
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
    for (int i = 0; i < Settings().BoundKeyCount && i < kActionCount; ++i) SetEditKey(i, Settings().BoundKeys[i]);
  }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_controls_back");
  }
  bool HandleEvent(const plat::InputEvent& e) override {
    using T = plat::InputEvent::Type;
    const bool key = e.type == T::KeyDown || e.type == T::KeyUp;
    if (key && e.fromPad && e.key == plat::vk::Escape && e.type == T::KeyUp && padCancelled_) {
      // The B that cancelled the wait does not also leave the screen.
      padCancelled_ = false;
      Host().Keys().KeyReleased[plat::vk::Escape] = 0;
      return true;
    }
    Edit* waiting = WaitingEdit();
    if (!waiting || !key || !e.fromPad) return MenuScreen::HandleEvent(e);
    if (e.type == T::KeyDown && e.key == plat::vk::Escape) {
      waiting->CancelCapture();
      padCancelled_ = true;
    }
    // Every other pad key is dropped: the d-pad would bind the arrows.
    if (e.type == T::KeyUp && e.key > 0 && e.key < 256) Host().Keys().KeyReleased[std::size_t(e.key)] = 0;
    return true;
  }
  void DrawOverControls(int dx, int dy) override {
    if (!WaitingEdit() || !Host().PadConnected()) return;
    plat::Font* font = Host().Fonts().Find("text18");
    if (!font || !font->Valid()) return;
    // Under the form, on its own plate: the pad cannot give a key here.
    const std::string note = "Press a key on the keyboard (B cancels)";
    const int w = font->TextWidth(note) + 24, h = font->TextHeight(note) + 10;
    const float x = float(588 - w / 2 + dx), y = float(560 + dy);
    Host().Canvas().FillRect(plat::FRect{x, y, float(w), float(h)}, 0xD0102838);
    Host().Canvas().FrameRect(plat::FRect{x, y, float(w), float(h)}, 0xFF35C8F0);
    font->TextOut(Host().Canvas(), x + 12, y + 5, note, 0xFFFFFFFF, 0xFFA8ECFF);
  }
  void Leave() override {
    // Ends any key capture still running, then takes the keys.
    ScreenHost& host = Host();
    if (auto* focused = dynamic_cast<Edit*>(host.Gui().FocusedControl()))
      if (focused->KeyCapture) host.Gui().SetFocus(nullptr);
    for (int i = 0; i < Settings().BoundKeyCount && i < kActionCount; ++i) {
      Edit& e = host.Ctl<Edit>(EditName(i));
      if (e.Text.empty()) {
        e.Text = KeyName(editKeys_[i]);
        host.Keys().TakeKey(editKeys_[i]);
      }
      Settings().BoundKeys[i] = editKeys_[i];
    }
    host.HideForm("scr_controls");
  }
  bool CloseRequested() override { return AskToLeave(ScreenState::ControlsOptions, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesControls; }

 private:
  static std::string EditName(int i) { return "spec" + std::to_string(i + 1); }

  Edit* WaitingEdit() {
    for (int i = 0; i < kActionCount; ++i)
      if (Edit* e = Host().Gui().FindAs<Edit>(EditName(i)); e && e->Waiting()) return e;
    return nullptr;
  }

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
  bool padCancelled_ = false;                 // the pad's B ended a wait: its release is no Esc
};

}  // namespace

std::unique_ptr<Screen> MakeControlsScreen(ScreenHost& host) { return std::make_unique<ControlsScreen>(host); }

}  // namespace screens
