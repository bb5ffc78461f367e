#pragma once
// The sprites of the menus: the mouse cursor and the opening logo.
#include "sprites/sprite.h"

// The game's own mouse pointer, above every other sprite.
class MenuCursor : public AnimatedSprite {
 public:
  explicit MenuCursor(SpriteEngine& engine);
  float HotX = 0, HotY = 0;  // the hot spot inside the picture
  // Where the mouse is, in screen pixels (the main window keeps it).
  float MouseX = -100, MouseY = -100;

  void DoMove(float dt) override;  // animates, then follows the mouse
  // Follows the mouse without animating (the second placing in a frame).
  void FollowMouse();
};

// A still picture of the menus (the logo), drawn with its own alpha.
class MenuSprite : public Sprite {
 public:
  MenuSprite(SpriteEngine& engine, float x, float y, const std::string& image);
  void DoMove(float) override {}
};
