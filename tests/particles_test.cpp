// Particle scripts, systems and the manager: emission timing, the private
// random source, colour clamps, removal, drawing order and culling, the
// script table and the system slots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "databuild/archive_writer.h"
#include "databuild/particle_compiler.h"
#include "particles/particle_manager.h"
#include "particles/particle_random.h"
#include "particles/particle_script.h"
#include "particles/particle_system.h"
#include "platform/core/archive.h"
#include "platform/render/canvas.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"
#include "platform/render/sdl_image_set.h"
#include "platform/render/sdl_render.h"
#include "support/run_game.h"

using namespace particles;

namespace {

// Long-lived white particles, emitting for a long time.
ParticleScript Steady(int rate = 20, float duration = 100) {
  ParticleScript s;
  s.EmitRate = rate;
  s.EmitDuration = duration;
  s.LifeMin = s.LifeMax = 50;
  s.ScaleStart = s.ScaleMiddle = s.ScaleEnd = 1;
  s.ColorStart = s.ColorMiddle = s.ColorEnd = 0xFFFFFFFF;
  s.MiddlePoint = 0.5f;
  s.LastFrame = -1;
  s.BlendMode = 1;
  return s;
}

// A system as the manager makes one, but with a chosen capacity.
std::unique_ptr<ParticleSystem> Started(const ParticleScript& script, int capacity = 5000) {
  auto system = std::make_unique<ParticleSystem>(capacity);
  system->Script = script;
  system->Emitters.push_back({0, 0});
  system->MoveTo({100, 100}, false);
  system->Start();
  return system;
}

// A still particle that lives long and never reaches its middle point.
Particle Still(float x, float y) {
  Particle p{};
  p.X = x;
  p.Y = y;
  p.Scale = 1;
  p.Life = 100;
  p.MiddleTime = 50;
  for (float& c : p.Color) c = 255;
  return p;
}

void Put(ParticleSystem& system, std::initializer_list<Particle> particles) {
  system.ParticleCount = 0;
  for (const Particle& p : particles) ASSERT_TRUE(system.AddParticle(p));
}

bool AllFinite(const Particle& p) {
  const float* f = reinterpret_cast<const float*>(&p);
  for (std::size_t i = 0; i < sizeof(Particle) / sizeof(float); ++i)
    if (!std::isfinite(f[i])) return false;
  return true;
}

// ---- the private random source

TEST(ParticleRandom, FirstDrawsFromZeroAndBothBoundsReachable) {
  ResetParticleRandom();
  // state := state * 214013 + 2531011; the upper 16 bits scale the range.
  for (float expected : {38.0f, 7719.0f, 54006.0f, 2437.0f}) EXPECT_FLOAT_EQ(ParticleRandom(0, 65535), expected);
  EXPECT_EQ(ParticleRandomState(), 159719620u);

  ResetParticleRandom();
  EXPECT_FLOAT_EQ(ParticleRandom(65535, 0), 38.0f);  // bounds in either order

  ResetParticleRandom(0x701BF641);  // next state has upper bits 0xFFFF
  EXPECT_EQ(ParticleRandom(2, 5), 5.0f);
  ResetParticleRandom(0x1912C4EC);  // next state has upper bits 0
  EXPECT_EQ(ParticleRandom(2, 5), 2.0f);
}

// Every field of a new particle takes its draw in a fixed order; ranges of
// 0..65535 make each field show which draw it got.
TEST(ParticleRandom, BirthDrawsInOrder) {
  ParticleScript s = Steady(8);  // one birth at dt 0.125
  s.LifeMin = 0, s.LifeMax = 65535;
  s.SpeedMin = 0, s.SpeedMax = 65535;
  s.GravityMin = 0, s.GravityMax = 65535;
  s.RadialMin = 0, s.RadialMax = 65535;
  s.TangentialMin = 0, s.TangentialMax = 65535;
  s.ScaleStart = 0, s.ScaleMiddle = 65535, s.ScaleVariance = 1;
  s.AngleStart = 0, s.AngleMiddle = 65535, s.AngleVariance = 1;
  s.ColorStart = 0, s.ColorMiddle = 0xFFFFFFFF, s.ColorVariance = 1, s.AlphaVariance = 1;
  auto system = Started(s);
  ResetParticleRandom();
  system->Update(0.125f);
  ASSERT_EQ(system->ParticleCount, 1);
  const Particle p = system->ParticleAt(0);

  // Upper bits of the first 13 states from 0.
  const float draw[] = {38, 7719, 54006, 2437, 41623, 11797, 8365, 32285, 43218, 30612, 38621, 60868, 33910};
  struct Case {
    const char* field;
    float actual, expected;
  } cases[] = {
      {"Life", p.Life, draw[0]},
      {"X jitter", p.X - 100, -1 + 2 * draw[2] / 65535},
      {"Y jitter", p.Y - 100, -1 + 2 * draw[3] / 65535},
      {"speed (angle 0 points down)", p.VelY, draw[5]},
      {"Gravity", p.Gravity, draw[6]},
      {"Radial", p.Radial, draw[7]},
      {"Tangential", p.Tangential, draw[8]},
      {"Scale", p.Scale, draw[9]},
      {"Angle", p.Angle, draw[10]},
      {"red", p.Color[2], 255 * draw[11] / 65535},
      {"alpha", p.Color[3], 255 * draw[12] / 65535},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-3f * std::max(1.0f, c.expected)) << c.field;
  EXPECT_NEAR(p.VelX, 0, 1e-3);
}

// ---- emission

struct EmitCase {
  const char* name;
  int rate;
  float duration;
  int capacity;
  std::vector<int> births;  // per update at dt 0.125
};

void PrintTo(const EmitCase& c, std::ostream* os) { *os << c.name; }

class Emission : public ::testing::TestWithParam<EmitCase> {};

TEST_P(Emission, BirthsPerUpdate) {
  const EmitCase& c = GetParam();
  auto system = Started(Steady(c.rate, c.duration), c.capacity);
  for (std::size_t i = 0; i < c.births.size(); ++i) {
    const int before = system->ParticleCount;
    system->Update(0.125f);
    EXPECT_EQ(system->ParticleCount - before, c.births[i]) << "update " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Emission,
                         ::testing::Values(
                             // 2.5 rounds to 2 leaving 0.5; then 3.0 gives 3 leaving 0.
                             EmitCase{"HalvesToEven", 20, 100, 5000, {2, 3, 2, 3, 2, 3}},
                             // The clock reaches 0.5 in the fourth update and stops before emitting.
                             EmitCase{"DurationEnds", 20, 0.5f, 5000, {2, 3, 2, 0, 0}},
                             EmitCase{"NeverEmits", 20, 0, 5000, {0, 0}},
                             // Births that find no room are dropped, not owed.
                             EmitCase{"FullArrayDrops", 20, 100, 4, {2, 2, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystem, StartNeedsAnEmitterOffset) {
  ParticleSystem system(10);
  system.Script = Steady();
  system.Start();
  EXPECT_LT(system.EmitTime, 0);
  system.Update(0.125f);
  EXPECT_EQ(system.ParticleCount, 0);
}

// ---- advancing particles

TEST(ParticleSystem, ColourChannelsClamp) {
  struct Case {
    float start, speed;
    float expected[4];  // blue, green, red, alpha
  } cases[] = {
      {250, 100, {255, 255, 255, 254}},  // alpha alone stops short of 255
      {255, 0, {255, 255, 255, 255}},    // a full alpha that stays is not lowered
      {5, -100, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto system = Started(Steady(0));
    Particle p = Still(10, 10);
    for (int i = 0; i < 4; ++i) {
      p.Color[i] = c.start;
      p.ColorSpeed[i] = c.speed;
    }
    Put(*system, {p});
    system->Update(0.1f);
    ASSERT_EQ(system->ParticleCount, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(system->ParticleAt(0).Color[i], c.expected[i]) << c.start << " channel " << i;
  }
}

TEST(ParticleSystem, ParticleReachingItsLifeIsRemovedAndOrderKept) {
  auto system = Started(Steady(0));
  Particle a = Still(1, 0), b = Still(2, 0), c = Still(3, 0), d = Still(4, 0);
  b.Life = 0.25f;
  d.Life = 0.125f;
  Put(*system, {a, b, c, d});

  system->Update(0.125f);  // d reaches its life exactly
  ASSERT_EQ(system->ParticleCount, 3);
  system->Update(0.125f);  // b reaches its life exactly
  ASSERT_EQ(system->ParticleCount, 2);
  EXPECT_EQ(system->ParticleAt(0).X, 1);
  EXPECT_EQ(system->ParticleAt(1).X, 3);
}

TEST(ParticleSystem, MiddlePointRetargetsTowardsTheEnd) {
  ParticleScript s = Steady(0);
  s.ScaleEnd = 3;
  s.ColorEnd = 0x00FFFFFF;  // alpha fades to 0 over the second half
  auto system = Started(s);
  Particle p = Still(10, 10);
  p.Life = 1;
  p.MiddleTime = 0.5f;
  p.Age = 0.375f;
  Put(*system, {p});
  system->Update(0.125f);  // crosses the middle point
  const Particle q = system->ParticleAt(0);
  EXPECT_FLOAT_EQ(q.ScaleSpeed, (3 - 1) / 0.5f);
  EXPECT_FLOAT_EQ(q.ColorSpeed[3], -255 / 0.5f);
  EXPECT_FLOAT_EQ(q.Color[3], 255 - 255 / 0.5f * 0.125f);
}

// Scripts that would divide by zero, and a particle on its own reference point.
TEST(ParticleSystem, DegenerateScriptsStayFinite) {
  struct Case {
    const char* name;
    std::function<void(ParticleScript&)> edit;
  } cases[] = {
      {"MiddlePoint 0", [](ParticleScript& s) { s.MiddlePoint = 0; }},
      {"Life 0",
       [](ParticleScript& s) {
         s.LifeMin = s.LifeMax = 0;
         s.LastFrame = 5;
       }},
      {"MiddlePoint 1",
       [](ParticleScript& s) {
         s.MiddlePoint = 1;
         s.LifeMin = s.LifeMax = 0.25f;
       }},
  };
  for (const Case& c : cases) {
    ParticleScript s = Steady(40);
    s.ScaleEnd = 2;
    s.AngleMiddle = 1;
    s.ColorEnd = 0;
    s.RadialMin = s.RadialMax = 5;
    s.TangentialMin = s.TangentialMax = 5;
    c.edit(s);
    auto system = Started(s);
    for (float dt : {0.125f, 0.0f, 0.125f, 0.125f}) {
      system->Update(dt);
      for (const Particle& p : system->LiveParticles()) ASSERT_TRUE(AllFinite(p)) << c.name;
    }
  }

  auto system = Started(Steady(0));
  Particle p = Still(100, 100);  // the system stands at (100, 100): on the reference point
  p.Radial = p.Tangential = 5;
  Put(*system, {p});
  system->Update(0.125f);
  EXPECT_TRUE(AllFinite(system->ParticleAt(0)));
  EXPECT_EQ(system->ParticleAt(0).VelX, 0);
  EXPECT_EQ(system->ParticleAt(0).VelY, 0);
}

TEST(ParticleSystem, MovingSetsTheTrailStart) {
  struct Case {
    const char* name;
    bool emitting, moveParticles;
    float prevX, particleX;  // after moving from x 100 to 130 (particle at 10)
  } cases[] = {
      {"stopped: no trail", false, false, 130, 10},
      {"emitting: births spread along the move", true, false, 100, 10},
      {"carrying the particles along", true, true, 130, 40},
  };
  for (const Case& c : cases) {
    auto system = Started(Steady(0, c.emitting ? 100 : 0));
    system->PrevX = system->X;
    Put(*system, {Still(10, 10)});
    system->MoveTo({130, 100}, c.moveParticles);
    EXPECT_EQ(system->X, 130) << c.name;
    EXPECT_EQ(system->PrevX, c.prevX) << c.name;
    EXPECT_EQ(system->ParticleAt(0).X, c.particleX) << c.name;
  }
}

// ---- drawing

class ParticleRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(device.Initialize(plat::DeviceOptions{.headless = true}, &error)) << error;
    canvas = std::make_unique<plat::Canvas>(device.Renderer());
    canvas->SetAntialias(false);
    images = std::make_unique<plat::ImageSet>(device.Renderer());
    // Two 32x32 white patterns side by side.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(white, nullptr, 0xFFFFFFFF);
    ASSERT_TRUE(plat::AddSurface(*images, "particles", white, 32, 32, 2, &error)) << error;
    SDL_FreeSurface(white);
    image = images->Find("particles");
  }
  void TearDown() override {
    images.reset();
    canvas.reset();
  }

  plat::Argb Pixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    Uint32 p = 0;
    EXPECT_EQ(SDL_RenderReadPixels(plat::SdlOf(device.Renderer()), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
    return p & 0xFFFFFF;
  }

  std::unique_ptr<ParticleSystem> System(bool oldestOnTop = false) {
    ParticleScript s = Steady(0);
    s.OldestOnTop = oldestOnTop;
    auto system = Started(s);
    system->Image = image;
    return system;
  }

  static Particle Tinted(float x, float y, float b, float g, float r) {
    Particle p = Still(x, y);
    p.Color[0] = b, p.Color[1] = g, p.Color[2] = r;
    return p;
  }

  // Runs a system of the script at the game's frame times: every quad it hands
  // the renderer is finite, of a size the rasteriser can fill, partly on the
  // display, and no more of them than one system's share of the screen.
  void ExpectDrawable(const ParticleScript& script, const std::string& label) {
    const float halfPattern = 16;  // the fixture's patterns are 32 x 32
    const float screen = float(plat::Device::kWidth) * float(plat::Device::kHeight);
    auto system = Started(script);
    system->Image = image;
    for (float dt : {0.1f, 0.016f, 0.005f, 0.1f, 0.016f, 0.1f, 0.1f, 0.033f}) {
      system->Update(dt);
      ASSERT_GE(system->ParticleCount, 0);
      ASSERT_LE(system->ParticleCount, system->Capacity);
      device.Clear(plat::kBlack);
      system->Render(*canvas, 0, 0);
      device.Present();
      float covered = 0;
      for (const plat::Canvas::Quad& q : system->SubmittedQuads()) {
        ASSERT_TRUE(std::isfinite(q.cx) && std::isfinite(q.cy) && std::isfinite(q.angle)) << label;
        const float side = std::fabs(q.scale) * halfPattern;
        ASSERT_LE(side, ParticleSystem::kMaxDrawnHalfSide) << label;
        ASSERT_LE(std::fabs(q.cx - 400) - 2 * side, 400) << label;  // some of it on the display
        ASSERT_LE(std::fabs(q.cy - 300) - 2 * side, 300) << label;
        // The box on the display that the turned quad can touch.
        const float r = side * 1.4142f;
        covered += (std::min(q.cx + r, 800.0f) - std::max(q.cx - r, 0.0f)) *
                   (std::min(q.cy + r, 600.0f) - std::max(q.cy - r, 0.0f));
      }
      EXPECT_LE(covered, ParticleSystem::kMaxCoveredScreens * screen) << label;
    }
  }

  plat::Device device;
  std::unique_ptr<plat::Canvas> canvas;
  std::unique_ptr<plat::ImageSet> images;
  const plat::Image* image = nullptr;
};

// The caps on a particle's size and on what one system covers are far above
// what any shipped effect reaches: they bound hostile scripts (ScaleEnd 1e5
// once made a level-1 frame twelve times slower) and change nothing shipped.
TEST_F(ParticleRender, ShippedEffectsStayWellUnderTheDrawingCaps) {
  const float halfPattern = 16, reach = halfPattern * std::numbers::sqrt2_v<float>;  // 32 x 32 patterns
  const float screen = float(plat::Device::kWidth) * float(plat::Device::kHeight);
  int scripts = 0;
  for (const char* file : {"Data/data.fgg", "Data/gdata.fgg"}) {
    plat::Archive archive;
    ASSERT_TRUE(archive.Open((testing_support::BuiltGameDir() / file).string())) << archive.Error();
    for (int i = 0; i < archive.RecordCount(); ++i) {
      const std::string name = archive.RecordName(i);
      if (!name.ends_with(".pss")) continue;
      ++scripts;
      SCOPED_TRACE(name);
      const auto s = ParticleScript::FromBytes(*archive.ReadRecord(i));
      // A scale moves in straight lines between these three.
      const float largest = std::max({std::fabs(s.ScaleStart), std::fabs(s.ScaleMiddle), std::fabs(s.ScaleEnd)});
      EXPECT_LE(largest * halfPattern, ParticleSystem::kMaxDrawnHalfSide / 2);
      // What the system's particles cover, counted as Render counts it, for
      // six seconds of 60 frames a second.
      particles::ParticleManager manager(image);
      manager.AddScript(s, name);
      ASSERT_NE(manager.Spawn(name, {400, 300}), nullptr);
      float most = 0;
      for (int frame = 0; frame < 360; ++frame) {
        manager.Update(1.0f / 60);
        for (int k = 0; k < manager.Count(); ++k) {
          const ParticleSystem* system = manager.Items(k);
          if (!system) continue;
          float covered = 0;
          for (int p = 0; p < system->ParticleCount; ++p) {
            const float r = reach * std::min(std::fabs(system->ParticleAt(p).Scale), ParticleSystem::kMaxDrawnHalfSide);
            covered += 4 * r * r;
          }
          most = std::max(most, covered);
        }
      }
      EXPECT_LE(most, 0.45f * screen) << most / screen << " screens";
      EXPECT_LE(0.45f, ParticleSystem::kMaxCoveredScreens * 0.6f);
    }
  }
  EXPECT_GE(scripts, 20);
}

TEST_F(ParticleRender, OverlapShowsTheParticleDrawnLast) {
  struct Case {
    bool oldestOnTop;
    plat::Argb seen;
  } cases[] = {{false, 0x00FF00}, {true, 0xFF0000}};
  for (const Case& c : cases) {
    auto system = System(c.oldestOnTop);
    Put(*system, {Tinted(50, 50, 0, 0, 255), Tinted(50, 50, 0, 255, 0)});  // old red, new green
    device.Clear(plat::kBlack);
    system->Render(*canvas, 0, 0);
    ASSERT_EQ(system->SubmittedQuads().size(), 2u);
    EXPECT_EQ(system->SubmittedQuads()[1].color & 0xFFFFFF, c.seen) << c.oldestOnTop;
    EXPECT_EQ(Pixel(50, 50), c.seen) << c.oldestOnTop;
  }
}

// A particle is left out only when its pattern, scaled and turned, lies
// wholly off the display (after the offset).
TEST_F(ParticleRender, CullsWhollyOffDisplayAfterOffset) {
  const float eighth = std::numbers::pi_v<float> / 4;  // a 32x32 pattern turned so reaches 16 * sqrt(2)
  struct Case {
    float x, y;
    int dx, dy;
    float scale, angle;
    bool drawn;
  } cases[] = {
      {-16, 300, 0, 0, 1, 0, true},  // right edge of the pattern on column 0
      {-17, 300, 0, 0, 1, 0, false},      {400, -16, 0, 0, 1, 0, true},
      {400, -17, 0, 0, 1, 0, false},      {816, 300, 0, 0, 1, 0, true},
      {817, 300, 0, 0, 1, 0, false},      {400, 616, 0, 0, 1, 0, true},
      {400, 617, 0, 0, 1, 0, false},      {800, 300, 17, 0, 1, 0, false},  // the offset counts
      {-30, 300, 20, 0, 1, 0, true},      {400, 300, 0, -617, 1, 0, false},
      {-80, 300, 0, 0, 5, 0, true},  // the scale counts: five times the pattern reaches 80 px
      {-81, 300, 0, 0, 5, 0, false},      {400, 680, 0, 0, -5, 0, true},  // so does a negative one
      {-22, 300, 0, 0, 1, eighth, true},                                  // and the turn: a corner reaches 22.6 px
      {-23, 300, 0, 0, 1, eighth, false}, {NAN, 300, 0, 0, 1, 0, false},
      {400, INFINITY, 0, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    auto system = System();
    Particle p = Still(c.x, c.y);
    p.Scale = c.scale;
    p.Angle = c.angle;
    Put(*system, {p});
    system->Render(*canvas, c.dx, c.dy);
    EXPECT_EQ(system->SubmittedQuads().size(), c.drawn ? 1u : 0u)
        << c.x << "," << c.y << " +" << c.dx << "," << c.dy << " scale " << c.scale << " angle " << c.angle;
  }
}

TEST_F(ParticleRender, PacksPatternAndColour) {
  auto system = System();
  Particle p = Tinted(100, 120, 127.5f, 126.5f, 254.6f);  // halves go to even
  p.Color[3] = 0.4f;
  p.Frame = 1.9f;
  p.Angle = 0.5f;
  p.Scale = 2;
  Particle q = Still(10, 10);
  q.Frame = -0.7f;                                         // truncated toward zero
  q.Color[0] = -1, q.Color[1] = 256.4f, q.Color[2] = 300;  // written from outside: cut to 8 bits
  Put(*system, {p, q});
  system->Render(*canvas, 3, -4);
  ASSERT_EQ(system->SubmittedQuads().size(), 2u);
  const plat::Canvas::Quad& a = system->SubmittedQuads()[0];
  EXPECT_EQ(a.cx, 103);
  EXPECT_EQ(a.cy, 116);
  EXPECT_EQ(a.pattern, 1);
  EXPECT_EQ(a.angle, 0.5f);
  EXPECT_EQ(a.scale, 2);
  EXPECT_EQ(a.color, 0x00FF7E80u);
  EXPECT_EQ(system->SubmittedQuads()[1].pattern, 0);
  EXPECT_EQ(system->SubmittedQuads()[1].color, 0xFF2C00FFu);
}

TEST_F(ParticleRender, NothingWithoutParticlesOrPicture) {
  auto system = System();
  Put(*system, {Still(10, 10)});
  system->Image = nullptr;
  system->Render(*canvas, 0, 0);
  EXPECT_TRUE(system->SubmittedQuads().empty());

  system->Image = image;
  Particle p = system->ParticleAt(0);
  p.Life = 0.125f;
  system->SetParticle(0, p);
  system->Update(0.125f);  // reaches its life exactly: gone before drawing
  system->Render(*canvas, 0, 0);
  EXPECT_TRUE(system->SubmittedQuads().empty());
}

// Damaged or hostile records: whatever a script holds, a system runs and draws
// at the game's frame times, and every quad it hands the renderer is finite,
// of a size the rasteriser can fill, and no more of them than one system's
// share of the screen. Each script runs as the game reads it (the record's
// ranges checked) and as a caller could set it directly.
TEST_F(ParticleRender, HostileScriptsStayDrawable) {
  const float huge = 3.0e38f;
  struct Case {
    const char* name;
    std::function<void(ParticleScript&)> edit;
  } cases[] = {
      {"ScaleEnd 1e5 (a damaged menu sparkle)", [](ParticleScript& s) { s.ScaleEnd = 1e5f; }},
      {"ScaleEnd 1000, a full array", [](ParticleScript& s) { s.ScaleEnd = 1000, s.EmitRate = 100000; }},
      {"every scale huge",
       [=](ParticleScript& s) { s.ScaleStart = s.ScaleMiddle = s.ScaleEnd = s.ScaleVariance = huge; }},
      {"a middle point of almost nothing overshoots the scale",
       [](ParticleScript& s) { s.MiddlePoint = 1e-30f, s.ScaleMiddle = 64, s.ScaleEnd = -64; }},
      {"huge speeds and pushes",
       [=](ParticleScript& s) { s.SpeedMax = s.GravityMax = s.TangentialMax = huge, s.RadialMin = -huge; }},
      {"huge angles", [=](ParticleScript& s) { s.AngleStart = huge, s.AngleMiddle = -huge, s.AngleEnd = huge; }},
      {"endless lives at the highest rate",
       [=](ParticleScript& s) { s.LifeMin = s.LifeMax = huge, s.EmitRate = std::numeric_limits<int>::max(); }},
      {"lowest rate, negative lives",
       [=](ParticleScript& s) { s.EmitRate = std::numeric_limits<int>::min(), s.LifeMin = -huge; }},
      {"patterns far out of the picture",
       [](ParticleScript& s) {
         s.FirstFrame = std::numeric_limits<int>::min(), s.LastFrame = std::numeric_limits<int>::max();
       }},
      {"colours and variances out of range",
       [=](ParticleScript& s) { s.ColorVariance = huge, s.AlphaVariance = -huge, s.ColorEnd = 0xFFFFFFFF; }},
      {"an unknown blend code", [](ParticleScript& s) { s.BlendMode = 0xFFFFFFFF; }},
  };
  for (const Case& c : cases) {
    ParticleScript direct = Steady(400);
    direct.ScaleEnd = 2;
    c.edit(direct);
    ExpectDrawable(ParticleScript::FromBytes(direct.ToBytes()), std::string(c.name) + " (as read)");
    ExpectDrawable(direct, std::string(c.name) + " (set directly)");
  }
}

// Records the fuzzer found, kept in fuzz/regressions/particles: each is read
// as the game reads a script and must run and draw the same way.
TEST_F(ParticleRender, FuzzFindingsStayDrawable) {
  const std::filesystem::path dir = std::filesystem::path(DRAINFALL_SOURCE_DIR) / "fuzz/regressions/particles";
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < ParticleScript::kRecordSize) continue;
    ++found;
    ExpectDrawable(ParticleScript::FromBytes(std::span<const std::uint8_t>(bytes.data(), ParticleScript::kRecordSize)),
                   entry.path().filename().string());
  }
  EXPECT_GT(found, 0) << dir;
}

// Values that only make sense within a range are brought to it as the record is read.
TEST(ParticleScript, ReadingKeepsValuesInRange) {
  struct Case {
    const char* field;
    float ParticleScript::*member;
    float written, read;
  } cases[] = {
      {"ScaleEnd", &ParticleScript::ScaleEnd, 1e5f, ParticleScript::kMaxScale},
      {"ScaleStart", &ParticleScript::ScaleStart, -1000, -ParticleScript::kMaxScale},
      {"ScaleMiddle", &ParticleScript::ScaleMiddle, 2.2f, 2.2f},
      {"ScaleVariance", &ParticleScript::ScaleVariance, -3, 0},
      {"AngleVariance", &ParticleScript::AngleVariance, 1e9f, 1},
      {"ColorVariance", &ParticleScript::ColorVariance, 0.5f, 0.5f},
      {"AlphaVariance", &ParticleScript::AlphaVariance, 2, 1},
      {"MiddlePoint", &ParticleScript::MiddlePoint, 7, 1},
      {"MiddlePoint", &ParticleScript::MiddlePoint, NAN, 0},
      {"SpeedMax", &ParticleScript::SpeedMax, INFINITY, 0},
      {"SpeedMax", &ParticleScript::SpeedMax, 1e30f, 1e30f},  // large but harmless: kept
  };
  for (const Case& c : cases) {
    ParticleScript s = Steady();
    s.*c.member = c.written;
    EXPECT_EQ(ParticleScript::FromBytes(s.ToBytes()).*c.member, c.read) << c.field << " " << c.written;
  }
}

// ---- the manager

TEST(ParticleManager, FindsScriptsInAnyCaseFirstOfAName) {
  ParticleManager manager;
  ParticleScript first = Steady(), second = Steady(7);
  EXPECT_EQ(manager.AddScript(first, "flow_l.pss"), 0);
  EXPECT_EQ(manager.AddScript(second, "Flow_L.pss"), 1);
  EXPECT_EQ(manager.AddScript(second, std::string(300, 'A')), 2);

  struct Case {
    std::string name;
    int index;
  } cases[] = {
      {"FLOW_L.PSS", 0}, {"flow_l.pss", 0}, {"flow_r.pss", -1},
      {"flow_l", -1},    {"", -1},          {std::string(255, 'a'), 2},  // stored names are cut to 255 characters
  };
  for (const Case& c : cases) EXPECT_EQ(manager.FindScript(c.name), c.index) << c.name.substr(0, 20);

  ParticleSystem* system = manager.Spawn("FLOW_L.PSS", {30, 40});
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->Script, first);
  EXPECT_EQ(system->Capacity, 5000);
  EXPECT_EQ(system->X, 30);
  EXPECT_EQ(system->PrevY, 40);  // no trail from (0, 0) to the spawn point
  EXPECT_EQ(system->EmitTime, 0);
  EXPECT_EQ(manager.Spawn("missing.pss", {0, 0}), nullptr);
  EXPECT_EQ(manager.SpawnByIndex(3, {0, 0}), nullptr);
  EXPECT_EQ(manager.SpawnByIndex(-1, {0, 0}), nullptr);
}

TEST(ParticleManager, HundredSlotsAndFinishedSystemsFreed) {
  ParticleManager manager;
  manager.AddScript(Steady(), "long.pss");
  manager.AddScript(Steady(20, 0), "never.pss");
  for (int i = 0; i < 100; ++i) ASSERT_NE(manager.Spawn("long.pss", {float(i), 0}), nullptr) << i;
  EXPECT_EQ(manager.Spawn("long.pss", {0, 0}), nullptr);  // the 101st
  EXPECT_EQ(manager.Count(), 100);
  EXPECT_EQ(manager.Items(100), nullptr);

  manager.Update(0.125f);  // every system now has particles
  manager.Items(0)->Stop(true);
  manager.Items(5)->Stop(false);  // still has particles: stays
  manager.Items(99)->Stop(true);  // the last slot: no system to move in
  manager.Update(0.125f);
  EXPECT_EQ(manager.Count(), 98);
  // Every remaining system was updated exactly once more, the one moved into the hole too.
  for (int i = 0; i < manager.Count(); ++i) {
    const ParticleSystem* s = manager.Items(i);
    if (s->X == 5) {
      EXPECT_LT(s->EmitTime, 0);
      EXPECT_GT(s->ParticleCount, 0);
    } else {
      EXPECT_EQ(s->EmitTime, 0.25f) << "x " << s->X;
    }
  }
  ASSERT_NE(manager.Spawn("never.pss", {0, 0}), nullptr);
  EXPECT_EQ(manager.Count(), 99);
  manager.Update(0.125f);  // a script that never emits goes at the first update
  EXPECT_EQ(manager.Count(), 98);
}

TEST(ParticleManager, LoadsScriptRecordsFromAnArchive) {
  // The data builder writes the record; the loader must read every field at its offset.
  const auto compiled = databuild::CompileParticleScript(
      "FirstFrame = 3\nLastFrame = -1\nBlendMode = 1,8,4\nEmitRate = 400\nEmitDuration = 0.5\n"
      "LifeMin = 0.25\nLifeMax = 0.75\nDirection = 1.5\nSpread = -2\nFollowMotion = true\n"
      "SpeedMin = 10\nSpeedMax = 11\nGravityMin = 12\nGravityMax = 13\nRadialMin = 14\nRadialMax = 15\n"
      "TangentialMin = 16\nTangentialMax = 17\nScaleStart = 18\nScaleMiddle = 19\nScaleEnd = 20\n"
      "ScaleVariance = 0.125\nAngleStart = 21\nAngleMiddle = 22\nAngleEnd = 23\nAngleVariance = 0.25\n"
      "ColorStart = #11223344\nColorMiddle = #55667788\nColorEnd = #99AABBCC\nColorVariance = 0.375\n"
      "AlphaVariance = 0.625\nMiddlePoint = 0.875\nOldestOnTop = true\n",
      "test.pss.txt");
  ASSERT_TRUE(compiled.ok()) << compiled.error;

  ParticleScript expected;
  expected.FirstFrame = 3, expected.LastFrame = -1, expected.BlendMode = 0x040801;
  expected.EmitRate = 400, expected.EmitDuration = 0.5f;
  expected.LifeMin = 0.25f, expected.LifeMax = 0.75f, expected.Direction = 1.5f, expected.Spread = -2;
  expected.FollowMotion = 1;
  expected.SpeedMin = 10, expected.SpeedMax = 11, expected.GravityMin = 12, expected.GravityMax = 13;
  expected.RadialMin = 14, expected.RadialMax = 15, expected.TangentialMin = 16, expected.TangentialMax = 17;
  expected.ScaleStart = 18, expected.ScaleMiddle = 19, expected.ScaleEnd = 20, expected.ScaleVariance = 0.125f;
  expected.AngleStart = 21, expected.AngleMiddle = 22, expected.AngleEnd = 23, expected.AngleVariance = 0.25f;
  expected.ColorStart = 0x11223344, expected.ColorMiddle = 0x55667788, expected.ColorEnd = 0x99AABBCC;
  expected.ColorVariance = 0.375f, expected.AlphaVariance = 0.625f, expected.MiddlePoint = 0.875f;
  expected.OldestOnTop = 1;

  databuild::Bytes longer = compiled.bytes;
  longer.resize(200, 0xEE);  // bytes past the record are ignored
  const databuild::Bytes shorter(compiled.bytes.begin(), compiled.bytes.begin() + 20);

  testing_support::TempDir dir;
  databuild::ArchiveWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Add("Spray.pss", compiled.bytes, &error)) << error;
  ASSERT_TRUE(writer.Add("notes.txt", std::string_view("not a script"), &error)) << error;
  ASSERT_TRUE(writer.Add("upper.PSS", compiled.bytes, &error)) << error;  // the extension is case-sensitive
  ASSERT_TRUE(writer.Add("longer.pss", longer, &error)) << error;
  ASSERT_TRUE(writer.Add("short.pss", shorter, &error)) << error;
  ASSERT_TRUE(writer.Write(dir.Path() / "fx.fgg", &error)) << error;

  plat::Archive archive;
  ASSERT_TRUE(archive.Open((dir.Path() / "fx.fgg").string())) << archive.Error();
  ParticleManager manager;
  EXPECT_EQ(manager.LoadScripts(archive), 3);
  EXPECT_EQ(manager.FindScript("upper.pss"), -1);
  ASSERT_EQ(manager.ScriptName(0), "spray.pss");
  EXPECT_EQ(*manager.Script(0), expected);
  EXPECT_EQ(*manager.Script(manager.FindScript("longer.pss")), expected);
  EXPECT_EQ(ParticleScript::FromBytes(expected.ToBytes()), expected);

  ParticleScript head;  // only the first 20 bytes arrived
  head.FirstFrame = 3, head.LastFrame = -1, head.BlendMode = 0x040801, head.EmitRate = 400;
  EXPECT_EQ(*manager.Script(manager.FindScript("short.pss")), head);

  // A record that cannot be read is still registered, all zeros: it never emits.
  const int missing = manager.LoadScript(archive, "gone.pss");
  EXPECT_EQ(*manager.Script(missing), ParticleScript{});
  ASSERT_NE(manager.Spawn("gone.pss", {0, 0}), nullptr);
  manager.Update(0.1f);
  EXPECT_EQ(manager.Count(), 0);
}

}  // namespace
