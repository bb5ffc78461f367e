// Every shipped level can be finished: the plumber is walked, frame by frame,
// along a written route through the level as built from the game data, and
// must have repaired every pipe when the route ends. Monsters and bonus
// bubbles stay out, so the run depends on nothing random.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_level.h"
#include "platform/core/archive.h"
#include "platform/render/device.h"
#include "platform/render/image_set.h"
#include "sprites/tile.h"
#include "support/run_game.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;

// Keys held during a step, one bit per action.
using Keys = unsigned;
constexpr Keys kNone = 0, kL = 1u << akLeft, kR = 1u << akRight, kUp = 1u << akJump, kFix = 1u << akRepair;

// What ends a step. Positions are the character's feet: the middle of the
// foot span and the sole line.
enum class Until {
  XAtLeast,   // feet at value or to the right
  XAtMost,    // feet at value or to the left
  Airborne,   // off the ground (a jump has started)
  Above,      // soles above value (rising through a jump)
  Landed,     // standing again after being in the air, on the floor at value
  Repaired,   // one more pipe repaired
};

struct Step {
  const char* what;
  Keys keys;
  Until until;
  float value = 0;
  int budget = 300;  // frames the step may take
};

// Named steps keep the route tables readable.
Step Walk(const char* what, Keys dir, Until until, float x) { return {what, dir, until, x, 400}; }
// Jump is let go at take-off: held, it would jump again on landing.
Step Hop(const char* what, Keys dir) { return {what, Keys(dir | kUp), Until::Airborne, 0, 10}; }
Step LandOn(const char* what, Keys dir, float floorY) { return {what, dir, Until::Landed, floorY, 180}; }
// Rising past a height, no keys held (a spring's throw).
Step Rise(const char* what, float soleY) { return {what, kNone, Until::Above, soleY, 120}; }
// A repair takes 4 s of steady work (240 frames); a little more for margin.
Step Repair(const char* what) { return {what, kFix, Until::Repaired, 0, 270}; }

struct Route {
  int level;
  std::vector<Step> steps;
};

void PrintTo(const Route& route, std::ostream* out) { *out << "level " << route.level; }

class Host : public TGameLevelHost, public TActorHost {
 public:
  int GetScore() const override { return score; }
  int GetLives() const override { return 3; }
  int LevelNumber() const override { return level; }
  void SetLevelNumber(int n) override { level = n; }
  int Difficulty() const override { return 0; }
  bool ShowTips() const override { return false; }
  void PlaySound(const std::string&) override {}
  bool BoardCleared() const override { return false; }
  void SetLevelFinished() override { finished = true; }
  bool LevelFinished() const override { return finished; }
  void ShowHowToPlay() override {}
  std::span<int> BoundKeys() override { return keys; }
  particles::TXParticleManager* GlobalParticles() override { return nullptr; }
  TActorHost& ActorHost() override { return *this; }

  bool KeyHeld(TActorKey action) const override { return (held >> action) & 1u; }
  bool InGame() const override { return true; }
  particles::TXParticleManager* Particles() override { return nullptr; }
  void SetScore(int s) override { score = s; }
  void LoseLife() override { ++livesLost; }

  Keys held = kNone;
  int level = 1, score = 0, livesLost = 0;
  bool finished = false;
  std::vector<int> keys{37, 39, 38, 32, 17};
};

// The level with nothing that moves by chance: no monsters, no bonus bubbles.
class QuietLevel : public TGameLevel {
 public:
  using TGameLevel::TGameLevel;

 protected:
  TSprite* CreateMonster(const game::TEnemyInfo&) override { return nullptr; }
  void EnterMonster(TSprite&) override {}
  void WashOffMonsters() override {}
  void CreateBonusBubble(int) override {}
};

float FootX(const TActor& a) { return a.X() + (a.FootLeft + a.FootRight) / 2; }
float FootY(const TActor& a) { return a.Y() + float(a.BoxBottom); }

class LevelRoutes : public ::testing::TestWithParam<Route> {
 protected:
  // The pictures give the tiles and the character their sizes, so the level is
  // built from the game's own archives, loaded once.
  static void SetUpTestSuite() {
    device_ = new plat::Device;
    std::string error;
    if (!device_->Initialize(plat::DeviceOptions{.headless = true}, &error)) {
      setupError_ = "device: " + error;
      return;
    }
    images_ = new plat::ImageSet(device_->Renderer());
    const fs::path dir = testing_support::BuiltGameDir();
    for (const char* name : {"Data/data.fgg", "Data/gdata.fgg", "data/data1.fgg"}) {
      plat::Archive archive;
      if (!archive.Open((dir / name).string()) || !images_->LoadFromArchive(archive, &error)) {
        setupError_ = (dir / name).string() + ": " + (archive.IsOpen() ? error : archive.Error()) +
                      " (build the gamedata target first)";
        return;
      }
    }
  }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
    delete device_;
    device_ = nullptr;
  }

  static inline plat::Device* device_ = nullptr;
  static inline plat::ImageSet* images_ = nullptr;
  static inline std::string setupError_;
};

