// Pipes, their repair and decay, overlays and leak effects; the hint arrow's
// swing; where bubbles sit in the drawing order.
#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/booble.h"
#include "game/tube.h"
#include "particles/particle_manager.h"
#include "platform/render/image_set.h"

namespace {

// A level with a list of pipes, a character box and two effect managers.
class FakeLevel : public TLevelContext {
 public:
  explicit FakeLevel(TSpriteEngine& engine) : character(engine.Create<TJumperSprite>()) {}

  // Drops only the pointer from the list; the pipe itself was created by the engine.
  void RemovePipe(TTube* pipe) override { std::erase(pipes, pipe); }
  int PipeCount() const override { return int(pipes.size()); }
  std::string Background() const override { return background; }
  particles::TXParticleManager* OwnParticles() override { return &own; }
  particles::TXParticleManager* GlobalParticles() override { return &global; }
  void PlaySound(const std::string& name) override { sounds.push_back(name); }
  bool BoardCleared() const override { return false; }
  void AllPipesRepaired() override { finished = true; }
  void ShowHowToPlay() override { hintShown = true; }
  const TJumperSprite* Character() const override { return character; }
  bool CharacterRepairing() const override { return repairing; }
  TTube* CharacterTube() const override { return tube; }
  void SetCharacterTube(TTube* pipe) override { tube = pipe; }

  TJumperSprite* character;
  std::vector<TTube*> pipes;
  std::string background = "2_bg";
  particles::TXParticleManager own, global;
  std::vector<std::string> sounds;
  bool finished = false, hintShown = false, repairing = false;
  TTube* tube = nullptr;
};

class TubeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    images = std::make_unique<plat::ImageSet>();
    ASSERT_TRUE(images->AddSize("pipe", 60, 80, 0, 0, 0, &error)) << error;
    engine.SetImages(images.get());
  }
  // A 60 x 80 pipe at (100, 100).
  TTube* MakePipe() {
    TTube* pipe = engine.Create<TTube>(level);
    pipe->SetImageName("pipe");
    pipe->SetX(100);
    pipe->SetY(100);
    level.pipes.push_back(pipe);
    pipe->SetProgress(0);
    return pipe;
  }
  void Step(TTube* pipe, float dt) { pipe->DoMove(dt); }
  // The near box lies wholly inside the pipe's area, 100..160 by 100..180. The far one has the
  // same size but starts at x 400, well past the pipe's right edge.
  void CharacterAtPipe(bool at) {
    level.character->CollideRect = at ? TIntRect{110, 110, 150, 170} : TIntRect{400, 110, 440, 170};
  }

  // The order of these members matters. The level's constructor creates its character in the
  // engine, so the engine comes first; and the engine is given a plain pointer to the images,
  // which are therefore declared before it and destroyed after it.
  std::unique_ptr<plat::ImageSet> images;
  TSpriteEngine engine;
  FakeLevel level{engine};
};

TEST_F(TubeTest, RepairTakesFourSecondsAndFinishesOnlyWithTheLastPipe) {
  TTube* other = MakePipe();
  TTube* pipe = MakePipe();
  CharacterAtPipe(true);
  level.repairing = true;
  // 39 steps are 3.9 of the four seconds, so the pipe is not quite done. Two more steps follow
  // instead of one, so that rounding in the summed steps cannot leave it just short.
  for (int i = 0; i < 39; ++i) Step(pipe, 0.1f);
  EXPECT_LT(pipe->Progress, 1.0f);
  EXPECT_EQ(level.tube, pipe);
  Step(pipe, 0.1f);
  Step(pipe, 0.1f);
  EXPECT_FLOAT_EQ(pipe->Progress, kMaxProgress);
  EXPECT_EQ(level.PipeCount(), 1);
  EXPECT_FALSE(level.finished);
  // Counted before the other pipe is repaired, so the one sound belongs to this pipe.
  EXPECT_EQ(std::count(level.sounds.begin(), level.sounds.end(), "tube"), 1);

  for (int i = 0; i < 41; ++i) Step(other, 0.1f);
  EXPECT_EQ(level.PipeCount(), 0);
  EXPECT_TRUE(level.finished);
}

TEST_F(TubeTest, AbandonedRepairRunsBackToZeroAndRepairedPipeStays) {
  TTube* pipe = MakePipe();
  pipe->SetProgress(0.5f);
  CharacterAtPipe(false);
  level.tube = pipe;
  Step(pipe, 0.1f);
  EXPECT_EQ(level.tube, nullptr);  // leaving the pipe lets go of it
  // With the step above, 30 steps or 3.0 s have passed: 0.5 - 3.0 * 0.16 leaves 0.02. The two
  // steps after these bring it to 3.2 s, past the 3.125 s needed, and progress has to stop at
  // exactly zero.
  for (int i = 0; i < 29; ++i) Step(pipe, 0.1f);
  EXPECT_GT(pipe->Progress, 0.0f);  // 0.5 / 0.16 = 3.125 s
  for (int i = 0; i < 2; ++i) Step(pipe, 0.1f);
  EXPECT_EQ(pipe->Progress, 0.0f);

  // A finished pipe does not decay, although the character is still away from it.
  pipe->SetProgress(1);
  for (int i = 0; i < 10; ++i) Step(pipe, 0.1f);
  EXPECT_EQ(pipe->Progress, 1.0f);
}

TEST_F(TubeTest, ProgressIsClamped) {
  TTube* pipe = MakePipe();
  const struct { float in, stored; } cases[] = {{1.5f, kMaxProgress}, {-0.2f, 0}, {0.4f, 0.4f}};
  for (const auto& c : cases) {
    pipe->SetProgress(c.in);
    EXPECT_FLOAT_EQ(pipe->Progress, c.stored) << c.in;
  }
}

