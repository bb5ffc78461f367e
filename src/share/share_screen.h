#pragma once
// The closing share screen: a picture with buttons that open files, and an
// exit button that only works once the count-down has run out.
#include <memory>
#include <string>
#include <vector>

#include "share/share_description.h"

namespace plat {
class Canvas;
class Font;
class FontSet;
class ImageSet;
struct Image;
}  // namespace plat

class ShareScreen {
 public:
  struct LinkButton {
    bool Hover = false;
    bool Active = true;
    bool Visible = true;
    share::Rect HoverRect, NormalRect, DisabledRect;
    std::string Name;  // "exit", or the file a click opens
    const plat::Image* HoverImage = nullptr;
    const plat::Image* NormalImage = nullptr;
    const plat::Image* DisabledImage = nullptr;
  };

  explicit ShareScreen(plat::ImageSet& pictures) : pictures_(pictures) {}

  // Reads "wdata\\config.ini" and sizes "sharetext". Its pictures are
  // decoded when the screen is first drawn: start-up does not wait for them.
  void LoadDescription(plat::FontSet& fonts);

  bool Valid = false;
  std::string Problem;  // why it is not valid
  int Countdown = 0;    // tenths of a second
  std::vector<LinkButton> Buttons;
  int CountdownX = 0, CountdownY = 0;
  std::uint32_t CountdownColor = 0xFF000000;
  bool OwnTextSize = false;
  int TextSize = 0;

  // The mouse point is the cursor's position plus its hot spot.
  void UpdateHover(float mouseX, float mouseY);
  void DrawScreen(plat::Canvas& canvas, plat::FontSet& fonts);
  // A mouse button went up: the first button under the point acts. Returns
  // true when that was the exit button (the window should close).
  bool HandleClick(float mouseX, float mouseY, std::string* openFile);

 private:
  const plat::Image* LoadPicture(const std::string& path);
  void LoadPictures();
  plat::ImageSet& pictures_;
  // The description's picture files, loaded by LoadPictures.
  struct PicturePaths {
    std::string normal, hover, disabled;
  };
  std::vector<PicturePaths> buttonPictures_;
  std::string backgroundPath_;
  bool picturesLoaded_ = true;
  const plat::Image* background_ = nullptr;
  // The count-down's bubble, beside the description (optional): shown only
  // while the count-down runs, so nothing empty is left behind it.
  const plat::Image* countdownBubble_ = nullptr;
  int loaded_ = 0;
};
