// Drainfall: a plumber, leaking pipes, and monsters to wash away.
#include <SDL.h>  // may rename main on some systems

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/options.h"
#include "platform/core/system.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  std::string error;
  const bool parsed = app::ParseOptions(args, options, &error);
  // A program without a console window still answers in the console it was
  // started from.
  if (!parsed || options.version || options.help) plat::UseParentConsole();
  if (!parsed) {
    std::fprintf(stderr, "drainfall: %s\n%s", error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (options.version) {
    std::fputs(app::VersionText().c_str(), stdout);
    return 0;
  }
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  try {
    return app::RunGame(options, argc > 0 ? argv[0] : nullptr);
  } catch (const std::bad_alloc&) {
    // The last resort: start-up and the frames catch their own.
    std::fputs("drainfall: out of memory\n", stderr);
    return 1;
  }
}
