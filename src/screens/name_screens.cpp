// The two screens that ask for a new profile's name: the first start (no
// profile yet, nothing else first) and "create" from the profile list. They
// share their behaviour: the create button works only for a name that is
// not blank, and Enter presses it. With a pad plugged in, the empty edit
// offers "Player": the pad's A brings up the on-screen keyboard, and its
// Done on an empty name takes the offered one.
#include "persist/code_page.h"
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "screens/profiles.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

using plat::gui::Edit;

class NameScreen : public MenuScreen {
 public:
  struct Parts {
    ScreenState state, next;
    const char* form;
    const char* edit;
    const char* create;
    // nullptr on the first start: no way back, the close box is ignored,
    // and the form drops from the top instead of sliding in from the right.
    const char* cancel;
  };
  NameScreen(ScreenHost& host, const Parts& parts) : MenuScreen(host), parts_(parts) {}

  void Wire() override {
    // A name takes what the save file can hold.
    Host().Ctl<Edit>(parts_.edit).AcceptCharacter = persist::CanHold;
    OnClick(parts_.create, [this] {
      if (Host().Menu().Fading) return;
      AddPlayer(Settings(), TrimmedText());
      Go(parts_.state, parts_.next);
    });
    if (parts_.cancel) {
      OnClick(parts_.cancel, [this] { Go(parts_.state, parts_.next, false); });
      SlideFromRight(parts_.form);
    } else {
      SlideFromTop(parts_.form);
    }
  }
  void Enter() override {
    Host().ShowForm(parts_.form);
    Host().Ctl<Edit>(parts_.edit).Text.clear();
    Host().Gui().SetFocus(Host().Gui().Find(parts_.edit));
    padEnter_ = false;
  }
  OwnKeys KeysInUse() const override { return OwnKeys{false, true, false}; }
  void Update() override {
    const bool padEnter = padEnter_;
    padEnter_ = false;
    if (parts_.cancel && Released(plat::vk::Escape)) {
      Click(parts_.cancel);
      return;
    }
    Edit& edit = Host().Ctl<Edit>(parts_.edit);
    const bool offered = Host().PadConnected();
    edit.Placeholder = offered ? kPadName : "";
    // The pad's Enter (the on-screen keyboard's Done) on the empty edit takes
    // the offered name, then presses create as Enter does.
    if (offered && padEnter && !Host().Menu().Fading && TrimmedText().empty()) edit.Text = kPadName;
    const bool named = !TrimmedText().empty();
    Host().C(parts_.create).Enabled = named;
    if (named && Released(plat::vk::Return)) Click(parts_.create);
  }
  bool HandleEvent(const plat::InputEvent& e) override {
    // Only the pad's Enter takes the offered name; the keyboard's still wants one typed.
    if (e.type == plat::InputEvent::Type::KeyUp && e.key == plat::vk::Return && e.fromPad) padEnter_ = true;
    return false;
  }
  void Leave() override { Host().HideForm(parts_.form); }
  bool CloseRequested() override { return parts_.cancel ? AskToLeave(parts_.state, ScreenState::ExitGame) : false; }
  const SparkleRow& Sparkles() const override { return kSparklesDialog; }

 private:
  std::string TrimmedText() { return Trimmed(Host().Ctl<Edit>(parts_.edit).Text); }

  static constexpr const char* kPadName = "Player";
  Parts parts_;
  bool padEnter_ = false;  // the pad's Enter went up since the last update
};

}  // namespace

std::unique_ptr<Screen> MakeEnterNameScreen(ScreenHost& host) {
  return std::make_unique<NameScreen>(
      host, NameScreen::Parts{ScreenState::EnterName, ScreenState::MainMenu, "scr_entername", "edit_name1",
                              "b_entername_create", nullptr});
}

std::unique_ptr<Screen> MakeCreatePlayerScreen(ScreenHost& host) {
  return std::make_unique<NameScreen>(
      host, NameScreen::Parts{ScreenState::CreatePlayer, ScreenState::ChangePlayer, "scr_create", "edit_name",
                              "b_create_create", "b_create_cancel"});
}

}  // namespace screens
