// Help: fifteen pages of pictures, turned with the arrow buttons.
#include <string>

#include "platform/core/keys.h"
#include "platform/render/canvas.h"
#include "platform/render/image_set.h"
#include "screens/game_menu.h"
#include "screens/screen_factories.h"

namespace screens {

namespace {

constexpr int kHelpPages = 15;
constexpr float kPageX = 395, kPageY = 85;

class THelpScreen : public TMenuScreen {
 public:
  using TMenuScreen::TMenuScreen;

  void Wire() override {
    OnClick("b_help_back", [this] { Go(CurrentState, gsMainMenu); });
    OnClick("b_help_previous", [this] {
      Host().PlaySound("check");
      if (page_ > 0) --page_;
    });
    OnClick("b_help_next", [this] {
      Host().PlaySound("check");
      if (page_ < kHelpPages - 1) ++page_;
    });
    SlideFromTop("scr_help");
  }
  void Enter() override {
    page_ = 0;
    Host().ShowForm("scr_help");
  }
  void Update() override {
    if (Released(plat::vk::Escape)) Click("b_help_back");
  }
  void Leave() override { Host().HideForm("scr_help"); }
  bool CloseRequested() override { return AskToLeave(gsHelp, gsExitGame); }
  const TSparkleRow& Sparkles() const override { return kSparklesHelp; }

 protected:
  bool TitleUnderControls() const override { return false; }
  void DrawOverControls(int dx, int dy) override {
    // The title and the page picture lie over the help form.
    plat::Canvas& canvas = Host().Canvas();
    canvas.Draw(Host().Images().Find("title"), 0, 0, 0, plat::kBlendAlpha);
    canvas.Draw(Host().Images().Find("helpscreen" + std::to_string(page_ + 1)), 0, kPageX + float(dx),
                kPageY + float(dy), plat::kBlendAlpha);
  }

 private:
  int page_ = 0;
};

}  // namespace

std::unique_ptr<TScreen> MakeHelpScreen(TScreenHost& host) { return std::make_unique<THelpScreen>(host); }

}  // namespace screens
