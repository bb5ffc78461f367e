// Pipes, their repair and decay, overlays and leak effects; the hint arrow's
// swing; where bubbles sit in the drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/bubble.h"
#include "game/pipe.h"
#include "particles/particle_manager.h"
#include "platform/render/image_set.h"

namespace {

// A level with a list of pipes, a character box and two effect managers.
class FakeLevel : public LevelContext {
 public:
  explicit FakeLevel(SpriteEngine& engine) : character(engine.Create<JumpingSprite>()) {}

  // Drops only the list entry and does not destroy the pipe, so a test can still read a pipe's
  // Progress after its repair.
  void RemovePipe(Pipe* pipe) override { std::erase(pipes, pipe); }
  int PipeCount() const override { return int(pipes.size()); }
  std::string Background() const override { return background; }
  particles::ParticleManager* OwnParticles() override { return &own; }
  particles::ParticleManager* GlobalParticles() override { return &global; }
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  bool BoardCleared() const override { return false; }
  void AllPipesRepaired() override { finished = true; }
  void ShowHowToPlay() override { hintShown = true; }
  const JumpingSprite* Character() const override { return character; }
  bool CharacterRepairing() const override { return repairing; }
  Pipe* CharacterPipe() const override { return characterPipe; }
  void SetCharacterPipe(Pipe* pipe) override { characterPipe = pipe; }

  JumpingSprite* character;
  std::vector<Pipe*> pipes;
  std::string background = "2_bg";
  particles::ParticleManager own, global;
  std::vector<std::string> sounds;
  bool finished = false, hintShown = false, repairing = false;
  Pipe* characterPipe = nullptr;
};

class PipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    images = std::make_unique<plat::ImageSet>();
    ASSERT_TRUE(images->AddSize("pipe", 60, 80, 0, 0, 0, &error)) << error;
    engine.SetImages(images.get());
  }
  // A 60 x 80 pipe at (100, 100).
  Pipe* MakePipe() {
    Pipe* pipe = engine.Create<Pipe>(level);
    pipe->SetImageName("pipe");
    pipe->SetX(100);
    pipe->SetY(100);
    level.pipes.push_back(pipe);
    pipe->SetProgress(0);
    return pipe;
  }
  void Step(Pipe* pipe, float dt) { pipe->DoMove(dt); }
  void CharacterAtPipe(bool at) {
    // The first box lies inside the pipe from MakePipe, which spans 100 to 160 across and 100 to
    // 180 down; the second starts at x = 400, well clear of it.
    level.character->CollideRect = at ? IntRect{110, 110, 150, 170} : IntRect{400, 110, 440, 170};
  }

  // Members are destroyed in reverse order, so the image set, which the engine knows by raw
  // pointer, outlives the engine, and the engine outlives the level built on it.
  std::unique_ptr<plat::ImageSet> images;
  SpriteEngine engine;
  FakeLevel level{engine};
};

TEST_F(PipeTest, RepairTakesFourSecondsAndFinishesOnlyWithTheLastPipe) {
  Pipe* other = MakePipe();
  Pipe* pipe = MakePipe();
  CharacterAtPipe(true);
  level.repairing = true;
  // 39 steps make 3.9 s, just short of the four seconds. The two steps after the check reach 4.1
  // s, which leaves one spare for float rounding.
  for (int i = 0; i < 39; ++i) Step(pipe, 0.1f);
  EXPECT_LT(pipe->Progress, 1.0f);
  EXPECT_EQ(level.characterPipe, pipe);
  Step(pipe, 0.1f);
  Step(pipe, 0.1f);
  EXPECT_FLOAT_EQ(pipe->Progress, kMaxProgress);
  EXPECT_EQ(level.PipeCount(), 1);
  EXPECT_FALSE(level.finished);
  EXPECT_EQ(std::count(level.sounds.begin(), level.sounds.end(), "tube"), 1);

  // Both pipes stand at the same spot, so the character already touches this one. Nothing here
  // resets characterPipe, so the first repair must not block the second.
  for (int i = 0; i < 41; ++i) Step(other, 0.1f);
  EXPECT_EQ(level.PipeCount(), 0);
  EXPECT_TRUE(level.finished);
}

