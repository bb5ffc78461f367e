#pragma once
// One running effect: a fixed pool of particles born from a script, moved by
// their own velocities and accelerations and drawn with one picture in one
// batched call.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "particles/particle_script.h"
#include "platform/render/canvas.h"

namespace plat {
class Archive;
struct Image;
}  // namespace plat

namespace particles {

struct PointF {
  float X = 0, Y = 0;
};

// An offset from the system position at which particles are born.
struct EmitterPoint {
  std::int32_t X = 0, Y = 0;
};
using EmitterList = std::vector<EmitterPoint>;

// One particle's whole state, as it is read or written one at a time (births,
// tests, tools). The system stores its particles field by field (see below).
struct Particle {
  float Frame, FrameSpeed;
  float X, Y;
  float RefX, RefY;  // system position at birth minus particle position at birth
  float VelX, VelY;
  float Gravity, Radial, Tangential;
  float Angle, AngleSpeed;
  float Scale, ScaleSpeed;
  float Color[4];  // blue, green, red, alpha, each 0..255
  float ColorSpeed[4];
  float Age, MiddleTime, Life;
};

// A positioned, named object that updates itself each frame.
class ParticleObject {
 public:
  virtual ~ParticleObject() = default;
  virtual void Update(float dt) = 0;
  // Stores and returns the angle towards the point, 0 pointing to +X.
  virtual float AngleTo(PointF point);

  std::string Name;  // a tag callers set ("dontpaint", "shine")
  float X = 0, Y = 0;
  float Angle = 0;
};

class ParticleSystem : public ParticleObject {
 public:
  static constexpr int kDefaultCapacity = 5000;
  // A drawn particle covers at most this many pixels from its centre to a
  // side, whatever its scale: larger quads only cost fill (or break SDL's
  // rasteriser). The largest shipped particle reaches 35; a script grown to
  // the largest scale (ScaleEnd 1e5 in every shipped script) made a level-1
  // frame ten times slower with the cap at 480.
  static constexpr float kMaxDrawnHalfSide = 96;
  // One system draws at most this many screens' worth of pixels a frame; the
  // rest of its particles are skipped (no shipped effect reaches 0.45,
  // particles_test checks it). A quad counts with its whole turned box, off
  // the display too: the software rasteriser clears and fills a buffer of that size.
  static constexpr float kMaxCoveredScreens = 0.75f;

  explicit ParticleSystem(int capacity = kDefaultCapacity);
  ~ParticleSystem() override;
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // Starts emitting (when there is an emitter offset): EmitTime 0, or -1 when
  // the script never emits.
  void Start();
  // Ends emission; with killParticles the live particles go too.
  void Stop(bool killParticles);
  // Moves the system; moveParticles carries the live particles along,
  // otherwise an emitting system spreads its next births along the move.
  void MoveBy(PointF delta, bool moveParticles);
  void MoveTo(PointF point, bool moveParticles);

  void Update(float dt) override;
  // Draws the live particles shifted by (dx, dy): one DrawQuads call.
  void Render(plat::Canvas& canvas, int dx, int dy);

  // Read a script record into Script; false (Script untouched) when it can't be read.
  bool LoadFromArchive(const plat::Archive& archive, std::string_view recordName);
  bool LoadFromStream(std::istream& stream);

  // The live particle at index (0..ParticleCount-1, oldest first), copied out.
  Particle ParticleAt(int index) const;
  std::vector<Particle> LiveParticles() const;
  // Overwrites a live particle; AddParticle appends one (false when full).
  void SetParticle(int index, const Particle& particle);
  bool AddParticle(const Particle& particle);

  // What the last Render submitted, in drawing order.
  std::span<const plat::Canvas::Quad> SubmittedQuads() const { return quads_; }

  const plat::Image* Image = nullptr;  // not owned
  const int Capacity;
  ParticleScript Script;
  EmitterList Emitters;
  float EmitTime = -1;  // seconds since emission began; -1 when not emitting
  float EmitRemainder = 0;
  float PrevX = 0, PrevY = 0;
  int ParticleCount = 0;

 private:
  // Particles live in blocks of kLanes, each field a short array of its own,
  // so the per-frame pass runs over each field as a short array, without a branch per particle.
  static constexpr int kLanes = 16;
  struct Block;

  void AdvanceParticles(float dt);
  void EmitParticle();
  void Store(int index, const Particle& p);
  void MoveParticle(int from, int to);

  std::unique_ptr<Block[]> blocks_;
  std::vector<plat::Canvas::Quad> quads_;  // reused every frame
};

}  // namespace particles
