// Graphics settings: full screen, smoothing and vertical sync, each at once.
#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"
#include "screens/looks.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"
#include "screens/screens.h"

namespace screens {

namespace {

using plat::gui::Button;

// A switch shows pattern 0 when on, 1 when off, in every look.
void SetSwitchLook(ScreenHost& host, const std::string& name, bool on) {
  SetAllLooks(host.Ctl<Button>(name), on ? 0 : 1);
}

class GraphicsScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  void Wire() override {
    OnClick("b_graphics_back", [this] { Go(CurrentState(), ScreenState::Options); });
    OnClick("b_fullscreen", [this] { SwitchFullScreen(Host()); });
    OnClick("b_antialias", [this] {
      Host().PlaySound("check");
      // The new value is the opposite of what the canvas does now, not of the saved setting.
      // Canvas, images, setting and button then all take that one value, so they agree after a
      // click.
      const bool on = !Host().Canvas().Antialias();
      Host().Canvas().SetAntialias(on);
      Host().Images().SetSmooth(on);
      Settings().Antialias = on;
      SetSwitch("b_antialias", on);
    });
    OnClick("b_vsync", [this] {
      Settings().VSync = !Settings().VSync;
      Host().Device().SetVSync(Settings().VSync);
      SetSwitch("b_vsync", Settings().VSync);
    });
    SlideFromRight("scr_graphics");
  }
  void Enter() override {
    Host().ShowForm("scr_graphics");
    // Full screen is asked of the device, because a switch can be refused; the other two looks
    // come from the saved settings.
    SetSwitch("b_fullscreen", Host().Device().FullScreen());
    SetSwitch("b_antialias", Settings().Antialias);
    SetSwitch("b_vsync", Settings().VSync);
  }
  void Update() override {
    // Goes through the button, so Escape and a click share the handler set in Wire.
    if (Released(plat::vk::Escape)) Click("b_graphics_back");
  }
  void Leave() override { Host().HideForm("scr_graphics"); }
  bool CloseRequested() override { return AskToLeave(ScreenState::GraphicsOptions, ScreenState::ExitGame); }
  const SparkleRow& Sparkles() const override { return kSparklesGraphics; }

 private:
  void SetSwitch(const std::string& name, bool on) { SetSwitchLook(Host(), name, on); }
};

}  // namespace

// Stands outside the class and takes the host, so it needs no graphics screen object. The setting
// changes only when the device reports success, and the button's look is read back from the device
// afterwards. If a switch from windowed to full screen is refused, the saved value stays as it was
// and the button shows the mode the device reports.
void SwitchFullScreen(ScreenHost& host) {
  host.PlaySound("check");
  plat::Device& device = host.Device();
  const bool full = !device.FullScreen();
  if (device.SetFullScreen(full)) host.Settings().FullScreen = full;
  SetSwitchLook(host, "b_fullscreen", device.FullScreen());
}

std::unique_ptr<Screen> MakeGraphicsScreen(ScreenHost& host) { return std::make_unique<GraphicsScreen>(host); }

}  // namespace screens
