// The art book owns its pictures' surfaces: a picture moves into the book and
// the book lets each surface go exactly once.
#include <gtest/gtest.h>

#include <cairo.h>

#include <type_traits>
#include <utility>

#include "art/art.h"
#include "art/draw_kit.h"

namespace {

static_assert(!std::is_copy_constructible_v<art::Picture>, "a picture owns its surface");
static_assert(std::is_nothrow_move_constructible_v<art::Picture>);

TEST(ArtBook, ReleasesEachSurfaceOnce) {
  art::Surface watched = art::NewSurface(4, 4);
  cairo_surface_t* raw = watched.get();
  {
    art::ArtBook book;
    // The book holds a second reference; ours keeps the surface alive to look at.
    book.Add(art::Picture{"a", "data", 0, 0, 1, art::Surface(cairo_surface_reference(raw))});
    art::Picture moved{"b", "data", 2, 2, 4, art::NewSheet(2, 2, 4)};
    book.Add(std::move(moved));
    EXPECT_EQ(moved.surface, nullptr);
    EXPECT_EQ(cairo_surface_get_reference_count(raw), 2u);
    ASSERT_NE(book.Find("b"), nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(book.Find("b")->surface.get()), 8);
  }
  EXPECT_EQ(cairo_surface_get_reference_count(raw), 1u);
}

}  // namespace
