// Levels 9 to 12 can be finished: each route walks the plumber from the
// start to every pipe (see support/level_route.h). These levels lean on the
// springs, so every route takes at least one spring throw.
#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "support/level_route.h"

using namespace testing_support;

namespace {

// The character walks 3 px a frame; a jump rises 88 px and, walking, carries
// it about 90 px sideways onto a floor 80 px higher, or 145 px to a floor at
// the same height; a spring throws it about 264 px up. A fall is slow and a
// held key carries it about 100 px sideways on the way down, so long drops
// are taken with no key held.
const std::vector<Route> kRoutes = {
    // Overflow channel: two flooded gaps in the floor, a spring up to the left ledge.
    {9,
     {
         Walk("right to the pipe on the middle floor", kR, Until::XAtLeast, 480),
         Repair("pipe on the middle floor"),
         Walk("right to the edge of the right gap", kR, Until::XAtLeast, 545),
         Hop("jump the right gap", kR),
         LandOn("onto the step over the gap", kR, 422),
         Walk("right off the step", kR, Until::Airborne, 0),
         LandOn("down onto the right floor", kNone, 502),
         Walk("right to its pipe", kR, Until::XAtLeast, 720),
         Repair("pipe on the right floor"),
         Walk("back left below the step", kL, Until::XAtMost, 690),
         Hop("jump to the step", kL),
         LandOn("onto the step", kL, 422),
         Walk("left to the step's end", kL, Until::XAtMost, 570),
         Hop("jump to the long middle floor", kL),
         LandOn("onto the long middle floor", kL, 342),
         Walk("left off the long middle floor", kL, Until::Airborne, 0),
         LandOn("down onto the left step", kNone, 422),
         Walk("left off the left step", kL, Until::Airborne, 0),
         LandOn("down onto the left floor", kNone, 502),
         Walk("left over the spring", kL, Until::XAtMost, 60),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the left ledge", kNone, 262),
         Walk("right to the ledge's pipe", kR, Until::XAtLeast, 120),
         Repair("pipe on the left ledge"),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 225),
         Hop("jump to the top shelf", kR),
         LandOn("onto the top shelf", kR, 182),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 400),
         Repair("lying pipe on the top shelf"),
         Walk("right off the top shelf", kR, Until::Airborne, 0),
         LandOn("down onto the long middle floor", kNone, 342),
         Walk("right to its end", kR, Until::XAtLeast, 545),
         Hop("jump to the right ledge", kR),
         LandOn("onto the right ledge", kR, 262),
         Walk("right to the ledge's pipe", kR, Until::XAtLeast, 680),
         Repair("pipe on the right ledge"),
     }},
    // Cellar stairs: the spring by the right wall, then landings down to the left.
    {10,
     {
         Walk("right to the floor pipe", kR, Until::XAtLeast, 640),
         Repair("floor pipe"),
         Walk("right over the spring", kR, Until::XAtLeast, 740),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the right landing", kNone, 262),
         Walk("left to its pipe", kL, Until::XAtMost, 680),
         Repair("pipe on the right landing"),
         Walk("left off the right landing", kL, Until::Airborne, 0),
         LandOn("down onto the small landing", kNone, 422),
         Walk("left to its end", kL, Until::XAtMost, 455),
         Hop("jump to the long landing", kL),
         LandOn("onto the long landing", kL, 342),
         Walk("left to the lying pipe", kL, Until::XAtMost, 300),
         Repair("lying pipe on the long landing"),
         Walk("left under the left landing", kL, Until::XAtMost, 185),
         Hop("jump to the left landing", kL),
         LandOn("onto the left landing", kL, 262),
         Walk("right to its end", kR, Until::XAtLeast, 185),
         Hop("jump to the top landing", kR),
         LandOn("onto the top landing", kR, 182),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 360),
         Repair("lying pipe on the top landing"),
         Walk("back left to its end", kL, Until::XAtMost, 255),
         Hop("jump back to the left landing", kL),
         LandOn("onto the left landing", kL, 262),
         Walk("right off the left landing", kR, Until::Airborne, 0),
         LandOn("down onto the long landing", kR, 342),
         Walk("left off the long landing", kL, Until::Airborne, 0),
         LandOn("down onto the floor", kNone, 502),
         Walk("left to the last pipe", kL, Until::XAtMost, 80),
         Repair("pipe by the left wall"),
     }},
    // Drowned vault: over the gap to the island, its spring up to the bridge.
    {11,
     {
         Walk("left to the lying floor pipe", kL, Until::XAtMost, 600),
         Repair("lying floor pipe"),
         Walk("right below the low ledge", kR, Until::XAtLeast, 650),
         Hop("jump to the low ledge", kR),
         LandOn("onto the low ledge", kR, 422),
         Hop("jump straight up to the right shelf", kNone),
         LandOn("onto the right shelf", kNone, 342),
         Walk("left to its pipe", kL, Until::XAtMost, 725),
         Repair("pipe on the right shelf"),
         Walk("left off the right shelf", kL, Until::Airborne, 0),
         LandOn("down onto the floor", kNone, 502),
         Walk("left to the edge of the gap", kL, Until::XAtMost, 535),
         Hop("jump the gap", kL),
         LandOn("onto the island", kL, 502),
         Walk("left over the spring", kL, Until::XAtMost, 340),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the bridge", kNone, 262),
         Walk("right to the bridge's pipe", kR, Until::XAtLeast, 440),
         Repair("lying pipe on the bridge"),
         Walk("left to the bridge's end", kL, Until::XAtMost, 295),
         Hop("jump to the top shelf", kL),
         LandOn("onto the top shelf", kL, 182),
         Walk("left to its pipe", kL, Until::XAtMost, 160),
         Repair("lying pipe on the top shelf"),
         Walk("left off the top shelf", kL, Until::Airborne, 0),
         LandOn("down onto the left shelf", kNone, 342),
         Walk("right off the left shelf", kR, Until::Airborne, 0),
         LandOn("down onto the low left ledge", kNone, 422),
         Walk("left off the low ledge", kL, Until::Airborne, 0),
         LandOn("down onto the floor", kNone, 502),
         Walk("left to the last pipe", kL, Until::XAtMost, 80),
         Repair("pipe by the left wall"),
     }},
    // Cistern tower: a spring on each side of the gap, a chimney on the top roof.
    {12,
     {
         Walk("right to the first pipe", kR, Until::XAtLeast, 200),
         Repair("pipe on the left roof"),
         Walk("left over the left spring", kL, Until::XAtMost, 60),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the high left roof", kNone, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 80),
         Repair("pipe on the high left roof"),
         Walk("right to the roof's end", kR, Until::XAtLeast, 185),
         Hop("jump to the top roof", kR),
         LandOn("onto the top roof", kR, 182),
         Walk("right to the chimney", kR, Until::XAtLeast, 320),
         Hop("jump over the chimney", kR),
         LandOn("down beyond the chimney", kR, 182),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 480),
         Repair("lying pipe on the top roof"),
         Walk("right off the top roof", kR, Until::Airborne, 0),
         LandOn("down onto the high right roof", kR, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 720),
         Repair("pipe on the high right roof"),
         Walk("left off the high right roof", kL, Until::Airborne, 0),
         LandOn("down onto the right ledge", kNone, 342),
         Walk("right off the ledge", kR, Until::Airborne, 0),
         LandOn("down onto the right roof", kNone, 502),
         Walk("left to its lying pipe", kL, Until::XAtMost, 600),
         Repair("lying pipe on the right roof"),
     }},
};

class LevelRoutes9To12 : public ::testing::TestWithParam<Route> {};

TEST_P(LevelRoutes9To12, EveryPipeCanBeRepaired) { PlayRoute(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRoutes9To12, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelRoutes9To12List, HasARouteForEachOfItsLevels) { ExpectRoutesFor(kRoutes, 9, 12); }

}  // namespace
