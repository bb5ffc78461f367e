#include "sprites/walking.h"

#include <cmath>

#include "common/rounding.h"
#include "sprites/sprite_helpers.h"

using common::RoundInt;

namespace {

constexpr float kFootTolerance = 2;  // pixels a foot span may miss a tile by at either end
constexpr float kStepHeight = 10;    // what a walker steps over; higher is a wall or out of reach
constexpr float kJoinGap = 4;        // tiles this close continue one another

}  // namespace

void WalkingSprite::SavePrevBox() {
  const int x = RoundInt(X()), y = RoundInt(Y());
  PrevLeft = x + BoxLeft;
  PrevRight = x + BoxRight;
  PrevBottom = y + BoxBottom;
  PrevTop = y + BoxTop;
  PrevFootY = Y() + float(BoxBottom);
}

void WalkingSprite::DoMove(float dt) {
  ShadowedSprite::DoMove(dt);
  CheckGround();
  const int x = RoundInt(X()), y = RoundInt(Y());
  CollideRect = {x + BoxLeft, y + BoxTop, x + BoxRight, y + BoxBottom};
}

void WalkingSprite::CheckGround() {
  // 1. The box swept over the whole move, so a fast walker cannot pass
  //    through a thin tile.
  const auto sweepX = [this](float& left, float& right) {
    if (float(PrevLeft) > X() + float(BoxLeft)) {
      left = X() + float(BoxLeft);
      right = float(PrevRight);
    } else {
      left = float(PrevLeft);
      right = X() + float(BoxRight);
    }
  };
  float left, right, top, bottom;
  sweepX(left, right);
  if (float(PrevBottom) > Y() + float(BoxBottom)) {
    top = Y() + float(BoxTop);
    bottom = float(PrevBottom);
  } else {
    top = float(PrevTop);
    bottom = Y() + float(BoxBottom);
  }
  CollideRect = {RoundInt(left), RoundInt(top), RoundInt(right), RoundInt(bottom)};

  // 2. The foot point.
  const float footX = (FootLeft + FootRight) * 0.5f + X();

  // 3. Staying on the ground: a walker on its tile follows the surface
  //    (slopes); one that has walked off it starts to fall.
  NextJumpState = JumpState;
  Tile* ground = GroundTile;
  if (ground && float(ground->CollideRect.Left) <= X() + FootRight + kFootTolerance &&
      float(ground->CollideRect.Right) >= X() + FootLeft - kFootTolerance) {
    if (JumpState == jsNone) SetY(TileSurfaceY(*ground, BoxBottom, footX));
  } else if (JumpState != jsJumping) {
    NextJumpState = jsFalling;
  }

  // 4. Walls, springs and contacts, over a copy of the list: handlers may add sprites.
  const std::vector<Sprite*> sprites = Engine().Sprites();
  for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
    Sprite& other = **it;
    if (!Collides(other)) continue;
    if (auto* tile = dynamic_cast<Tile*>(&other)) {
      const IntRect& r = tile->CollideRect;
      if (SolidKinds.Contains(tile->Kind) && float(r.Top) < Y() + float(BoxBottom) - kStepHeight) {
        if (float(r.Right) <= float(PrevLeft) + kFootTolerance) SetX(float(r.Right - BoxLeft) + kFootTolerance);
        if (float(r.Left) >= float(PrevRight) - kFootTolerance) SetX(float(r.Left - BoxRight) - kFootTolerance);
      }
      if (SpringKinds.Contains(tile->Kind) && JumpState == jsFalling) {
        SetY(tile->Y() - float(BoxBottom));
        NextJumpState = jsNone;
        Gravity = kGravity;
        JumpSpeed = kSpringJumpSpeed;
        DoJump = true;  // thrown up at the next move
        AnimPos = 0;
        tile->AnimPos = 0;
        tile->SetAnim("Spring1", 0, 6, 9, false, false, true, pmForward);
      }
    }
    DoCollision(other);
  }

  // 5. Walls may have moved the walker: sweep again horizontally.
  sweepX(left, right);
  CollideRect.Left = RoundInt(left);
  CollideRect.Right = RoundInt(right);

  // 6. Landing: the first qualifying tile in drawing order wins.
  if (NextJumpState == jsFalling) {
    const float sweptBottom = float(CollideRect.Bottom);
    const std::vector<Sprite*> inOrder = Engine().Sprites();  // contacts may have re-sorted it
    for (Sprite* sprite : inOrder) {
      if (NextJumpState != jsFalling) break;
      auto* tile = dynamic_cast<Tile*>(sprite);
      if (!tile || !LandingKinds.Contains(tile->Kind) || !Collides(*tile)) continue;
      const IntRect& r = tile->CollideRect;
      if (!(float(r.Left) <= X() + FootLeft + kFootTolerance && float(r.Right) >= X() + FootRight - kFootTolerance))
        continue;
      const float surface = TileSurfaceY(*tile, 0, footX);
      bool take = false;
      // a. It continues the current ground: starts within a few pixels of its
      //    end, its surface there at most a step higher.
      ground = GroundTile;
      if (ground && PrevBottom < ground->CollideRect.Bottom) {
        const IntRect& g = ground->CollideRect;
        const bool afterGround =
            std::fabs(float(g.Right) - tile->X()) < kJoinGap &&
            TileSurfaceY(*tile, 0, tile->X()) > TileSurfaceY(*ground, 0, float(g.Right)) - kStepHeight;
        const bool beforeGround =
            std::fabs(float(r.Right) - ground->X()) < kJoinGap &&
            TileSurfaceY(*tile, 0, float(r.Right)) > TileSurfaceY(*ground, 0, ground->X()) - kStepHeight;
        take = afterGround || beforeGround;
      }
      // b. The surface is at most a step above where the feet were;
      // c. or at most a step above the bottom of the swept box. From further
      //    below, a walker jumps up through the platform.
      if (!take) take = surface >= PrevFootY - kStepHeight || surface >= sweptBottom - kStepHeight;
      if (take) {
        NextJumpState = jsNone;
        Gravity = kGravity;
        JumpSpeed = kJumpSpeed;
        GroundTile = tile;
        SetY(TileSurfaceY(*tile, BoxBottom, footX));
      }
    }
  }

  // 7. Zeroes VelocityY on landing and at the start of a fall.
  SetJumpState(NextJumpState);
}
