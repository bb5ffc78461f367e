// Every shipped level can be finished: each route below walks the plumber
// from the start to every pipe (see support/level_route.h).
#include <gtest/gtest.h>

#include <vector>

#include "support/level_route.h"

using namespace testing_support;

namespace {

// Routes from each start. The character walks 3 px a frame; a jump rises 88 px
// and, walking, carries it about 90 px sideways onto a floor 80 px higher, or
// 145 px to a floor at the same height.
const std::vector<Route> kRoutes = {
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
    // Sewer outfall: the spring on the left throws the plumber up to the top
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
    // Sewer locks: five pipes; the route goes round the flooded gap.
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
    // Grate gallery: six pipes, a chimney block and a gap in the roofs.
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

// GoogleTest creates one of these per route and the class adds no state, so the order in which
// levels run doesn't matter to it. The name carries no level range, but it must still differ from
// the fixture names used for the later levels, because suites are matched by name across a whole
// test program and the anonymous namespace doesn't separate them.
class LevelRoutes : public ::testing::TestWithParam<Route> {};

// Order and held key both carry meaning in a route. In level 2 the spring lifts the plumber from
// 502 to 262, and only from there does an 88 px hop reach the top-left floor at 182, peaking at
// 174. Level 3 keeps right held when leaving the top shelf at 182 and lands at 262; level 4 lets
// go on leaving its top roof at 182 and drops straight to 342. Changing one step can therefore
// spoil the ones after it.
TEST_P(LevelRoutes, EveryPipeCanBeRepaired) { PlayRoute(GetParam()); }

// Each route becomes a separate case named after its level, so the four entries give Level1 to
// Level4 and one of them can be run alone with a filter ending in /Level3. The name has to be
// unique in the suite, which holds while kRoutes has a single route per level; a second way
// through level 3 would need its own suffix here before it could be added.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelRoutes, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The parameterized test only sees routes that exist, so a level dropped from kRoutes would simply
// vanish from the results; passing the table with its first and last level is what ties it to a
// fixed range. Both bounds are literals, and the level 5 to 8 tests start at the next number, so
// moving a level between the two tables means changing the bounds in both places.
TEST(LevelRoutesList, HasARouteForEachOfItsLevels) { ExpectRoutesFor(kRoutes, 1, 4); }

}  // namespace
