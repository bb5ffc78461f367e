// The web page's side of run_loop.h: frames from the browser's animation
// timer, saves in IndexedDB (the save folder is an IDBFS mount, filled from
// the browser's storage before the program starts: see web/pre.js).
#include <emscripten.h>

#include <memory>

#include "platform/core/run_loop.h"

namespace plat {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finished;
};

void OneFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  loop->finished();
  delete loop;
}

}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
  // The loop outlives this call: the caller's stack is left behind for good.
  auto* loop = new Loop{std::move(frame), std::move(finished)};
  emscripten_set_main_loop_arg(OneFrame, loop, 0, true);
}

bool HostPacesFrames() { return true; }

bool ProgramCanEnd() { return false; }

void CommitSaves() {
  // One copy at a time; a save during a copy asks for one more after it.
  EM_ASM({
    if (typeof Module.drainfallCommitSaves == 'function') Module.drainfallCommitSaves();
  });
}

}  // namespace plat