// The rows fit three layers that fade in one after another, over progress 0 to 0.3, 0.3 to 0.7 and
// 0.7 to 1, with -1 for a layer not yet reached. Fractions are cut off: 0.15 is half of the first
// span, and 127.5 becomes 127; 0.9999 gives 254, so full alpha on the last layer waits for the
// end.
TEST(TubeOverlay, AlphasByProgress) {
  const struct { float progress; std::array<int, 3> alphas; } cases[] = {
      {0, {-1, -1, -1}},          {0.15f, {127, -1, -1}},   {0.3f, {255, 0, -1}},
      {0.5f, {255, 127, -1}},     {0.85f, {255, 255, 127}}, {0.9999f, {255, 255, 254}},
      {kMaxProgress, {255, 255, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(TubeOverlayAlphas(c.progress), c.alphas) << c.progress;
}

TEST_F(TubeTest, LeakEffectsFollowTheBackgroundAndRetryWhenMissing) {
  level.background = "";
  level.own.AddScript({}, "_tw1.pss");
  TTube* pipe = MakePipe();
  ASSERT_EQ(pipe->Leaks.size(), 1u);
  EXPECT_EQ(pipe->Leaks[0]->Name, "dontpaint");

  level.background = "3_bg";
  TTube* second = MakePipe();
  EXPECT_TRUE(second->Leaks.empty());  // "3_tw*.pss" are not loaded
  level.own.AddScript({}, "3_tw1.pss");
  level.own.AddScript({}, "3_tw2.pss");
  // The scripts were added after the pipe was made, so setting progress again is what gives it the
  // leaks it could not get before.
  second->SetProgress(0.1f);
  EXPECT_EQ(second->Leaks.size(), 2u);

  // Repaired: the leaks stop and lose their tag so their last drops are drawn.
  particles::TXParticleSystem* leak = second->Leaks[0];
  // The pointer was taken beforehand because this call empties Leaks. The effect itself outlives
  // its place in the list, which the checks below depend on.
  second->SetProgress(1);
  EXPECT_TRUE(second->Leaks.empty());
  EXPECT_EQ(leak->Name, "");
  EXPECT_LT(leak->EmitTime, 0);
}

TEST_F(TubeTest, KillLeavesThePipeListWithoutFinishingTheLevel) {
  TTube* pipe = MakePipe();
  pipe->Kill();
  // Kill takes the pipe out through RemovePipe. The list is now empty, yet AllPipesRepaired must
  // not have been called, since nothing was repaired.
  EXPECT_EQ(level.PipeCount(), 0);
  EXPECT_FALSE(level.finished);
}

TEST_F(TubeTest, PromptShowsTheHintOnlyWhenTheCharacterStands) {
  TTube* pipe = MakePipe();
  pipe->Prompt = engine.Create<TPrompt>();
  CharacterAtPipe(true);
  // The character overlaps the pipe in both steps; only its jump state changes between them.
  level.character->JumpState = jsFalling;
  Step(pipe, 0.1f);
  EXPECT_FALSE(level.hintShown);
  level.character->JumpState = jsNone;
  Step(pipe, 0.1f);
  EXPECT_TRUE(level.hintShown);
}

TEST(Prompt, SwingsTwentyPixelsEachWayWithoutMoving) {
  TSpriteEngine engine;
  TPrompt* prompt = engine.Create<TPrompt>();
  prompt->SetX(50);
  prompt->SetY(100);
  prompt->SwingY = 20;
  prompt->SwingSpeed = 3;
  float low = 1e9f, high = -1e9f;
  // One full swing at 3 radians per second, about 2.09 s. The 200 steps below cover it exactly, so
  // both extremes are met: 100 - 20 = 80 and 100 + 20 = 120.
  const float period = 2 * std::numbers::pi_v<float> / 3;
  for (int i = 0; i < 200; ++i) {
    prompt->DoMove(period / 200);
    low = std::min(low, prompt->DrawnAt().Y);
    high = std::max(high, prompt->DrawnAt().Y);
    EXPECT_EQ(prompt->DrawnAt().X, 50);
  }
  EXPECT_NEAR(low, 80, 0.05);
  EXPECT_NEAR(high, 120, 0.05);
  // Comparing the cosine accepts an angle near a whole turn as well as one wrapped back to zero.
  EXPECT_NEAR(std::cos(prompt->SwingAngle), 1, 1e-4);  // a whole period brings it back
  prompt->Draw();
  // The swing shows only in DrawnAt; the stored position stays where it was set, even after
  // drawing.
  EXPECT_EQ(prompt->Y(), 100);
}

TEST(Booble, DepthFollowsHeight) {
  // The rows fit (y - 960) / 4: -102.5, -89 and -90.1 are stored as -102, -89 and -90. A bubble
  // lower on the screen thus gets a higher z.
  const struct { float y; int z; } cases[] = {{550, -102}, {604, -89}, {599.6f, -90}};
  for (const auto& c : cases) EXPECT_EQ(TBooble::ZForY(c.y), c.z) << c.y;
}

}  // namespace

TEST_F(TubeTest, EdgesNearTheIntLimitsNeverOverflow) {
  // A character and a pipe out at the edges of int: no overflow, no match.
  TTube* pipe = MakePipe();
  // Both values still fit in an int, whose largest value is 2147483647, but the vertical distance
  // from the pipe to the character is over 4.2e9 and does not.
  pipe->SetX(2.1e9f);
  pipe->SetY(-2.1e9f);
  level.character->CollideRect = TIntRect{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX};
  Step(pipe, 0.1f);
  EXPECT_EQ(level.tube, nullptr);
  // An edge that wrapped round would put the right side left of the left one.
  EXPECT_GE(pipe->CollideRect.Right, pipe->CollideRect.Left);
}