std::string Describe(int level, std::size_t index, const Step& step, const TActor& actor, int frame) {
  std::ostringstream out;
  out << "level " << level << ", step " << index + 1 << " (" << step.what << "), frame " << frame
      << ": feet at x " << FootX(actor) << " y " << FootY(actor) << ", jump state " << int(actor.JumpState)
      << ", actor state " << int(actor.ActorState);
  if (const TTube* pipe = actor.Tube) out << ", at the pipe at (" << pipe->X() << ", " << pipe->Y() << ")";
  else out << ", at no pipe";
  return out.str();
}

TEST_P(LevelRoutes, EveryPipeCanBeRepaired) {
  ASSERT_TRUE(setupError_.empty()) << setupError_;
  const Route& route = GetParam();
  Host host;  // outlives the engine: the character holds on to it
  TSpriteEngine engine(nullptr, images_);
  host.level = route.level;
  QuietLevel level(engine, host, nullptr, testing_support::BuiltGameDir());
  level.Build(route.level);
  ASSERT_TRUE(level.Loaded) << level.LastError();
  ASSERT_GT(level.PipeCount(), 0);

  int frame = 0;
  // One frame as the game runs it: every sprite moves, then the level rules.
  auto tick = [&](Keys keys) {
    host.held = keys;
    engine.FreeDead();
    engine.Move(kFrame);
    level.UpdateLevel(kFrame);
    ++frame;
  };
  for (int i = 0; i < 30; ++i) tick(kNone);  // drops onto the floor below the start

  for (std::size_t i = 0; i < route.steps.size() && !host.finished; ++i) {
    const Step& step = route.steps[i];
    const int pipesBefore = level.PipeCount();
    bool airborne = false;
    bool done = false;
    for (int n = 0; n < step.budget && !done; ++n) {
      tick(step.keys);
      const TActor& actor = *level.Actor;
      ASSERT_EQ(host.livesLost, 0) << "fell out of the level; " << Describe(route.level, i, step, actor, frame);
      airborne = airborne || actor.JumpState != jsNone;
      switch (step.until) {
        case Until::XAtLeast: done = FootX(actor) >= step.value; break;
        case Until::XAtMost: done = FootX(actor) <= step.value; break;
        case Until::Airborne: done = airborne; break;
        case Until::Above: done = FootY(actor) < step.value; break;
        case Until::Landed:
          if (airborne && actor.JumpState == jsNone) {
            ASSERT_NEAR(FootY(actor), step.value, 12)
                << "landed on another floor; " << Describe(route.level, i, step, actor, frame);
            done = true;
          }
          break;
        case Until::Repaired: done = level.PipeCount() < pipesBefore; break;
      }
    }
    ASSERT_TRUE(done) << "step did not finish in " << step.budget << " frames; "
                      << Describe(route.level, i, step, *level.Actor, frame);
  }

  std::ostringstream leaking;
  for (const TTube* pipe : level.Pipes) leaking << " (" << pipe->X() << ", " << pipe->Y() << ")";
  EXPECT_EQ(level.PipeCount(), 0) << "level " << route.level << ": pipes still leaking at" << leaking.str();
  EXPECT_TRUE(host.finished) << "level " << route.level;
}