TEST_F(PipeTest, AbandonedRepairRunsBackToZeroAndRepairedPipeStays) {
  Pipe* pipe = MakePipe();
  pipe->SetProgress(0.5f);
  CharacterAtPipe(false);
  level.characterPipe = pipe;
  Step(pipe, 0.1f);
  EXPECT_EQ(level.characterPipe, nullptr);  // leaving the pipe lets go of it
  // With the step above this makes 3.0 s: 0.5 - 3.0 * 0.16 leaves 0.02. Two more steps would give
  // -0.012, which has to stop at exactly 0.
  for (int i = 0; i < 29; ++i) Step(pipe, 0.1f);
  EXPECT_GT(pipe->Progress, 0.0f);  // 0.5 / 0.16 = 3.125 s
  for (int i = 0; i < 2; ++i) Step(pipe, 0.1f);
  EXPECT_EQ(pipe->Progress, 0.0f);

  pipe->SetProgress(1);
  // One second of decay would bring an unfinished pipe from 1 down to 0.84.
  for (int i = 0; i < 10; ++i) Step(pipe, 0.1f);
  EXPECT_EQ(pipe->Progress, 1.0f);
}

TEST_F(PipeTest, ProgressIsClamped) {
  Pipe* pipe = MakePipe();
  const struct { float in, stored; } cases[] = {{1.5f, kMaxProgress}, {-0.2f, 0}, {0.4f, 0.4f}};
  for (const auto& c : cases) {
    pipe->SetProgress(c.in);
    EXPECT_FLOAT_EQ(pipe->Progress, c.stored) << c.in;
  }
}

