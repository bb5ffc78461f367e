/*
 * Builds the closing share screen from its description file, draws it and tests its buttons
 * against the pointer. LoadDescription comes first: it fills Buttons and, index for index, the
 * picture paths, and the first DrawScreen after it loads the pictures. Countdown is lowered from
 * outside; DrawScreen shows it and makes the exit button active at 0. UpdateHover sets the state
 * by which DrawScreen picks a button's look, so it is called before drawing.
 */
#include "share/share_screen.h"

#include <fstream>
#include <sstream>

#include "platform/core/paths.h"
#include "platform/render/canvas.h"
#include "platform/render/font_set.h"
#include "platform/render/image_set.h"

namespace {
bool Exists(const std::string& path) { return plat::FileExists(path); }
constexpr int kMaxButtonPicture = 512;
}  // namespace

// Gives null when the file is missing or cannot be loaded. The running number gives each picture a
// name of its own, also after a second LoadDescription.
const plat::Image* ShareScreen::LoadPicture(const std::string& path) {
  if (!plat::FileExists(path)) return nullptr;
  const std::string name = "share:" + std::to_string(loaded_++);
  std::string error;
  return pictures_.AddFromFile(name, plat::ResolvePath(path), 0, 0, 1, &error) ? pictures_.Find(name) : nullptr;
}

void ShareScreen::LoadDescription(plat::FontSet& fonts) {
  Valid = false;
  const std::string file = "wdata\\config.ini";
  if (!plat::FileExists(file)) {
    Problem = "no " + file;
    return;
  }
  std::ifstream in(plat::ResolvePath(file), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const share::ShareDescription d = share::ParseShareDescription(text.str(), Exists);
  Valid = d.valid;
  Problem = d.problem;
  Countdown = d.countdown;
  CountdownX = d.countdownX;
  CountdownY = d.countdownY;
  CountdownColor = d.countdownColor;
  OwnTextSize = d.ownTextSize;
  TextSize = d.textSize;
  Buttons.clear();
  buttonPictures_.clear();
  background_ = countdownBubble_ = nullptr;
  for (const auto& b : d.buttons) {
    LinkButton t;
    // File buttons are active from the start; the exit button waits for the count-down.
    t.Active = !b.exit;
    t.HoverRect = b.hover;
    t.NormalRect = b.normal;
    t.DisabledRect = b.disabled;
    t.Name = b.target;
    Buttons.push_back(t);
    buttonPictures_.push_back(PicturePaths{b.normalImage, b.hoverImage, b.disabledImage});
  }
  picturesLoaded_ = false;
  backgroundPath_ = Valid ? d.background : std::string();
  if (!Valid) return;

  if (plat::Font* font = fonts.Find("sharetext")) {
    if (OwnTextSize) {
      if (TextSize > 0) font->SetSizeForWidth("A", TextSize);
    } else {
      // Without a size of its own the text follows the exit button: a height of 40 gives 24.
      for (const auto& b : Buttons)
        if (b.Name == "exit") font->SetSizeForWidth("A", int(b.NormalRect.height * 0.6));
    }
  }
}

void ShareScreen::LoadPictures() {
  // Set before the loading, so a picture that fails is not tried again each frame.
  picturesLoaded_ = true;
  // Pictures larger than a button may be are left out rather than stretched over the screen.
  auto button = [&](const std::string& path) -> const plat::Image* {
    const plat::Image* img = LoadPicture(path);
    if (img && (img->textureWidth > kMaxButtonPicture || img->textureHeight > kMaxButtonPicture)) return nullptr;
    return img;
  };
  for (std::size_t i = 0; i < Buttons.size() && i < buttonPictures_.size(); ++i) {
    Buttons[i].NormalImage = button(buttonPictures_[i].normal);
    Buttons[i].HoverImage = button(buttonPictures_[i].hover);
    Buttons[i].DisabledImage = button(buttonPictures_[i].disabled);
  }
  if (!Valid) return;
  background_ = LoadPicture(backgroundPath_);
  countdownBubble_ = LoadPicture("wdata\\share_countdown.png");
}

void ShareScreen::UpdateHover(float x, float y) {
  for (auto& b : Buttons) {
    // The test uses NormalRect whatever look is shown, so a hover picture placed elsewhere cannot
    // move the button from under the pointer.
    const auto& r = b.NormalRect;
    // In double: x + width from the description can overflow int.
    b.Hover = x >= r.x && x <= double(r.x) + r.width && y >= r.y && y <= double(r.y) + r.height;
  }
}

void ShareScreen::DrawScreen(plat::Canvas& canvas, plat::FontSet& fonts) {
  if (!picturesLoaded_) LoadPictures();
  canvas.Draw(background_, 0, 0, 0, plat::kBlendAlpha);
  for (auto& b : Buttons) {
    if (!b.Visible) continue;
    const auto& r = !b.Active ? b.DisabledRect : (b.Hover ? b.HoverRect : b.NormalRect);
    const plat::Image* img = !b.Active ? b.DisabledImage : (b.Hover ? b.HoverImage : b.NormalImage);
    if (img) {
      // The place comes from the current look but the size from NormalRect, so all pictures of a
      // button are stretched to one size.
      const plat::FRect dest{float(r.x), float(r.y), float(b.NormalRect.width), float(b.NormalRect.height)};
      canvas.DrawStretch(img, 0, dest, plat::kWhite, plat::kBlendAlpha);
    }
  }
  // This comes after the buttons are drawn, so the active look appears one frame later.
  if (Countdown == 0)
    for (auto& b : Buttons)
      if (b.Name == "exit") b.Active = true;
  if (Countdown > 0) {
    if (const plat::Image* bubble = countdownBubble_)
      canvas.Draw(bubble, 0, float(CountdownX - bubble->patternWidth / 2),
                  float(CountdownY - bubble->patternHeight / 2), plat::kBlendAlpha);
    if (plat::Font* font = fonts.Find("sharetext")) {
      // The + 1 keeps 0 from showing: 95 tenths give 10, and the last 9 give 1.
      const std::string text = std::to_string(Countdown / 10 + 1);
      const int w = font->TextWidth(text), h = font->TextHeight(text);
      font->TextOut(canvas, float(CountdownX - w / 2), float(CountdownY - h / 2), text, CountdownColor, CountdownColor);
    }
  }
}

// True means the exit button was hit. A file button gives false and its path in openFile, and a
// miss leaves openFile alone. The first button that holds the point wins, and the exit button is
// last in the list.
bool ShareScreen::HandleClick(float x, float y, std::string* openFile) {
  for (auto& b : Buttons) {
    const auto& r = b.NormalRect;
    // In double: x + width from the description can overflow int.
    b.Hover = x >= r.x && x <= double(r.x) + r.width && y >= r.y && y <= double(r.y) + r.height;
    if (!b.Hover) continue;
    if (b.Name == "exit") return true;
    if (openFile) *openFile = b.Name;
    return false;
  }
  return false;
}