// Routes from each start. The character walks 3 px a frame; a jump rises 88 px
// and, walking, carries it about 90 px sideways onto a floor 80 px higher, or
// 145 px to a floor at the same height.
const Route kRoutes[] = {
    // Brick sewer: ground, a bump, and floors 80 px apart.
    {1,
     {
         Walk("left over the bump to the lower pipe", kL, Until::XAtMost, 262),
         Repair("lower pipe"),
         Walk("left to below the left ledge", kL, Until::XAtMost, 215),
         Hop("jump to the left ledge", kL),
         LandOn("onto the left ledge", kL, 422),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 185),
         Hop("jump to the middle shelf", kR),
         LandOn("onto the middle shelf", kR, 342),
         Walk("right under the top-left floor's end", kR, Until::XAtLeast, 330),
         Hop("jump to the top-left floor", kL),
         LandOn("onto the top-left floor", kL, 262),
         Walk("left to the top-left pipe", kL, Until::XAtMost, 80),
         Repair("top-left pipe"),
         Walk("right to the floor's end", kR, Until::XAtLeast, 265),
         Hop("jump to the small top shelf", kR),
         LandOn("onto the small top shelf", kR, 182),
         Walk("right off the shelf's end", kR, Until::Airborne, 0),
         LandOn("down onto the right floor", kR, 262),
         Walk("right to the right pipe", kR, Until::XAtLeast, 660),
         Repair("right pipe"),
     }},
    // Boiler room: the spring on the left throws the plumber up to the top
    // floors; from there each floor is a step down to the right.
    {2,
     {
         Walk("left to the ground pipe", kL, Until::XAtMost, 240),
         Repair("ground pipe"),
         Walk("left over the spring", kL, Until::XAtMost, 100),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the upper left ledge", kNone, 262),
         Hop("jump to the top-left floor", kR),
         LandOn("onto the top-left floor", kR, 182),
         Walk("left to the top pipe", kL, Until::XAtMost, 160),
         Repair("top pipe"),
         Walk("right off the top-left floor", kR, Until::Airborne, 0),
         LandOn("down onto the long upper floor", kR, 262),
         Walk("right to the standing pipe", kR, Until::XAtLeast, 480),
         Repair("standing pipe on the long upper floor"),
         Walk("right off the long upper floor", kR, Until::Airborne, 0),
         LandOn("down onto the right shelf", kR, 342),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 660),
         Repair("lying pipe on the right shelf"),
     }},
    // Flooded cellar: five pipes; the route goes round the flooded gap.
    {3,
     {
         Walk("left to the ground pipe", kL, Until::XAtMost, 60),
         Repair("ground pipe"),
         Walk("right over the bump", kR, Until::XAtLeast, 440),
         Hop("jump to the floor right of the wheel", kR),
         LandOn("onto the floor right of the wheel", kR, 422),
         Walk("right to its pipe", kR, Until::XAtLeast, 560),
         Repair("standing pipe right of the wheel"),
         Walk("left to the floor's end", kL, Until::XAtMost, 500),
         Hop("jump to the wheel shelf", kL),
         LandOn("onto the wheel shelf", kL, 342),
         Walk("left to the lying pipe", kL, Until::XAtMost, 360),
         Repair("lying pipe on the wheel shelf"),
         Walk("left to the shelf's end", kL, Until::XAtMost, 300),
         Hop("jump to the upper left floor", kL),
         LandOn("onto the upper left floor", kL, 262),
         Walk("right to the floor's end", kR, Until::XAtLeast, 265),
         Hop("jump to the top shelf", kR),
         LandOn("onto the top shelf", kR, 182),
         Walk("right to the top pipe", kR, Until::XAtLeast, 400),
         Repair("top pipe"),
         Walk("right off the top shelf", kR, Until::Airborne, 0),
         LandOn("down onto the upper right floor", kR, 262),
         Walk("right to the last pipe", kR, Until::XAtLeast, 680),
         Repair("standing pipe on the upper right floor"),
     }},
    // Rooftop tanks: six pipes, a chimney block and a gap in the roofs.
    {4,
     {
         Walk("left to the chimney", kL, Until::XAtMost, 165),
         Hop("jump over the chimney", kL),
         LandOn("down beyond the chimney", kL, 502),
         Walk("back right to the corner pipe", kR, Until::XAtLeast, 45),
         Repair("corner pipe"),
         Walk("left for a run-up", kL, Until::XAtMost, 30),
         Hop("jump back over the chimney", kR),
         LandOn("down beyond the chimney", kR, 502),
         Hop("jump to the low roof", kR),
         LandOn("onto the low roof", kR, 422),
         Walk("left to its pipe", kL, Until::XAtMost, 240),
         Repair("pipe on the low roof"),
         Walk("left to the roof's end", kL, Until::XAtMost, 175),
         Hop("jump to the left ledge", kL),
         LandOn("onto the left ledge", kL, 342),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 150),
         Hop("jump to the middle roof", kR),
         LandOn("onto the middle roof", kR, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 320),
         Repair("pipe on the middle roof"),
         Walk("right to the roof's end", kR, Until::XAtLeast, 425),
         Hop("jump to the top roof", kR),
         LandOn("onto the top roof", kR, 182),
         Walk("to its lying pipe", kR, Until::XAtLeast, 520),
         Repair("lying pipe on the top roof"),
         Walk("right off the top roof", kR, Until::Airborne, 0),
         LandOn("straight down onto the right roof", kNone, 342),
         Walk("right to its lying pipe", kR, Until::XAtLeast, 600),
         Repair("lying pipe on the right roof"),
         Walk("right off the right roof", kR, Until::Airborne, 0),
         LandOn("straight down past the bump onto the ground", kNone, 502),
         Walk("right to the last pipe", kR, Until::XAtLeast, 760),
         Repair("pipe at the right edge"),
     }},
};

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRoutes, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
