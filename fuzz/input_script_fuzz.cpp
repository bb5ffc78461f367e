// The headless input script (--script): loaded and played for its frames.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "fuzz_kit.h"
#include "platform/core/events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::InputScript script;
  std::string error;
  if (!script.Load(fuzzkit::Text(data, size), &error)) {
    if (error.empty()) fuzzkit::Fail("a refused script without a reason");
    return 0;
  }
  std::vector<plat::InputEvent> events;
  const int last = script.LastFrame();
  // Runs one frame past the last: a last frame of 10 plays 0 to 11. The cap keeps a huge frame
  // number from stalling the input.
  for (int frame = 0; frame <= std::min(last, 2000) + 1; ++frame) {
    events.clear();
    script.EventsForFrame(frame, events);
    (void)script.ShotsForFrame(frame);
  }
  // With a last frame of 5000, the loop ends at 2001 and this asks for 5000 and 5001.
  if (last > 2000) {
    events.clear();
    script.EventsForFrame(last, events);
    // At INT_MAX the sum would overflow.
    if (last < INT_MAX) script.EventsForFrame(last + 1, events);
  }
  return 0;
}
