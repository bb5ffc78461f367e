// The pause: the level frozen under "PAUSE" until a pause key comes again.
#include "platform/core/keys.h"
#include "platform/render/font_set.h"
#include "screens/game_menu.h"
#include "screens/screen_factories.h"

namespace screens {

namespace {

constexpr plat::Argb kPauseColour = 0xFF00FFFF;

class TPauseScreen : public TSceneScreen {
 public:
  explicit TPauseScreen(TScreenHost& host) : TSceneScreen(host, true) {}

  void Enter() override { Host().SetCursorVisible(true); }
  void Update() override {
    if (Released(plat::vk::F1) || Released('P') || Released(plat::vk::Pause)) {
      Host().PlaySound("check");
      Host().Menu().LeaveState(gsPause);
      Host().SetCursorVisible(false);
      Host().Menu().EnterStateQuiet(gsPlaying);
    }
  }
  void Leave() override { Host().SetCursorVisible(false); }
  bool CloseRequested() override { return AskToLeave(gsPause, gsExitToMenu); }
  const TSparkleRow& Sparkles() const override { return kSparklesInGame; }

 protected:
  void DrawOverLevel() override {
    if (plat::Font* font = Host().Fonts().Find("PAUSE"))
      font->TextOut(Host().Canvas(), 400 - font->TextWidth("PAUSE") / 2.0f, 280, "PAUSE", kPauseColour, kPauseColour);
  }
};

}  // namespace

std::unique_ptr<TScreen> MakePauseScreen(TScreenHost& host) { return std::make_unique<TPauseScreen>(host); }

}  // namespace screens
