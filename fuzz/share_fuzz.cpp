// The share screen's description (wdata\config.ini): every path counts as an
// existing file so the reader goes as deep as the text allows.
#include <cstdint>

#include "fuzz_kit.h"
#include "share/share_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto d =
      share::ParseShareDescription(fuzzkit::Text(data, size), [](const std::string& path) { return !path.empty(); });
  if (!d.valid) return 0;
  if (d.countdown < 0 || d.countdown > share::kMaxCountdownSeconds * 10) fuzzkit::Fail("count-down out of range");
  if (d.ownTextSize && d.textSize > share::kMaxTextSize) fuzzkit::Fail("digit size out of range");
  if (d.buttons.empty() || !d.buttons.back().exit) fuzzkit::Fail("no exit button");
  return 0;
}