// The rows fit three linear ramps, 0 to 0.3, 0.3 to 0.7 and 0.7 to 1, with the fraction dropped:
// at 0.5 the second is 0.2 / 0.4 * 255 = 127.5, so 127. An overlay whose ramp has not begun gives
// -1, and a finished one stays at 255.
TEST(PipeOverlay, AlphasByProgress) {
  const struct {
    float progress;
    std::array<int, 3> alphas;
  } cases[] = {
      {0, {-1, -1, -1}},
      {0.15f, {127, -1, -1}},
      {0.3f, {255, 0, -1}},
      {0.5f, {255, 127, -1}},
      {0.85f, {255, 255, 127}},
      {0.9999f, {255, 255, 254}},
      {kMaxProgress, {255, 255, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(PipeOverlayAlphas(c.progress), c.alphas) << c.progress;
}

TEST_F(PipeTest, LeakEffectsFollowTheBackgroundAndRetryWhenMissing) {
  level.background = "";
  level.own.AddScript({}, "_tw1.pss");
  Pipe* pipe = MakePipe();
  ASSERT_EQ(pipe->Leaks.size(), 1u);
  EXPECT_EQ(pipe->Leaks[0]->Name, "dontpaint");

  level.background = "3_bg";
  // Made before its scripts are added, so it starts without leaks; the next SetProgress below
  // looks for them again and finds both.
  Pipe* second = MakePipe();
  EXPECT_TRUE(second->Leaks.empty());  // "3_tw*.pss" are not loaded
  level.own.AddScript({}, "3_tw1.pss");
  level.own.AddScript({}, "3_tw2.pss");
  second->SetProgress(0.1f);
  EXPECT_EQ(second->Leaks.size(), 2u);

  // Repaired: the leaks stop and lose their tag so their last drops are drawn.
  particles::ParticleSystem* leak = second->Leaks[0];
  // This call empties Leaks, so the pointer was copied beforehand; the particle system itself must
  // outlive its entry there.
  second->SetProgress(1);
  EXPECT_TRUE(second->Leaks.empty());
  EXPECT_EQ(leak->Name, "");
  EXPECT_LT(leak->EmitTime, 0);
}

TEST_F(PipeTest, KillLeavesThePipeListWithoutFinishingTheLevel) {
  Pipe* pipe = MakePipe();
  // The list ends up as empty as after a last repair, but AllPipesRepaired must not be called.
  pipe->Kill();
  EXPECT_EQ(level.PipeCount(), 0);
  EXPECT_FALSE(level.finished);
}

TEST_F(PipeTest, PromptShowsTheHintOnlyWhenTheCharacterStands) {
  Pipe* pipe = MakePipe();
  pipe->Prompt = engine.Create<RepairPrompt>();
  CharacterAtPipe(true);
  // The falling case has to come first, because the fake level never clears hintShown once it is
  // set.
  level.character->JumpState = jsFalling;
  Step(pipe, 0.1f);
  EXPECT_FALSE(level.hintShown);
  level.character->JumpState = jsNone;
  Step(pipe, 0.1f);
  EXPECT_TRUE(level.hintShown);
}

TEST(Prompt, SwingsTwentyPixelsEachWayWithoutMoving) {
  SpriteEngine engine;
  RepairPrompt* prompt = engine.Create<RepairPrompt>();
  prompt->SetX(50);
  prompt->SetY(100);
  prompt->SwingY = 20;
  prompt->SwingSpeed = 3;
  float low = 1e9f, high = -1e9f;
  const float period = 2 * std::numbers::pi_v<float> / 3;
  for (int i = 0; i < 200; ++i) {
    // Each step turns the angle by 2 * pi / 200, about 0.031, so the nearest sample misses a peak
    // by under 0.003 pixels, well within the 0.05 allowed.
    prompt->DoMove(period / 200);
    low = std::min(low, prompt->DrawnAt().Y);
    high = std::max(high, prompt->DrawnAt().Y);
    EXPECT_EQ(prompt->DrawnAt().X, 50);
  }
  EXPECT_NEAR(low, 80, 0.05);
  EXPECT_NEAR(high, 120, 0.05);
  // Comparing the cosine accepts an angle that has grown to 2 * pi as well as one wrapped back to
  // 0.
  EXPECT_NEAR(std::cos(prompt->SwingAngle), 1, 1e-4);  // a whole period brings it back
  // The swing shows only in DrawnAt; drawing must not write it into Y, or the arrow would drift
  // from its resting place.
  prompt->Draw();
  EXPECT_EQ(prompt->Y(), 100);
}

// The rows fit (y - 960) / 4 with the fraction dropped towards zero: 550 gives -102.5, so -102,
// and 599.6 gives -90.1, so -90. A bubble further down gets a higher Z.
TEST(Bubble, DepthFollowsHeight) {
  const struct {
    float y;
    int z;
  } cases[] = {{550, -102}, {604, -89}, {599.6f, -90}};
  for (const auto& c : cases) EXPECT_EQ(Bubble::ZForY(c.y), c.z) << c.y;
}

}  // namespace

TEST_F(PipeTest, EdgesNearTheIntLimitsNeverOverflow) {
  // A character and a pipe out at the edges of int: no overflow, no match.
  Pipe* pipe = MakePipe();
  pipe->SetX(2.1e9f);
  pipe->SetY(-2.1e9f);
  // The tops are about 4.2e9 apart, roughly twice what an int can hold, so subtracting one edge
  // from the other as plain ints would overflow.
  level.character->CollideRect = IntRect{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX};
  Step(pipe, 0.1f);
  EXPECT_EQ(level.characterPipe, nullptr);
  // Floats near 2.1e9 are 128 apart, so a width of 60 can vanish in float arithmetic; equal edges
  // pass, swapped ones do not.
  EXPECT_GE(pipe->CollideRect.Right, pipe->CollideRect.Left);
}
