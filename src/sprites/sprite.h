#pragma once
// The sprite engine and its sprite classes. Every game object, the menu
// cursor and the logo are sprites of one engine, which owns them: a sprite is
// made with engine.Create<T>(...), marks itself dead with Kill, and the engine
// destroys dead sprites at FreeDead (the start of the next game frame).
// Sprites live in one list sorted by Z; a new sprite goes in front of the
// sprites of its own Z, so of two equal Z the later one is drawn behind.
//
// Lifetime, in full:
// - Create<T> is the only way to make a sprite. The engine holds it in a
//   unique_ptr; callers get a plain pointer they never delete.
// - Kill() marks a sprite dead and puts it on the dead list, once. A dead
//   sprite stays in the draw list: it is still moved and drawn in the frame it
//   died in, but never takes part in a contact.
// - FreeDead() destroys every sprite on the dead list (the screens call it at
//   the start of each game frame, the level's ClearLevel at once). The
//   engine's destructor destroys what is left, last of the list first.
// - A plain pointer is good until the next FreeDead. Anything that keeps a
//   sprite across frames holds a SpriteRef, which reads as null once the
//   sprite is destroyed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {
class Canvas;
class ImageSet;
struct Image;
}  // namespace plat

class SpriteEngine;

// Draw modes; values 2 to 5 exist in the game's data range but draw as dmPlain.
enum SpriteDrawMode : int { dmPlain = 0, dmRotated = 1 };
constexpr int kMaxDrawMode = 5;

enum AnimationPlayMode : int { pmForward = 0, pmBackward = 1, pmPingPong = 2 };

using JumpPhase = std::uint8_t;
enum : JumpPhase { jsNone = 0, jsJumping = 1, jsFalling = 2 };

enum ContactShape : int { cmCircle = 0, cmRect = 1, cmQuad = 2 };

// Integer rectangle: Left/Top inclusive, Right/Bottom exclusive edges.
struct IntRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

struct PointF {
  float X = 0, Y = 0;
};

// A borrowed sprite that reads as none once the engine has destroyed it, so a
// holder never follows a freed pointer (ground tiles, shadows, attached parts).
template <class T>
class SpriteRef {
 public:
  SpriteRef() = default;
  SpriteRef(std::nullptr_t) {}
  SpriteRef(T* sprite) : sprite_(sprite) {
    if (sprite) life_ = sprite->LifeToken();
  }
  T* get() const { return life_.expired() ? nullptr : sprite_; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }

 private:
  T* sprite_ = nullptr;
  std::weak_ptr<const void> life_;
};

class Sprite {
 public:
  // Enters the engine's list at once (Z 0). Only engine.Create<T>() makes
  // sprites; the engine owns and destroys them.
  explicit Sprite(SpriteEngine& engine);
  virtual ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  virtual void SetName(const std::string& name);
  virtual void SetRed(int value);
  virtual void SetGreen(int value);
  virtual void SetBlue(int value);
  virtual void SetAlpha(int value);
  virtual void SetImageName(const std::string& name);
  virtual void SetPatternIndex(int index);
  virtual void SetDrawMode(int mode);  // above 5 (or below 0) becomes dmPlain
  virtual void SetX(float x);
  virtual void SetY(float y);
  virtual void SetZ(int z);  // re-sorts; the same value does nothing
  virtual void SetVisible(bool visible);
  // Copies drawing settings (image, pattern, colour, mode, transform, position).
  virtual void Assign(const Sprite& other);
  // Contact test; on contact DoCollision runs on this sprite, then on the other.
  virtual bool Collision(Sprite& other);
  virtual void CollisionAll();
  // Contact test only, by this sprite's CollideMode. Never true against
  // itself, a dead sprite or one that does not collide.
  virtual bool Collides(const Sprite& other) const;
  virtual void Kill();
  virtual void DoCollision(Sprite& other) {}
  virtual void DoMove(float dt) {}
  virtual void Draw();

  SpriteEngine& Engine() const { return engine_; }
  const std::string& Name() const { return name_; }
  int Red() const { return red_; }
  int Green() const { return green_; }
  int Blue() const { return blue_; }
  int Alpha() const { return alpha_; }
  const std::string& ImageName() const { return imageName_; }
  int PatternIndex() const { return patternIndex_; }
  int DrawMode() const { return drawMode_; }
  float X() const { return x_; }
  float Y() const { return y_; }
  int Z() const { return z_; }
  bool Visible() const { return visible_; }
  bool Dead() const { return dead_; }

  // The picture named ImageName, or null when the set has none.
  const plat::Image* Image() const;
  // Pattern size of that picture; 0 when it is missing.
  int Width() const;
  int Height() const;
  // Patterns of that picture: 0 when missing, 1 for a picture without a grid.
  int PatternCount() const;

  std::weak_ptr<const void> LifeToken() const { return life_; }

  float Angle = 0;  // radians, used by dmRotated
  float ScaleX = 1, ScaleY = 1;
  bool MirrorX = false;
  bool FlipY = false;
  bool CanCollide = false;
  int CollideMode = cmCircle;
  IntRect CollideRect;
  PointF CollidePos;                    // centre for cmCircle
  int CollideRadius = 0;                // radius for cmCircle
  std::array<PointF, 4> CollideQuad{};  // convex corners, in order, for cmQuad

 private:
  friend class SpriteEngine;

