/*
 * Sets up the two menu sprites, neither of which collides: an animated pointer that keeps its hot
 * spot on the mouse, and a still picture that starts at alpha 0 and has to be faded in from
 * outside.
 */
#include "screens/menu_sprites.h"

namespace {
constexpr int kCursorZ = 1000;
constexpr float kCursorPatternsPerSecond = 4.0f;
constexpr int kMenuSpriteZ = 500;
}  // namespace

MenuCursor::MenuCursor(SpriteEngine& engine) : AnimatedSprite(engine) {
  SetName("cursor");
  SetImageName("cursor");
  SetZ(kCursorZ);
  CanCollide = false;
  // Animated only when the picture has something to animate.
  const int patterns = PatternCount();
  SetAnim("cursor", 0, patterns, kCursorPatternsPerSecond, true, false, patterns > 1, pmForward);
}

void MenuCursor::FollowMouse() {
  SetX(MouseX - HotX);
  SetY(MouseY - HotY);
}

void MenuCursor::DoMove(float dt) {
  // The mouse is followed last, so it overrides any movement the base call makes.
  AnimatedSprite::DoMove(dt);
  FollowMouse();
}

MenuSprite::MenuSprite(SpriteEngine& engine, float x, float y, const std::string& image) : Sprite(engine) {
  SetImageName(image);
  SetX(x);
  SetY(y);
  SetZ(kMenuSpriteZ);
  SetAlpha(0);
  CanCollide = false;
}
