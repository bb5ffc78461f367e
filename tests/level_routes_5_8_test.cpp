// Levels 5 to 8 can be finished: each route walks the plumber from the start
// to every pipe (see support/level_route.h).
#include <gtest/gtest.h>

#include <vector>

#include "support/level_route.h"

using namespace testing_support;

namespace {

// Floors are 80 px apart; soles rest 2 px below a floor's top. A jump rises
// 88 px, so a floor straight above is one hop; walking, a jump carries the
// plumber about 90 px sideways onto a floor 80 px higher, 145 px across a gap.
const std::vector<Route> kRoutes = {
    // Boiler stairs: up the left staircase, over the top walkway, down the right.
    {5,
     {
         Walk("right to the ground pipe", kR, Until::XAtLeast, 400),
         Repair("ground pipe"),
         Walk("left under the low left ledge", kL, Until::XAtMost, 300),
         Hop("jump up to the low left ledge", kNone),
         LandOn("onto the low left ledge", kNone, 422),
         Walk("left to the ledge's end", kL, Until::XAtMost, 175),
         Hop("jump to the left stair", kL),
         LandOn("onto the left stair", kL, 342),
         Walk("left to its pipe", kL, Until::XAtMost, 48),
         Repair("pipe on the left stair"),
         Walk("right below the upper left floor", kR, Until::XAtLeast, 95),
         Hop("jump to the upper left floor", kR),
         LandOn("onto the upper left floor", kR, 262),
         Walk("right to the floor's end", kR, Until::XAtLeast, 265),
         Hop("jump to the top walkway", kR),
         LandOn("onto the top walkway", kR, 182),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 400),
         Repair("lying pipe on the top walkway"),
         Walk("right off the top walkway", kR, Until::Airborne, 0),
         LandOn("down onto the upper right floor", kR, 262),
         Walk("right off its end", kR, Until::Airborne, 0),
         LandOn("straight down onto the right stair", kNone, 342),
         Walk("right to its pipe", kR, Until::XAtLeast, 752),
         Repair("pipe on the right stair"),
     }},
    // Twin boilers: the left spring up to the gallery, over the top catwalk,
    // down to the right gallery and the catwalk below it.
    {6,
     {
         Walk("left onto the left spring", kL, Until::XAtMost, 60),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the left gallery", kNone, 262),
         Walk("left to its pipe", kL, Until::XAtMost, 48),
         Repair("pipe on the left gallery"),
         Walk("right to the gallery's end", kR, Until::XAtLeast, 145),
         Hop("jump to the top catwalk", kR),
         LandOn("onto the top catwalk", kR, 182),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 400),
         Repair("lying pipe on the top catwalk"),
         Walk("right off the top catwalk", kR, Until::Airborne, 0),
         LandOn("down onto the right gallery", kR, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 752),
         Repair("pipe on the right gallery"),
         Walk("left off the right gallery", kL, Until::Airborne, 0),
         LandOn("straight down onto the right catwalk", kNone, 342),
         Walk("left to its pipe", kL, Until::XAtMost, 600),
         Repair("pipe on the right catwalk"),
     }},
    // Twin boilers the other way: up the middle catwalks on foot, over the
    // top and down the right side.
    {6,
     {
         Hop("jump up to the middle catwalk", kNone),
         LandOn("onto the middle catwalk", kNone, 422),
         Walk("left to the catwalk's end", kL, Until::XAtMost, 255),
         Hop("jump to the left catwalk", kL),
         LandOn("onto the left catwalk", kL, 342),
         Walk("left below the gallery", kL, Until::XAtMost, 100),
         Hop("jump up to the left gallery", kNone),
         LandOn("onto the left gallery", kNone, 262),
         Walk("left to its pipe", kL, Until::XAtMost, 48),
         Repair("pipe on the left gallery"),
         Walk("right to the gallery's end", kR, Until::XAtLeast, 145),
         Hop("jump to the top catwalk", kR),
         LandOn("onto the top catwalk", kR, 182),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 400),
         Repair("lying pipe on the top catwalk"),
         Walk("right off the top catwalk", kR, Until::Airborne, 0),
         LandOn("straight down onto the right catwalk", kNone, 342),
         Walk("left to its pipe", kL, Until::XAtMost, 600),
         Repair("pipe on the right catwalk"),
         Walk("right below the right gallery", kR, Until::XAtLeast, 690),
         Hop("jump up to the right gallery", kNone),
         LandOn("onto the right gallery", kNone, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 752),
         Repair("pipe on the right gallery"),
     }},
    // Three catwalks: the middle spring up to the walkway and the top, down the
    // left ledges, then back over the walkway and down the right ones.
    {7,
     {
         Walk("right to the middle catwalk's pipe", kR, Until::XAtLeast, 480),
         Repair("pipe on the middle catwalk"),
         Walk("left onto the spring", kL, Until::XAtMost, 340),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the walkway", kNone, 262),
         Hop("jump up to the top shelf", kNone),
         LandOn("onto the top shelf", kNone, 182),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 400),
         Repair("lying pipe on the top shelf"),
         Walk("left off the top shelf", kL, Until::Airborne, 0),
         LandOn("straight down onto the walkway", kNone, 262),
         Walk("left off the walkway", kL, Until::Airborne, 0),
         LandOn("straight down onto the left step", kNone, 342),
         Walk("left off the step", kL, Until::Airborne, 0),
         LandOn("straight down onto the left ledge", kNone, 422),
         Walk("left to its pipe", kL, Until::XAtMost, 48),
         Repair("pipe on the left ledge"),
         Walk("right below the left step", kR, Until::XAtLeast, 130),
         Hop("jump up to the left step", kNone),
         LandOn("onto the left step", kNone, 342),
         Walk("right to the step's end", kR, Until::XAtLeast, 185),
         Hop("jump to the walkway", kR),
         LandOn("onto the walkway", kR, 262),
         Walk("right off the walkway", kR, Until::Airborne, 0),
         LandOn("straight down onto the right step", kNone, 342),
         Walk("right off the step", kR, Until::Airborne, 0),
         LandOn("straight down onto the right ledge", kNone, 422),
         Walk("right to its pipe", kR, Until::XAtLeast, 752),
         Repair("pipe on the right ledge"),
     }},
    // Flue row: over the gap to the left roof, up the ledges to the high
    // roof, and down to the right roof's top.
    {8,
     {
         Walk("left to the gap", kL, Until::XAtMost, 375),
         Hop("jump the gap", kL),
         LandOn("onto the left roof", kL, 502),
         Walk("left to its pipe", kL, Until::XAtMost, 200),
         Repair("pipe on the left roof"),
         Walk("left under the low ledge", kL, Until::XAtMost, 130),
         Hop("jump up to the low ledge", kNone),
         LandOn("onto the low ledge", kNone, 422),
         Walk("left to its pipe", kL, Until::XAtMost, 48),
         Repair("pipe on the low ledge"),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 130),
         Hop("jump to the middle ledge", kR),
         LandOn("onto the middle ledge", kR, 342),
         Walk("right to the ledge's end", kR, Until::XAtLeast, 305),
         Hop("jump to the middle roof", kR),
         LandOn("onto the middle roof", kR, 262),
         Walk("right under the high roof", kR, Until::XAtLeast, 500),
         Hop("jump up to the high roof", kNone),
         LandOn("onto the high roof", kNone, 182),
         Walk("right to the lying pipe", kR, Until::XAtLeast, 560),
         Repair("lying pipe on the high roof"),
         Walk("right off the high roof", kR, Until::Airborne, 0),
         LandOn("down onto the right roof's top", kR, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 752),
         Repair("pipe on the right roof's top"),
     }},
    // Flue row the other way: over the chimney, the spring up to the
    // right roof's top, then across the high roof and down the left side.
    {8,
     {
         Walk("right to the chimney", kR, Until::XAtLeast, 515),
         Hop("jump over the chimney", kR),
         LandOn("down beyond the chimney", kR, 502),
         Walk("right onto the spring", kR, Until::XAtLeast, 740),
         Hop("jump onto the spring", kNone),
         Rise("thrown up by the spring", 300),
         LandOn("onto the right roof's top", kNone, 262),
         Walk("right to its pipe", kR, Until::XAtLeast, 752),
         Repair("pipe on the right roof's top"),
         Walk("left to the roof's end", kL, Until::XAtMost, 655),
         Hop("jump to the high roof", kL),
         LandOn("onto the high roof", kL, 182),
         Walk("left to the lying pipe", kL, Until::XAtMost, 560),
         Repair("lying pipe on the high roof"),
         Walk("left off the high roof", kL, Until::Airborne, 0),
         LandOn("straight down onto the middle roof", kNone, 262),
         Walk("left off the middle roof", kL, Until::Airborne, 0),
         LandOn("straight down onto the middle ledge", kNone, 342),
         Walk("left off the middle ledge", kL, Until::Airborne, 0),
         LandOn("straight down onto the low ledge", kNone, 422),
         Walk("left to its pipe", kL, Until::XAtMost, 48),
         Repair("pipe on the low ledge"),
         Walk("right off the low ledge", kR, Until::Airborne, 0),
         LandOn("straight down onto the left roof", kNone, 502),
         Walk("right to its pipe", kR, Until::XAtLeast, 200),
         Repair("pipe on the left roof"),
     }},
};

class LevelRoutes5To8 : public ::testing::TestWithParam<Route> {};

TEST_P(LevelRoutes5To8, EveryPipeCanBeRepaired) { PlayRoute(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRoutes5To8, ::testing::ValuesIn(kRoutes), [](const auto& info) {
  // a level may have a route each way up: Level6, Level6Way2
  int way = 1;
  for (std::size_t i = 0; i < info.index; ++i) way += kRoutes[i].level == info.param.level;
  const std::string name = "Level" + std::to_string(info.param.level);
  return way == 1 ? name : name + "Way" + std::to_string(way);
});

TEST(LevelRoutes5To8List, HasARouteForEachOfItsLevels) { ExpectRoutesFor(kRoutes, 5, 8); }

}  // namespace
