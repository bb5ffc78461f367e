// Levels 13 to 16 can be finished: each route walks the plumber from the
// start to every pipe (see support/level_route.h).
#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "common/levels.h"
#include "support/level_route.h"

using namespace testing_support;

namespace {

// The character walks 3 px a frame; a jump rises 88 px and, walking, carries
// it about 90 px sideways onto a floor 80 px higher, or 145 px to a floor at
// the same height. A spring on the ground throws it up to a floor 240 px higher.
const std::vector<Route> kRoutes = {
    // Gutter junction: up the left tower, across the top gap, down the right.
    {13,
     {
         Walk("left to the ground pipe", kL, Until::XAtMost, 242),
         Repair("ground pipe"),
         Walk("left past the low left ledge's end", kL, Until::XAtMost, 215),
         Hop("jump to the low left ledge", kL),
         LandOn("onto the low left ledge", kL, 422),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 185),
         Hop("jump to the marked shelf", kR),
         LandOn("onto the marked shelf", kR, 342),
         Walk("left to the shelf's end", kL, Until::XAtMost, 215),
         Hop("jump to the upper left floor", kL),
         LandOn("onto the upper left floor", kL, 262),
         Walk("left to its pipe", kL, Until::XAtMost, 122),
         Repair("pipe on the upper left floor"),
         Walk("right to the floor's end", kR, Until::XAtLeast, 185),
         Hop("jump to the top left ledge", kR),
         LandOn("onto the top left ledge", kR, 182),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 350),
         Hop("jump the gap between the top ledges", kR),
         LandOn("onto the top right ledge", kR, 182),
         Walk("right to its lying pipe", kR, Until::XAtLeast, 520),
         Repair("lying pipe on the top right ledge"),
         Walk("right off the top right ledge", kR, Until::Airborne, 0),
         LandOn("straight down onto the upper right floor", kNone, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 680),
         Repair("pipe on the upper right floor"),
         Walk("left off the upper right floor", kL, Until::Airborne, 0),
         LandOn("straight down onto the right shelf", kNone, 342),
         Walk("right off the right shelf", kR, Until::Airborne, 0),
         LandOn("straight down onto the low right ledge", kNone, 422),
         Walk("right to its lying pipe", kR, Until::XAtLeast, 660),
         Repair("lying pipe on the low right ledge"),
     }},
    // Chimney stacks: the right-hand steps first, then the spring to the gauge floor
    // and the left-hand ledges.
    {14,
     {
         Walk("right to the ground pipe", kR, Until::XAtLeast, 640),
         Repair("ground pipe"),
         Walk("left past the low middle ledge's end", kL, Until::XAtMost, 540),
         Hop("jump to the low middle ledge", kL),
         LandOn("onto the low middle ledge", kL, 422),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 505),
         Hop("jump to the right shelf", kR),
         LandOn("onto the right shelf", kR, 342),
         Walk("right under the corner ledge", kR, Until::XAtLeast, 660),
         Hop("jump up to the corner ledge", kNone),
         LandOn("onto the corner ledge", kNone, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 678),
         Repair("pipe on the corner ledge"),
         Walk("left off the corner ledge", kL, Until::Airborne, 0),
         LandOn("straight down onto the right shelf", kNone, 342),
         Walk("left off the right shelf", kL, Until::Airborne, 0),
         LandOn("straight down onto the low middle ledge", kNone, 422),
         Walk("left off the low middle ledge", kL, Until::Airborne, 0),
         LandOn("straight down onto the ground", kNone, 502),
         Walk("left over the spring", kL, Until::XAtMost, 380),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the gauge floor", kNone, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 480),
         Repair("pipe on the gauge floor"),
         Walk("left to the floor's end", kL, Until::XAtMost, 295),
         Hop("jump to the top left floor", kL),
         LandOn("onto the top left floor", kL, 182),
         Walk("left to its lying pipe", kL, Until::XAtMost, 200),
         Repair("lying pipe on the top left floor"),
         Walk("left off the top left floor", kL, Until::Airborne, 0),
         LandOn("straight down past the shelf onto the left ledge", kNone, 422),
         Walk("left to its pipe", kL, Until::XAtMost, 122),
         Repair("pipe on the left ledge"),
     }},
    // Roof tanks: diagonal steps up the left, the long jump at the top,
    // then ledge to ledge down beside the wheel.
    {15,
     {
         Walk("left to the corner pipe", kL, Until::XAtMost, 62),
         Repair("corner pipe"),
         Walk("right for a run-up", kR, Until::XAtLeast, 105),
         Hop("jump to the low left ledge", kR),
         LandOn("onto the low left ledge", kR, 422),
         Walk("left to the ledge's end", kL, Until::XAtMost, 135),
         Hop("jump to the left shelf", kL),
         LandOn("onto the left shelf", kL, 342),
         Walk("left to its pipe", kL, Until::XAtMost, 62),
         Repair("pipe on the left shelf"),
         Walk("right to the shelf's end", kR, Until::XAtLeast, 105),
         Hop("jump to the upper left ledge", kR),
         LandOn("onto the upper left ledge", kR, 262),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 265),
         Hop("jump to the top ledge", kR),
         LandOn("onto the top ledge", kR, 182),
         Walk("right to its lying pipe", kR, Until::XAtLeast, 338),
         Repair("lying pipe on the top ledge"),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 385),
         Hop("long jump across to the top right shelf", kR),
         LandOn("onto the top right shelf", kR, 182),
         Walk("right to its lying pipe", kR, Until::XAtLeast, 680),
         Repair("lying pipe on the top right shelf"),
         Walk("left off the top right shelf", kL, Until::Airborne, 0),
         LandOn("straight down onto the small ledge", kNone, 262),
         Walk("right off the small ledge", kR, Until::Airborne, 0),
         LandOn("straight down onto the ledge over the gap", kNone, 422),
         Walk("left to its lying pipe", kL, Until::XAtMost, 482),
         Repair("lying pipe on the ledge over the gap"),
         Walk("right off the ledge", kR, Until::Airborne, 0),
         LandOn("straight down onto the ground by the wheel", kNone, 502),
         Walk("right to the last pipe", kR, Until::XAtLeast, 600),
         Repair("pipe by the wheel"),
     }},
    // Water tower summit: over the chimney to the spring, up the right-hand
    // roofs to the top, then down the left-hand ones.
    {16,
     {
         Walk("right up to the chimney", kR, Until::XAtLeast, 455),
         Hop("jump over the chimney", kR),
         LandOn("down beyond the chimney", kR, 502),
         Walk("right onto the spring", kR, Until::XAtLeast, 660),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the right roof", kNone, 262),
         Repair("pipe on the right roof"),
         Walk("left to the roof's end", kL, Until::XAtMost, 615),
         Hop("jump to the top right roof", kL),
         LandOn("onto the top right roof", kL, 182),
         Walk("left to its lying pipe", kL, Until::XAtMost, 522),
         Repair("lying pipe on the top right roof"),
         Walk("left off the top right roof", kL, Until::Airborne, 0),
         LandOn("straight down onto the middle roof", kNone, 262),
         Walk("left to the roof's end", kL, Until::XAtMost, 335),
         Hop("jump to the top left roof", kL),
         LandOn("onto the top left roof", kL, 182),
         Walk("left to its lying pipe", kL, Until::XAtMost, 262),
         Repair("lying pipe on the top left roof"),
         Walk("left off the top left roof", kL, Until::Airborne, 0),
         LandOn("straight down onto the left roof", kNone, 262),
         Walk("left to its pipe", kL, Until::XAtMost, 122),
         Repair("pipe on the left roof"),
         Walk("right off the left roof", kR, Until::Airborne, 0),
         LandOn("straight down onto the left shelf", kNone, 342),
         Walk("right off the left shelf", kR, Until::Airborne, 0),
         LandOn("straight down onto the low roof", kNone, 422),
         Walk("right to its lying pipe", kR, Until::XAtLeast, 380),
         Repair("lying pipe on the low roof"),
         Walk("left off the low roof", kL, Until::Airborne, 0),
         LandOn("straight down onto the ground", kNone, 502),
         Walk("left to the last pipe", kL, Until::XAtMost, 262),
         Repair("pipe on the ground"),
     }},
};

