/*
 * Builds the text of the share screen's config.ini from pictures in the art book. ShareConfigText
 * first measures and checks the pictures, then the open target and the button positions, and only
 * then writes, so a failure gives a reason and no text. The values carry no keys: their meaning
 * lies in the order of the appended lines, and Rect and PicturePath end their own line.
 */
#include "databuild/share_config.h"

#include <iterator>

#include "art/share_layout.h"

namespace databuild {
namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 600;
constexpr int kMaxButtonSide = 512;  // the screen keeps button pictures at most this big

// The places the back picture leaves room for.
using art::share::kCountX, art::share::kCountY, art::share::kExitX, art::share::kExitY;
using art::share::kReadmeX, art::share::kReadmeY;
constexpr int kDigitSize = 28;  // width of an "A", so the digits fill the 40 px bubble

struct Size {
  int w = 0, h = 0;
};

std::string Rect(int x, int y, Size s) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(s.w) + " " + std::to_string(s.h) + "\n";
}

std::string PicturePath(const char* name) { return std::string("wdata\\") + name + ".png\n"; }

// A hover or disabled picture of another size stays centred on its button.
int Centred(int at, int normal, int other) { return at + (normal - other) / 2; }

}  // namespace

std::optional<std::string> ShareConfigText(const art::ArtBook& book, const std::string& openTarget, std::string* why) {
  // Indexed like kSharePictures; the named sizes unpacked further down rely on that order, so both
  // must change together.
  Size size[std::size(kSharePictures)];
  for (std::size_t i = 0; i < std::size(kSharePictures); ++i) {
    const art::Picture* p = book.Find(kSharePictures[i]);
    if (!p || !p->surface || cairo_surface_status(p->surface.get()) != CAIRO_STATUS_SUCCESS) {
      *why = std::string("picture '") + kSharePictures[i] + "' is not in the art book";
      return std::nullopt;
    }
    if (p->archive != "wdata") {
      *why = std::string("picture '") + kSharePictures[i] + "' is not in wdata";
      return std::nullopt;
    }
    // cairo reports 0 for a surface that is not an image surface, and the size test below then
    // turns it down.
    size[i] = {cairo_image_surface_get_width(p->surface.get()), cairo_image_surface_get_height(p->surface.get())};
    const bool back = i == 0;
    const bool fits =
        back ? (size[i].w == kScreenWidth && size[i].h == kScreenHeight)
             : (size[i].w > 0 && size[i].h > 0 && size[i].w <= kMaxButtonSide && size[i].h <= kMaxButtonSide);
    if (!fits) {
      *why = std::string("picture '") + kSharePictures[i] + "' is " + std::to_string(size[i].w) + " x " +
             std::to_string(size[i].h) + (back ? " (the back must be 800 x 600)" : " (buttons at most 512 x 512)");
      return std::nullopt;
    }
  }
  // The target takes exactly one line; a line break inside it would shift every value after it.
  if (openTarget.empty() || openTarget.find_first_of("\r\n") != std::string::npos) {
    *why = "no file for the first button to open";
    return std::nullopt;
  }
  const Size readme = size[1], readmeHover = size[2], exit = size[3], exitHover = size[4], exitDisabled = size[5];
  // Touching the edge is allowed: a sum of exactly 800 or 600 passes.
  if (kReadmeX + readme.w > kScreenWidth || kReadmeY + readme.h > kScreenHeight || kExitX + exit.w > kScreenWidth ||
      kExitY + exit.h > kScreenHeight) {
    *why = "the buttons do not fit on the screen";
    return std::nullopt;
  }
  // A 100 px wide button at x 50 with a 120 px hover picture gives 50 + (100 - 120) / 2 = 40, so
  // 10 px stick out on each side.
  auto rectOn = [](int x, int y, Size normal, Size other) {
    return Rect(Centred(x, normal.w, other.w), Centred(y, normal.h, other.h), other);
  };

  std::string text;
  text += "2\n";
  text += PicturePath("share_back");
  // Rectangles go hover first, then normal, while the picture paths below go normal first.
  text += rectOn(kReadmeX, kReadmeY, readme, readmeHover);
  text += Rect(kReadmeX, kReadmeY, readme);
  text += PicturePath("share_readme");
  text += PicturePath("share_readme_hover");
  text += openTarget + "\n";
  text += rectOn(kExitX, kExitY, exit, exitHover);
  text += Rect(kExitX, kExitY, exit);
  text += rectOn(kExitX, kExitY, exit, exitDisabled);
  text += PicturePath("share_exit");
  text += PicturePath("share_exit_hover");
  text += PicturePath("share_exit_disabled");
  text += std::to_string(kCountX) + " " + std::to_string(kCountY) + "\n";
  text += std::to_string(kShareCountdownSeconds) + "\n";
  text += "255 248 232\n";  // blue, green, red: a pale water white
  text += "TRUE\n";
  text += std::to_string(kDigitSize) + "\n";
  return text;
}

}  // namespace databuild
