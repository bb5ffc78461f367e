// The pause: the level frozen under "PAUSE" until a pause key comes again.
#include "screens/pause_screen.h"

#include <algorithm>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "platform/render/canvas.h"
#include "platform/render/font_set.h"
#include "screens/key_tables.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

std::string PauseHint(const persist::SavedSettings& settings, bool pad) {
  // The keys that end the pause, with a name for those the controls screen
  // leaves unnamed (they cannot be bound, or have no name there).
  struct ResumeKey {
    int code;
    const char* name;
  };
  constexpr ResumeKey kResumeKeys[] = {{'P', ""}, {plat::vk::F1, "F1"}, {plat::vk::Pause, "Pause"}};
  const int count = std::clamp(settings.BoundKeyCount, 0, int(settings.BoundKeys.size()));
  const auto bound = [&](int code) {
    return std::find(settings.BoundKeys.begin(), settings.BoundKeys.begin() + count, code) !=
           settings.BoundKeys.begin() + count;
  };
  // A key that also moves or fires is a poor one to name; F1 never is bound.
  const ResumeKey* key = &kResumeKeys[1];
  for (const ResumeKey& k : kResumeKeys)
    if (!bound(k.code)) {
      key = &k;
      break;
    }
  std::string name = KeyName(key->code);
  if (name.empty()) name = key->name;
  return "Press " + name + (pad ? " or Start" : "") + " to play on";
}

namespace {

constexpr plat::Argb kPauseColour = 0xFF00FFFF;
// The hint: quiet light text on a soft dark band, readable over any level.
constexpr plat::Argb kHintTop = 0xFFE8F6FF, kHintBottom = 0xFFB8E4FF, kHintBand = 0x8C06121E;
constexpr float kHintGap = 6, kHintPadX = 18, kHintPadY = 4;

class PauseScreen : public SceneScreen {
 public:
  explicit PauseScreen(ScreenHost& host) : SceneScreen(host, true) {}

  void Enter() override {
    Host().SetCursorVisible(true);
    hint_ = PauseHint(Settings(), Host().PadConnected());
  }
  void Update() override {
    if (Released(plat::vk::F1) || Released('P') || Released(plat::vk::Pause)) {
      Host().PlaySound("check");
      Host().Menu().LeaveState(ScreenState::Pause);
      Host().SetCursorVisible(false);
      Host().Menu().EnterStateQuiet(ScreenState::Playing);
    }
  }
  void Leave() override { Host().SetCursorVisible(false); }
  bool CloseRequested() override { return AskToLeave(ScreenState::Pause, ScreenState::ExitToMenu); }
  const SparkleRow& Sparkles() const override { return kSparklesInGame; }

 protected:
  void DrawOverLevel() override {
    plat::Font* font = Host().Fonts().Find("PAUSE");
    if (!font) return;
    plat::Canvas& canvas = Host().Canvas();
    font->TextOut(canvas, 400 - font->TextWidth("PAUSE") / 2.0f, 280, "PAUSE", kPauseColour, kPauseColour);
    plat::Font* small = Host().Fonts().Find("text18");
    if (!small) return;
    const std::string& hint = hint_;
    const float w = float(small->TextWidth(hint)), h = float(small->TextHeight(hint));
    const float y = 280 + float(font->TextHeight("PAUSE")) + kHintGap;
    canvas.FillRect({400 - w / 2 - kHintPadX, y - kHintPadY, w + 2 * kHintPadX, h + 2 * kHintPadY}, kHintBand);
    small->TextOut(canvas, 400 - w / 2, y, hint, kHintTop, kHintBottom);
  }

 private:
  std::string hint_;  // named on entering, from the bindings of the moment
};

}  // namespace

std::unique_ptr<Screen> MakePauseScreen(ScreenHost& host) { return std::make_unique<PauseScreen>(host); }

}  // namespace screens
