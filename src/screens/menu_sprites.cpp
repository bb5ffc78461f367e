#include "screens/menu_sprites.h"

namespace {
constexpr int kCursorZ = 1000;
constexpr float kCursorPatternsPerSecond = 4.0f;
constexpr int kMenuSpriteZ = 500;
}  // namespace

TCursor::TCursor(TSpriteEngine& engine) : TAnimatedSprite(engine) {
  SetName("cursor");
  SetImageName("cursor");
  SetZ(kCursorZ);
  CanCollide = false;
  // Animated only when the picture has something to animate.
  const int patterns = PatternCount();
  SetAnim("cursor", 0, patterns, kCursorPatternsPerSecond, true, false, patterns > 1, pmForward);
}

void TCursor::FollowMouse() {
  SetX(MouseX - HotX);
  SetY(MouseY - HotY);
}

void TCursor::DoMove(float dt) {
  TAnimatedSprite::DoMove(dt);
  FollowMouse();
}

TMenuSprite::TMenuSprite(TSpriteEngine& engine, float x, float y, const std::string& image)
    : TSprite(engine) {
  SetImageName(image);
  SetX(x);
  SetY(y);
  SetZ(kMenuSpriteZ);
  SetAlpha(0);
  CanCollide = false;
}
