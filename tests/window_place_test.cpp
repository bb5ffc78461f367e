// "Window.cfg": the window's place between runs. A file that does not hold a
// sound place is refused with a reason and changes nothing.
#include <gtest/gtest.h>

#include "persist/window_place.h"

using persist::WindowPlace;

TEST(WindowPlace, WrittenPlacesReadBack) {
  for (const WindowPlace& p :
       {WindowPlace{0, 0, 800, 600}, WindowPlace{-1280, 35, 1600, 1200}, WindowPlace{7, -3, 400, 300}}) {
    WindowPlace read;
    std::string problem;
    ASSERT_TRUE(persist::ParseWindowPlace(persist::WindowPlaceText(p), read, &problem)) << problem;
    EXPECT_EQ(read, p);
  }
  // Written by hand on another system, in any order.
  WindowPlace read;
  ASSERT_TRUE(persist::ParseWindowPlace("height=500\r\n\r\nwidth=640\r\ny=2\r\nx=1\r\n", read, nullptr));
  EXPECT_EQ(read, (WindowPlace{1, 2, 640, 500}));
}

TEST(WindowPlace, DamagedFilesAreRefusedAndChangeNothing) {
  const char* damaged[] = {
      "",                                   // empty (a crash while it was first written)
      "x=1\ny=2\nwidth=800\n",              // cut short
      "x=1\ny=2\nwidth=800\nheight=\n",     // a value missing
      "x=1\ny=2\nwidth=800\nheight=6oo\n",  // not a number
      "x=1\ny=2\nwidth=0\nheight=600\n",    // a window of no size
      "x=1\ny=2\nwidth=-800\nheight=600\n",
      "x=99999999999\ny=2\nwidth=800\nheight=600\n",  // beyond an int
      "x=1\ny=2\nwidth=800\nheight=600\ndepth=3\n",   // something else
      "\x89PNG\r\n\x1a\n",                            // another file altogether
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    WindowPlace place{5, 6, 700, 500};
    std::string problem;
    EXPECT_FALSE(persist::ParseWindowPlace(text, place, &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(place, (WindowPlace{5, 6, 700, 500}));
  }
}
