#include "app/form1.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <cmath>
#include <stdexcept>

#include "platform/core/keys.h"
#include "platform/core/system.h"

namespace app {

namespace {
constexpr float kMaxFrameTime = 0.1f;  // a stall never moves the game more than this
constexpr float kCursorHotX = 5.0f, kCursorHotY = 7.0f;
constexpr float kCursorPatternsPerSecond = 4.0f;
constexpr float kLogoFadeSeconds = 2.0f;
constexpr float kLogoX = 250, kLogoY = 250;
}  // namespace

TForm1::TForm1() = default;

TForm1::~TForm1() {
  // Textures belong to the renderer: drop them before the device goes.
  Fonts.reset();
  Images.reset();
  MyCanvas.reset();
  Sound.Shutdown();
  Device.Finalize();
}

bool TForm1::DeviceInitialize(std::string* error) {
  Images = std::make_unique<plat::ImageSet>(Device.Renderer());
  Fonts = std::make_unique<plat::FontSet>();
  // Pictures, then fonts, archive by archive; the first failure stops it all.
  for (plat::Archive* archive : {&Archive, &Archive2, &Archive3}) {
    if (!Images->LoadFromArchive(*archive, error)) return false;
    if (!Fonts->LoadFromArchive(*archive, error)) return false;
  }
  return true;
}

bool TForm1::FormCreate(const StartOptions& options) {
  std::setlocale(LC_NUMERIC, "C");
  std::srand(unsigned(SDL_GetTicks()) ^ unsigned(std::time(nullptr)));

  auto fail = [this](const std::string& why) {
    SDL_Log("start-up failed: %s", why.c_str());
    plat::ShowMessage("Drainfall", "Failed to initialize device!", plat::MessageKind::Error);
    terminated_ = true;
    return false;
  };

  std::string error;
  if (!Archive.Open("Data\\data.fgg")) return fail(Archive.Error());
  if (!Archive2.Open("Data\\gdata.fgg")) return fail(Archive2.Error());
  if (!Archive3.Open("data\\data1.fgg", plat::Archive::Mode::Update)) return fail(Archive3.Error());

  plat::DeviceOptions deviceOptions;
  deviceOptions.headless = options.headless;
  deviceOptions.software = options.software;
  if (!Device.Initialize(deviceOptions, &error)) return fail(error);
  MyCanvas = std::make_unique<plat::Canvas>(Device.Renderer());
  if (!DeviceInitialize(&error)) return fail(error);
  timerEnabled_ = true;

  // The GUI file is optional: without it the screens simply have no controls.
  plat::Archive gfx;
  if (gfx.Open("Data\\gfx.fgg")) {
    if (!GuiBase.LoadFromArchive(gfx, &error)) SDL_Log("screen layouts: %s", error.c_str());
  }

  if (!options.headless) Sound.Init();
  SDL_ShowCursor(SDL_DISABLE);
  StateTimer = 0;
  return true;
}

void TForm1::TimerTimer() {
  const std::uint32_t now = plat::TickCount();
  FrameTime = lastTick_ != 0 ? std::min((now - lastTick_) * 0.001f, kMaxFrameTime) : 0.0f;
  lastTick_ = now;

  try {
    StateTimer += FrameTime;
    cursorAnim_ += FrameTime * kCursorPatternsPerSecond;
    Device.Clear(plat::kBlack);
    DeviceRender();
    Device.Present();
  } catch (const std::exception& e) {
    // An error while drawing ends the game with its own text.
    plat::ShowMessage("Drainfall", e.what(), plat::MessageKind::Error);
    terminated_ = true;
  }
}

void TForm1::DeviceRender() {
  // The opening logo fades in on black over two seconds.
  const float t = std::clamp(StateTimer / kLogoFadeSeconds, 0.0f, 1.0f);
  const auto alpha = std::uint8_t(std::lround(t * 255));
  if (const plat::Image* logo = Images->Find("logo"))
    MyCanvas->DrawColor(logo, 0, kLogoX, kLogoY, plat::MakeArgb(alpha, 255, 255, 255), plat::kBlendAlpha);
  GuiBase.UpdateAll(FrameTime);
  plat::gui::DrawContext dc{*MyCanvas, *Images, *Fonts};
  GuiBase.DrawAll(dc);
  DrawCursor();
}

void TForm1::DrawCursor() {
  const plat::Image* cursor = Images->Find("cursor");
  if (!cursor) return;
  const int pattern = cursor->patternCount > 1 ? int(cursorAnim_) % cursor->patternCount : 0;
  MyCanvas->Draw(cursor, pattern, mouseX_ - kCursorHotX, mouseY_ - kCursorHotY, plat::kBlendAlpha);
}

void TForm1::HandleEvent(const plat::InputEvent& e) {
  using T = plat::InputEvent::Type;
  switch (e.type) {
    case T::MouseMove:
    case T::MouseDown:
    case T::MouseUp:
      mouseX_ = e.x;
      mouseY_ = e.y;
      break;
    case T::KeyUp:
      if (e.key == plat::vk::Escape && FormCloseQuery()) FormClose();
      break;
    case T::CloseRequest:
    case T::Quit:
      if (FormCloseQuery()) FormClose();
      return;
    case T::Activate:
      if (Device.Initialized()) {
        timerEnabled_ = true;
        lastTick_ = plat::TickCount();
      }
      return;
    case T::Deactivate:
      if (Device.Initialized()) {
        timerEnabled_ = false;
        lastTick_ = plat::TickCount();
      }
      return;
    default:
      break;
  }
  GuiBase.HandleEvent(e);
}

bool TForm1::FormCloseQuery() { return true; }

void TForm1::FormClose() { terminated_ = true; }

}  // namespace app
