/*
 * Drives a level built from the game archives one 1/60 s frame at a time, turning each step's keys
 * into the host's held-key bits and watching the plumber until the step's end condition holds.
 * Pictures are loaded once and shared, while host, engine and level are built afresh for each
 * route. The host links test and level: keys and level number go in, lost lives and the finished
 * flag come out. A failed assertion ends the route at once.
 */
#include "support/level_route.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "game/level_controller.h"
#include "platform/core/archive.h"
#include "platform/render/image_set.h"
#include "sprites/tile.h"
#include "support/fake_level_host.h"
#include "support/run_game.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

constexpr float kFrame = 1.0f / 60;

using Host = FakeLevelHost;

// The level with nothing that moves by chance: no monsters, no bonus bubbles.
class QuietLevel : public LevelController {
 public:
  using LevelController::LevelController;

 protected:
  Sprite* CreateMonster(const game::MonsterInfo&) override { return nullptr; }
  void EnterMonster(Sprite&) override {}
  void WashOffMonsters() override {}
  void CreateBonusBubble(int) override {}
};

// The foot offsets count from X: with X 100 and a span of 10 to 30, the feet are at 120.
float FootX(const Plumber& a) { return a.X() + (a.FootLeft + a.FootRight) / 2; }
float FootY(const Plumber& a) { return a.Y() + float(a.BoxBottom); }

// The pictures give the tiles and the character their sizes, so the level is
// built from the game's own archives, loaded once per test program.
struct Pictures {
  // No renderer: the set reads each picture's size from the archive and
  // never decodes one.
  std::unique_ptr<plat::ImageSet> images = std::make_unique<plat::ImageSet>();
  std::string error;

  Pictures() {
    const fs::path dir = BuiltGameDir();
    for (const char* name : {"Data/data.fgg", "Data/gdata.fgg", "data/data1.fgg"}) {
      plat::Archive archive;
      // When Open fails the image set is never asked, so the reason comes from the archive;
      // otherwise it is the text LoadFromArchive left in error.
      if (!archive.Open((dir / name).string()) || !images->LoadFromArchive(archive, &error)) {
        error = (dir / name).string() + ": " + (archive.IsOpen() ? error : archive.Error()) +
                " (build the gamedata target first)";
        return;
      }
    }
  }
};

// Built on the first call only, so a failed load is kept and each later route reports the same
// error without trying again.
Pictures& SharedPictures() {
  static Pictures pictures;
  return pictures;
}

std::string Describe(int level, std::size_t index, const Step& step, const Plumber& plumber, int frame) {
  std::ostringstream out;
  out << "level " << level << ", step " << index + 1 << " (" << step.what << "), frame " << frame << ": feet at x "
      << FootX(plumber) << " y " << FootY(plumber) << ", jump state " << int(plumber.JumpState) << ", actor state "
      << int(plumber.Stance);
  if (const Pipe* pipe = plumber.NearPipe) out << ", at the pipe at (" << pipe->X() << ", " << pipe->Y() << ")";
  else out << ", at no pipe";
  return out.str();
}

}  // namespace

void PrintTo(const Route& route, std::ostream* out) { *out << "level " << route.level; }

void PlayRoute(const Route& route) {
  Pictures& pictures = SharedPictures();
  ASSERT_TRUE(pictures.error.empty()) << pictures.error;
  Host host;  // outlives the engine: the character holds on to it
  SpriteEngine engine(nullptr, pictures.images.get());
  // Set before the level is constructed, so a call to LevelNumber() during the build gets the
  // route's number, not the default 1.
  host.level = route.level;
  QuietLevel level(engine, host, nullptr, BuiltGameDir());
  level.Build(route.level);
  ASSERT_TRUE(level.Loaded) << level.LastError();
  // With no pipes at the start, the zero count checked at the end would prove nothing.
  ASSERT_GT(level.PipeCount(), 0);

  int frame = 0;
  // One frame as the game runs it: every sprite moves, then the level rules.
  auto tick = [&](Keys keys) {
    // Goes before Move, so a sprite calling KeyHeld() in this frame sees this step's keys.
    host.held = keys;
    engine.FreeDead();
    engine.Move(kFrame);
    level.UpdateLevel(kFrame);
    ++frame;
  };
  for (int i = 0; i < 30; ++i) tick(kNone);  // drops onto the floor below the start

  // Once the level is finished the remaining steps are skipped, but the checks after the loop
  // still run.
  for (std::size_t i = 0; i < route.steps.size() && !host.finished; ++i) {
    const Step& step = route.steps[i];
    const int pipesBefore = level.PipeCount();
    // Starts false in each step, so a LandOn after a Hop must see the plumber in the air during
    // its own frames before standing counts as landing.
    bool airborne = false;
    bool done = false;
    for (int n = 0; n < step.budget && !done; ++n) {
      tick(step.keys);
      const Plumber& plumber = *level.PlumberRef;
      ASSERT_EQ(host.livesLost, 0) << "fell out of the level; " << Describe(route.level, i, step, plumber, frame);
      airborne = airborne || plumber.JumpState != jsNone;
      switch (step.until) {
        case Until::XAtLeast:
          done = FootX(plumber) >= step.value;
          break;
        case Until::XAtMost:
          done = FootX(plumber) <= step.value;
          break;
        case Until::Airborne:
          done = airborne;
          break;
        case Until::Above:
          // Y grows downwards: soles at 180 are above a value of 200.
          done = FootY(plumber) < step.value;
          break;
        case Until::Landed:
          if (airborne && plumber.JumpState == jsNone) {
            // A floor at 300 accepts soles from 288 to 312; a landing elsewhere fails here instead
            // of using up the budget.
            ASSERT_NEAR(FootY(plumber), step.value, 12)
                << "landed on another floor; " << Describe(route.level, i, step, plumber, frame);
            done = true;
          }
          break;
        case Until::Repaired:
          done = level.PipeCount() < pipesBefore;
          break;
      }
    }
    ASSERT_TRUE(done) << "step did not finish in " << step.budget << " frames; "
                      << Describe(route.level, i, step, *level.PlumberRef, frame);
  }

  std::ostringstream leaking;
  for (const Pipe* pipe : level.Pipes) leaking << " (" << pipe->X() << ", " << pipe->Y() << ")";
  EXPECT_EQ(level.PipeCount(), 0) << "level " << route.level << ": pipes still leaking at" << leaking.str();
  EXPECT_TRUE(host.finished) << "level " << route.level;
}

void ExpectRoutesFor(const std::vector<Route>& routes, int first, int last) {
  std::vector<int> levels, expected;
  for (const Route& route : routes) levels.push_back(route.level);
  for (int n = first; n <= last; ++n) expected.push_back(n);
  // Sorted and without repeats, levels 2, 1, 2 become 1, 2, so the comparison shows gaps as well
  // as strays.
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());  // some levels have two
  EXPECT_EQ(levels, expected) << "a route for each level " << first << " to " << last;
}

}  // namespace testing_support