// The fixture has no members and no set-up of its own, and GoogleTest builds a new object for each
// route, so nothing passes from one route to the next through it. Deriving from
// TestWithParam<Route> is what lets the test below fetch a whole Route, its level number together
// with its ordered steps, through GetParam. The level range in the name matters: GoogleTest tells
// suites apart by their name as text, which leaves out the anonymous namespace, so two different
// fixtures with one name would clash if linked into the same test program.
class LevelRoutes13To16 : public ::testing::TestWithParam<Route> {};

// The whole route goes over in one call because each step starts where the one before left the
// plumber, so steps can't be reordered or run alone. In level 14 a hop from the ground at 502
// peaks at 414, 8 px past the low middle ledge at 422; the right shelf at 342 is 160 px up, so the
// ledge has to come first. The spring covers 502 to 262 in one throw. A fatal GoogleTest assertion
// leaves only the function it stands in, so a statement added after PlayRoute would still run once
// such an assertion had failed there.
TEST_P(LevelRoutes13To16, EveryPipeCanBeRepaired) { PlayRoute(GetParam()); }

// ValuesIn turns each entry of kRoutes into its own case, so a failure in one level doesn't hide
// the result of the others. The lambda builds the case name from the route's level instead of its
// position: the first entry, index 0, becomes
// Shipped/LevelRoutes13To16.EveryPipeCanBeRepaired/Level13, and it keeps that name if the table is
// reordered. GoogleTest needs these names to be unique within the suite and made of letters,
// digits and underscores. One route per level meets that; a second route for level 13 would give
// Level13 twice and need a suffix, as the level 5 to 8 tests add.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelRoutes13To16, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A level with no entry in kRoutes produces no parameterized case, so the suite above would stay
// green without it; this check looks at the table as a whole and needs no parameter. The lower
// bound, 13, follows on from the 12 that ends the range in the level 9 to 12 tests. The upper
// bound is common::kLevelCount and not a literal 16, so the range handed over grows with the game:
// at a count of 17 it would run from 13 to 17 while the table still ended at 16. A new last level
// therefore belongs in this table, or the ranges have to be split again.
TEST(LevelRoutes13To16List, HasARouteForEachOfItsLevels) { ExpectRoutesFor(kRoutes, 13, common::kLevelCount); }

}  // namespace
