#pragma once
// Where the closing share screen puts its buttons and its count-down. The
// back picture (share_art.cpp) draws the shelf the buttons stand on and the
// bubble the count-down floats in; the data builder writes the same places
// into the screen's description (databuild/share_config.cpp).
namespace art::share {

inline constexpr int kExitX = 280, kExitY = 500, kExitW = 240, kExitH = 56;
inline constexpr int kReadmeX = 40, kReadmeY = 500, kReadmeW = 200, kReadmeH = 56;
inline constexpr int kCountX = 400, kCountY = 440;

}  // namespace art::share