  SpriteEngine& engine_;
  std::size_t slot_ = 0;  // where the engine keeps its owner
  std::string name_;
  std::string imageName_;
  float x_ = 200, y_ = 200;
  int z_ = 0;
  bool visible_ = true;
  bool dead_ = false;
  int patternIndex_ = 0;
  int red_ = 255, green_ = 255, blue_ = 255, alpha_ = 255;
  int drawMode_ = dmPlain;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// Frame animation: AnimPos runs over [AnimStart, AnimStart + AnimCount) at
// AnimSpeed patterns per second and sets PatternIndex.
class AnimatedSprite : public Sprite {
 public:
  explicit AnimatedSprite(SpriteEngine& engine) : Sprite(engine) {}

  void Assign(const Sprite& other) override;
  void DoMove(float dt) override;  // the animation step

  // Leaves AnimPos where it is: callers that start over set it to 0.
  virtual void SetAnim(const std::string& imageName, int first, int count, float speed, bool looped, bool mirrored,
                       bool animate, int playMode);
  // As SetAnim, leaving MirrorX and DoAnimate alone.
  virtual void SetAnimPlain(const std::string& imageName, int first, int count, float speed, bool looped, int playMode);

  bool DoAnimate = true;
  bool AnimLooped = true;
  int AnimStart = 0;
  int AnimCount = 0;
  float AnimSpeed = 0;
  float AnimPos = 0;
  bool AnimEnded = false;
  int AnimPlayMode = pmForward;

 private:
  // Ends a ping-pong that does not loop has reached since it was set up.
  bool touchedLow_ = false, touchedHigh_ = false;
};

// A sprite with speed and velocity, moved by its velocity every frame.
class MovingSprite : public AnimatedSprite {
 public:
  explicit MovingSprite(SpriteEngine& engine) : AnimatedSprite(engine) {}

  void DoMove(float dt) override;  // animation, then X and Y by the velocities
  virtual void Accelerate(float dt);
  virtual void Decelerate(float dt);

  // Speed clamped to [MinSpeed, MaxSpeed], velocities along Direction.
  void SetSpeed(float value);

  float Speed = 0;
  float Acceleration = 0;
  float MinSpeed = 0;
  float MaxSpeed = 0;
  float VelocityX = 0;
  float VelocityY = 0;
  int Direction = 0;  // 256 steps per turn: 0 right, 64 down, 128 left, 192 up

 private:
  void UpdateVelocity();
};

// A sprite that jumps and falls under gravity. It only lands when game code
// sets JumpState back to jsNone.
class JumpingSprite : public MovingSprite {
 public:
  explicit JumpingSprite(SpriteEngine& engine) : MovingSprite(engine) {}

  void DoMove(float dt) override;
  // Stores a new state; jsNone and jsFalling also stop vertical motion.
  void SetJumpState(JumpPhase state);

  float Gravity = 0;
  float JumpSpeed = 0;
  float MaxFallSpeed = 5;
  bool DoJump = false;  // a jump request lasts one move
  JumpPhase JumpState = jsNone;
};

// A jumper that also turns at RotateSpeed radians per second.
class SpinningSprite : public JumpingSprite {
 public:
  explicit SpinningSprite(SpriteEngine& engine) : JumpingSprite(engine) {}

  void DoMove(float dt) override;

  float RotateSpeed = 0;
};

class SpriteEngine {
 public:
  explicit SpriteEngine(plat::Canvas* canvas = nullptr, plat::ImageSet* images = nullptr)
      : canvas_(canvas), images_(images) {}
  // Destroys every sprite, from the last of the list to the first.
  ~SpriteEngine();
  SpriteEngine(const SpriteEngine&) = delete;
  SpriteEngine& operator=(const SpriteEngine&) = delete;

  // A new sprite of class T, already in the list; the engine owns it, the
  // pointer is borrowed (see the lifetime rules at the top).
  template <class T, class... Args>
  T* Create(Args&&... args) {
    static_assert(std::is_base_of_v<Sprite, T>, "sprites derive from Sprite");
    auto sprite = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T* borrowed = sprite.get();
    Adopt(std::move(sprite));
    return borrowed;
  }

  // DoMove on every sprite, lowest Z first. Sprites made during the pass wait
  // for the next one.
  void Move(float dt);
  void MoveAll(float dt) { Move(dt); }
  // Draw on every sprite in list order.
  void Draw();
  void DrawAll() { Draw(); }
  // Destroys every sprite killed so far.
  void FreeDead();
  void Dead() { FreeDead(); }

  int Count() const { return int(list_.size()); }
  Sprite* Items(int index) const { return list_[std::size_t(index)]; }
  Sprite* operator[](int index) const { return Items(index); }
  const std::vector<Sprite*>& Sprites() const { return list_; }
  int DeadCount() const { return int(dead_.size()); }

  plat::Canvas* Canvas() const { return canvas_; }
  plat::ImageSet* Images() const { return images_; }
  void SetCanvas(plat::Canvas* canvas) { canvas_ = canvas; }
  void SetImages(plat::ImageSet* images) { images_ = images; }

 private:
  friend class Sprite;
  void Insert(Sprite* sprite);
  void Remove(Sprite* sprite);
  void AddDead(Sprite* sprite) { dead_.push_back(sprite); }
  void Forget(Sprite* sprite);  // a destroyed sprite leaves both lists
  void Adopt(std::unique_ptr<Sprite> sprite);
  void Destroy(Sprite* sprite);

  plat::Canvas* canvas_;
  plat::ImageSet* images_;
  std::vector<std::unique_ptr<Sprite>> owned_;  // every sprite, in no order (Sprite::slot_ is its index)
  std::vector<Sprite*> list_;                   // the same sprites, borrowed, sorted by Z
  std::vector<Sprite*> dead_;                   // killed, not yet destroyed
  std::vector<Sprite*> pass_;                   // reused copy of the list for one pass
};
