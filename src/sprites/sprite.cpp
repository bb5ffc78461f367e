/*
 * Moves, animates, tests for contact and draws the objects held by a sprite engine. The DoMove
 * overrides chain downwards: turning, then jump and gravity, then the animation step, then X and Y
 * by the velocities. Position, pattern and visibility are changed through virtual setters, so a
 * derived class can react to changes made here. Destruction is left to the engine: Kill only
 * queues a sprite, which keeps its pointer usable until the queue is emptied.
 */
#include "sprites/sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/directions.h"
#include "platform/render/canvas.h"
#include "platform/render/image_set.h"

namespace {

// Colour setters store any int; the limit is applied only here when drawing, so 300 draws as 255
// and -20 as 0.
std::uint8_t Channel(int value) { return std::uint8_t(std::clamp(value, 0, 255)); }

bool RectsOverlap(const IntRect& a, const IntRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Compares squares to avoid a root. Radii 3 and 4 at distance 5 give 25 < 49, a contact; at
// distance 7 they only touch, which does not count.
bool CirclesOverlap(const Sprite& a, const Sprite& b) {
  const float dx = a.CollidePos.X - b.CollidePos.X, dy = a.CollidePos.Y - b.CollidePos.Y;
  const float reach = float(a.CollideRadius + b.CollideRadius);
  return dx * dx + dy * dy < reach * reach;
}

// Separating axes: two convex quads overlap unless an edge normal of either
// separates their projections (touching counts as apart).
bool QuadsOverlap(const std::array<PointF, 4>& a, const std::array<PointF, 4>& b) {
  for (const auto* shape : {&a, &b}) {
    for (std::size_t i = 0; i < 4; ++i) {
      const PointF& p = (*shape)[i];
      const PointF& q = (*shape)[(i + 1) % 4];
      // The edge turned by a quarter. Its length does not matter, since both projections are
      // scaled alike.
      const float nx = q.Y - p.Y, ny = p.X - q.X;
      // Two equal corners give no direction. Every projection would be 0, and the test below would
      // wrongly report the shapes as apart.
      if (nx == 0 && ny == 0) continue;
      auto project = [&](const std::array<PointF, 4>& s, float& lo, float& hi) {
        lo = hi = s[0].X * nx + s[0].Y * ny;
        for (const PointF& c : s) {
          const float d = c.X * nx + c.Y * ny;
          lo = std::min(lo, d);
          hi = std::max(hi, d);
        }
      };
      float aLo, aHi, bLo, bHi;
      project(a, aLo, aHi);
      project(b, bLo, bHi);
      if (aHi <= bLo || bHi <= aLo) return false;
    }
  }
  return true;
}

}  // namespace

// ---- Sprite

Sprite::Sprite(SpriteEngine& engine) : engine_(engine) { engine_.Insert(this); }

Sprite::~Sprite() { engine_.Forget(this); }

void Sprite::SetName(const std::string& name) { name_ = name; }
void Sprite::SetRed(int value) { red_ = value; }
void Sprite::SetGreen(int value) { green_ = value; }
void Sprite::SetBlue(int value) { blue_ = value; }
void Sprite::SetAlpha(int value) { alpha_ = value; }
void Sprite::SetImageName(const std::string& name) { imageName_ = name; }
void Sprite::SetPatternIndex(int index) { patternIndex_ = index; }

void Sprite::SetDrawMode(int mode) { drawMode_ = (mode < 0 || mode > kMaxDrawMode) ? int(dmPlain) : mode; }

void Sprite::SetX(float x) { x_ = x; }
void Sprite::SetY(float y) { y_ = y; }

void Sprite::SetZ(int z) {
  if (z == z_) return;
  // Remove searches by the stored Z, so the sprite must leave the list before z_ changes and enter
  // it again afterwards.
  engine_.Remove(this);
  z_ = z;
  engine_.Insert(this);
}

void Sprite::SetVisible(bool visible) { visible_ = visible; }

// Uses the virtual setters so that overrides see the new values. Name, Z, and the contact settings
// stay as they were.
void Sprite::Assign(const Sprite& other) {
  SetImageName(other.ImageName());
  SetPatternIndex(other.PatternIndex());
  SetRed(other.Red());
  SetGreen(other.Green());
  SetBlue(other.Blue());
  SetAlpha(other.Alpha());
  SetDrawMode(other.DrawMode());
  SetX(other.X());
  SetY(other.Y());
  SetVisible(other.Visible());
  Angle = other.Angle;
  ScaleX = other.ScaleX;
  ScaleY = other.ScaleY;
  MirrorX = other.MirrorX;
  FlipY = other.FlipY;
}

bool Sprite::Collides(const Sprite& other) const {
  if (&other == this || !CanCollide || !other.CanCollide || dead_ || other.dead_) return false;
  // Only this sprite's mode picks the shape, so the other sprite must have the matching fields
  // filled in. With different modes, a.Collides(b) and b.Collides(a) can disagree.
  switch (CollideMode) {
    case cmRect:
      return RectsOverlap(CollideRect, other.CollideRect);
    case cmCircle:
      return CirclesOverlap(*this, other);
    case cmQuad:
      return QuadsOverlap(CollideQuad, other.CollideQuad);
    default:
      return false;
  }
}

bool Sprite::Collision(Sprite& other) {
  if (!Collides(other)) return false;
  DoCollision(other);
  other.DoCollision(*this);
  return true;
}

void Sprite::CollisionAll() {
  const std::vector<Sprite*> others = engine_.Sprites();  // handlers may add sprites
  // Contact is tested afresh for each entry, so a sprite killed by an earlier handler is skipped;
  // if this one dies, the rest are skipped too. Handlers must not free dead sprites, as the copy
  // holds plain pointers.
  for (Sprite* other : others) Collision(*other);
}

void Sprite::Kill() {
  // A second entry in the dead list would make the engine destroy the same sprite twice.
  if (dead_) return;
  dead_ = true;
  engine_.AddDead(this);
}

const plat::Image* Sprite::Image() const {
  const plat::ImageSet* images = engine_.Images();
  return images ? images->Find(imageName_) : nullptr;
}

int Sprite::Width() const {
  const plat::Image* image = Image();
  return image ? image->PatternRect(0).w : 0;
}

int Sprite::Height() const {
  const plat::Image* image = Image();
  return image ? image->PatternRect(0).h : 0;
}

int Sprite::PatternCount() const {
  const plat::Image* image = Image();
  if (!image) return 0;
  return std::max(image->patternCount, 1);
}

void Sprite::Draw() {
  if (!visible_) return;
  plat::Canvas* canvas = engine_.Canvas();
  const plat::Image* image = Image();
  if (!canvas || !image || !image->texture) return;

  const plat::Argb color = plat::MakeArgb(Channel(alpha_), Channel(red_), Channel(green_), Channel(blue_));
  const plat::Rect cell = image->PatternRect(patternIndex_);
  const float w = float(cell.w), h = float(cell.h);
  // A negative scale mirrors along its axis.
  bool mirror = MirrorX, flip = FlipY;
  float sx = ScaleX, sy = ScaleY;
  if (sx < 0) sx = -sx, mirror = !mirror;
  if (sy < 0) sy = -sy, flip = !flip;

  const bool rotated = drawMode_ == dmRotated;
  // In rotated mode X and Y are the centre; otherwise they are the unscaled top left corner, and
  // scaling grows around the middle. At X 100, width 40 and scale 2, the centre is 120 and the
  // picture spans 80 to 160.
  const float cx = rotated ? x_ : x_ + w * 0.5f;
  const float cy = rotated ? y_ : y_ + h * 0.5f;
  const float angle = rotated ? Angle : 0.0f;
  const bool plainTransform = angle == 0 && !mirror && !flip;

  if (plainTransform && sx == 1 && sy == 1) {
    canvas->DrawColor(image, patternIndex_, cx - w * 0.5f, cy - h * 0.5f, color, plat::kBlendAlpha);
  } else if (sx == sy) {
    canvas->DrawRotate(image, patternIndex_, cx, cy, angle, sx, color, plat::kBlendAlpha, mirror, flip);
  } else {
    const plat::FRect dest{cx - w * sx * 0.5f, cy - h * sy * 0.5f, w * sx, h * sy};
    if (plainTransform) canvas->DrawStretch(image, patternIndex_, dest, color, plat::kBlendAlpha);
    else canvas->DrawTransformed(image, patternIndex_, dest, angle, mirror, flip, color);
  }
}

// ---- AnimatedSprite

void AnimatedSprite::Assign(const Sprite& other) {
  Sprite::Assign(other);
  // A source without animation leaves this sprite's animation settings untouched.
  if (const auto* animated = dynamic_cast<const AnimatedSprite*>(&other)) {
    DoAnimate = animated->DoAnimate;
    AnimLooped = animated->AnimLooped;
    AnimStart = animated->AnimStart;
    AnimCount = animated->AnimCount;
    AnimSpeed = animated->AnimSpeed;
    AnimPos = animated->AnimPos;
    AnimEnded = animated->AnimEnded;
    AnimPlayMode = animated->AnimPlayMode;
  }
}

void AnimatedSprite::SetAnim(const std::string& imageName, int first, int count, float speed, bool looped,
                             bool mirrored, bool animate, int playMode) {
  SetImageName(imageName);
  AnimStart = first;
  AnimCount = count;
  AnimSpeed = speed;
  AnimLooped = looped;
  MirrorX = mirrored;
  DoAnimate = animate;
  AnimPlayMode = playMode;
  // A new ping-pong has to reach both ends again before it stops. AnimPos and AnimEnded carry over
  // from the previous animation.
  touchedLow_ = touchedHigh_ = false;
}

void AnimatedSprite::SetAnimPlain(const std::string& imageName, int first, int count, float speed, bool looped,
                                  int playMode) {
  SetAnim(imageName, first, count, speed, looped, MirrorX, DoAnimate, playMode);
}

void AnimatedSprite::DoMove(float dt) {
  // Returning before the pattern is set lets a pattern chosen by hand stay while animation is off.
  if (!DoAnimate) return;
  const float first = float(AnimStart);
  const float end = float(AnimStart + AnimCount);  // one past the last pattern
  switch (AnimPlayMode) {
    case pmForward:
      AnimPos += AnimSpeed * dt;
      if (AnimPos > end) {
        if (std::trunc(AnimPos) == end) AnimEnded = true;
        if (AnimLooped) {
          // The overshoot is dropped: with patterns 0 to 3, a position of 4.3 restarts at 0, not
          // 0.3.
          AnimPos = first;
        } else {
          AnimPos = end - 1;
          DoAnimate = false;  // stops on its last pattern
        }
      }
      break;
    // AnimSpeed is positive here too. This mode does not set AnimEnded; a finished run shows as
    // DoAnimate being false.
    case pmBackward:
      AnimPos -= AnimSpeed * dt;
      if (AnimPos < first) {
        if (AnimLooped) {
          AnimPos = end - 1;
        } else {
          AnimPos = first;
          DoAnimate = false;
        }
      }
      break;
    case pmPingPong: {
      AnimPos += AnimSpeed * dt;
      const float high = AnimLooped ? end - 1 : end;
      // Turn only while heading outward, so a long step never leaves it stuck
      // flipping back and forth outside the range.
      if (AnimPos > high && AnimSpeed > 0) {
        // The direction is kept in the sign of AnimSpeed itself. When looping over patterns 0 to
        // 3, a step of 0.3 from 2.9 reaches 3.2 and turns, and the next step returns to 2.9.
        AnimSpeed = -AnimSpeed;
        touchedHigh_ = true;
      } else if (AnimPos < first && AnimSpeed < 0) {
        AnimSpeed = -AnimSpeed;
        touchedLow_ = true;
      }
      if (!AnimLooped && touchedLow_ && touchedHigh_) {
        AnimPos = std::clamp(AnimPos, first, high);
        DoAnimate = false;
        touchedLow_ = touchedHigh_ = false;  // setting DoAnimate again plays a full round
      }
      break;
    }
    default:
      break;
  }
  SetPatternIndex(int(std::trunc(AnimPos)));
}

// ---- MovingSprite

void MovingSprite::UpdateVelocity() {
  // Assigning Speed or Direction directly has no effect on movement until this runs. It overwrites
  // both velocities, including a vertical one set by a jump.
  const common::DirectionVector& heading = common::Heading(Direction);
  VelocityX = float(heading.cos * Speed);
  VelocityY = float(heading.sin * Speed);
}

// Both limits start at 0, so they must be set first or every value ends up as 0.
void MovingSprite::SetSpeed(float value) {
  if (value > MaxSpeed) Speed = MaxSpeed;
  else if (value < MinSpeed) Speed = MinSpeed;
  else Speed = value;
  UpdateVelocity();
}

void MovingSprite::Accelerate(float dt) {
  // At the limit the velocities are left as they are, even if Direction has changed.
  if (Speed == MaxSpeed) return;
  Speed = std::min(Speed + Acceleration * dt, MaxSpeed);
  UpdateVelocity();
}

void MovingSprite::Decelerate(float dt) {
  if (Speed == MinSpeed) return;
  Speed = std::max(Speed - Acceleration * dt, MinSpeed);
  UpdateVelocity();
}

void MovingSprite::DoMove(float dt) {
  AnimatedSprite::DoMove(dt);
  SetX(X() + VelocityX * dt);
  SetY(Y() + VelocityY * dt);
}

// ---- JumpingSprite

void JumpingSprite::SetJumpState(JumpPhase state) {
  // Setting the current state again must not reset the speed of a sprite already falling.
  if (state == JumpState) return;
  JumpState = state;
  if (state == jsNone || state == jsFalling) VelocityY = 0;
}

void JumpingSprite::DoMove(float dt) {
  // A jump starts only from jsNone. A request made in the air is discarded below rather than saved
  // for the landing.
  if (JumpState == jsNone && DoJump) {
    JumpState = jsJumping;
    VelocityY = -JumpSpeed;
  }
  const bool airborne = JumpState == jsJumping || JumpState == jsFalling;
  if (airborne) {
    // The half-step of gravity makes the path an exact parabola at any frame rate.
    SetY(Y() + dt * dt * Gravity * 0.5f);
    // Capped before the move, so the velocity part of the step never exceeds the limit, although
    // gravity may push the stored value above it afterwards.
    if (VelocityY > MaxFallSpeed) VelocityY = MaxFallSpeed;
    if (VelocityY > 0) JumpState = jsFalling;
  }
  DoJump = false;
  MovingSprite::DoMove(dt);
  // Gravity is added after the move, which needs the velocity from the start of the step. With
  // velocity -10, gravity 20 and dt 0.5, Y changes by 2.5 - 5 = -2.5 and the velocity becomes 0.
  // The state is read again in case an overridden setter landed the sprite.
  if (JumpState == jsJumping || JumpState == jsFalling) VelocityY += dt * Gravity;
}

// ---- SpinningSprite

void SpinningSprite::DoMove(float dt) {
  // The angle grows without wrapping and turns in the air and on the ground alike.
  Angle += RotateSpeed * dt;
  JumpingSprite::DoMove(dt);
}
