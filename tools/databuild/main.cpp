// databuild: makes the game folder from the readable sources.
//   databuild --assets <dir> --out <game dir> [--contact-sheet <png>] [--home-url <url>|--home-url=]
//             [--license <file>]
#include <cairo.h>

#include <iostream>
#include <string>

#include "databuild/game_builder.h"

namespace {

int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "databuild: " << problem << "\n";
  std::cerr
      << "usage: databuild --assets <dir> --out <game dir> [--contact-sheet <png>] [--home-url <url>|--home-url=]\n"
         "                 [--license <the game's LICENSE file>]\n";
  return 2;
}

}  // namespace

// Leak checkers (the sanitizer build runs this program) would otherwise
// report the caches fontconfig keeps for cairo's text until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  databuild::BuildOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage("");
    std::string value;
    const auto eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      return Usage("missing value for " + arg);
    }
    if (arg == "--assets") options.assets = value;
    else if (arg == "--out") options.out = value;
    else if (arg == "--contact-sheet") options.contactSheet = value;
    else if (arg == "--home-url") options.homeUrl = value;
    else if (arg == "--license") options.license = value;
    else return Usage("unknown option " + arg);
  }
  if (options.assets.empty() || options.out.empty()) return Usage("--assets and --out are required");
  const bool built = databuild::BuildGameFolder(options, std::cerr);
  cairo_debug_reset_static_data();  // every surface is gone by now; drop cairo's font caches too
  return built ? 0 : 1;
}
