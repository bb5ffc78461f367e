/*
 * The desktop side: RunFrames blocks its caller, and finished runs once, after frame first returns
 * false.
 */
#include "platform/core/run_loop.h"

namespace plat {

void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
  while (frame()) {
  }
  finished();
}

bool HostPacesFrames() { return false; }

bool ProgramCanEnd() { return true; }

void CommitSaves() {}

}  // namespace plat
