// The story before the first level: a picture with its caption lines, and a
// check box to skip it next time.
#include <algorithm>
#include <string>
#include <string_view>

#include "persist/config_file.h"
#include "platform/core/keys.h"
#include "platform/gui/gui.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"
#include "screens/looks.h"
#include "screens/screen_factories.h"
#include "screens/screen_flow.h"

namespace screens {

namespace {

using plat::gui::Button;

// The story's caption lines: four pages of three. The story is told on the
// first page, the one the screen opens on; the others are left blank.
constexpr std::string_view kStoryText[4][3] = {
    {"It has rained for weeks, and every pipe in town is leaking.",
     "Worse, slimy monsters have crawled up out of the drains.",
     "Only one plumber can help: fix the leaks, wash them away!"},
};

// Draws its own picture and text between updating and drawing the form, so the buttons lie over
// the picture. The next and start buttons both lead to the level map, and Enter, Space and Escape
// all click the next button.
class StoryScreen : public Screen {
 public:
  using Screen::Screen;

  float Duration() const override { return kFormFade; }
  void Wire() override {
    OnClick("b_prehistory_next", [this] { Go(ScreenState::Story, ScreenState::LevelMap); });
    OnClick("b_prehistory_start", [this] { Go(ScreenState::Story, ScreenState::LevelMap); });
    OnClick("b_prehistory_check", [this] {
      // The box is ticked when the story is to be skipped, the opposite of ShowStory, hence the
      // negation wherever its look is set.
      Settings().ShowStory = !Settings().ShowStory;
      SetCheckLook(Host().Ctl<Button>("b_prehistory_check"), !Settings().ShowStory);
    });
  }
  void Enter() override {
    // The page picks both the picture, preh0 here, and the row of kStoryText.
    MenuMemory().StoryPage = 0;
    Host().ShowForm("scr_prehistory");
    Host().C("b_prehistory_start").Visible = false;
    SetCheckLook(Host().Ctl<Button>("b_prehistory_check"), !Settings().ShowStory);
  }
  OwnKeys KeysInUse() const override { return kEnterAndSpace; }
  void Update() override {
    if (Released(plat::vk::Return) || Released(plat::vk::Space)) Click("b_prehistory_next");
    else if (Released(plat::vk::Escape)) Click("b_prehistory_next");
  }
  void Leave() override { Host().HideForm("scr_prehistory"); }
  void Draw() override {
    ScreenHost& host = Host();
    host.Gui().UpdateAll(FrameTime());
    DrawStory();
    plat::gui::DrawContext dc{host.Canvas(), host.Images(), host.Fonts()};
    host.Gui().DrawAll(dc);
    MenuEnding(host, 0, 0);
  }

 private:
  void DrawStory() {
    plat::Canvas& canvas = Host().Canvas();
    const plat::Image* picture = Host().Images().Find("preh" + std::to_string(MenuMemory().StoryPage));
    // Half of the width left over goes on each side, which centres the picture.
    if (picture) canvas.Draw(picture, 0, (plat::Device::kWidth - picture->patternWidth) * 0.5f, 0, plat::kBlendAlpha);
    plat::Font* font = Host().Fonts().Find("text18");
    // Without the font the picture is shown alone.
    if (!font) return;
    // One height for every line keeps the spacing even, whatever letters a line holds.
    const int h = font->TextHeight("X");
    // Keeps the index inside the four rows of kStoryText.
    const int page = std::clamp(MenuMemory().StoryPage, 0, 3);
    for (int i = 0; i < 3; ++i) {
      const std::string line(kStoryText[page][i]);
      // The three lines are centred about y = 470: with h = 20 they start at 440, 460 and 480, and
      // the block ends at 500.
      font->TextOut(canvas, 400 - font->TextWidth(line) / 2.0f, 470 - (1.5f - i) * h, line, plat::kWhite, plat::kWhite);
    }
  }
};

}  // namespace

std::unique_ptr<Screen> MakeStoryScreen(ScreenHost& host) { return std::make_unique<StoryScreen>(host); }

}  // namespace screens
