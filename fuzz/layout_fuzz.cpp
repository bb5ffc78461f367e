// Runtime screen layouts (the JSON inside gfx.fgg): loaded, updated, drawn,
// and handed a few mouse and key events.
#include <cstdint>

#include "fuzz_kit.h"
#include "platform/core/events.h"
#include "platform/gui/gui.h"

// The pictures load once, before the clock of the first input starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzkit::TheScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::Screen& screen = fuzzkit::TheScreen();
  plat::gui::GuiRoot root;
  std::string error;
  if (!root.LoadLayout(fuzzkit::Text(data, size), &error)) return 0;
  for (const auto& form : root.Children()) form->Visible = true;
  plat::gui::DrawContext dc{*screen.canvas, *screen.images, *screen.fonts};
  for (int frame = 0; frame < 3; ++frame) {
    plat::InputEvent e;
    e.type = frame == 1 ? plat::InputEvent::Type::MouseDown : plat::InputEvent::Type::MouseMove;
    e.x = int((size * 37 + frame * 101) % 800);
    e.y = int((size * 53 + frame * 67) % 600);
    e.button = 1;
    root.HandleEvent(e);
    root.UpdateAll(1.0f / 60);
    root.DrawAll(dc);
  }
  return 0;
}
