#include "app/options.h"

#include <charconv>

namespace app {

namespace {
bool ToInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        if (error) *error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto number = [&](int& v, int min) {
      std::string text;
      if (!value(text)) return false;
      if (!ToInt(text, v) || v < min) {
        if (error) *error = a + " needs a whole number of at least " + std::to_string(min) + ", not '" + text + "'";
        return false;
      }
      return true;
    };
    if (a == "--headless") out.headless = true;
    else if (a == "--software") out.software = true;
    else if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--log-states") out.logStates = true;
    else if (a == "--log-sounds") out.logSounds = true;
    else if (a == "--seed") { if (!number(out.seed, 0)) return false; }
    else if (a == "--dir") { if (!value(out.gameDir)) return false; }
    else if (a == "--frames") { if (!number(out.frames, 1)) return false; }
    else if (a == "--frame-ms") { if (!number(out.frameMs, 1)) return false; }
    else if (a == "--screenshot") { if (!value(out.screenshot)) return false; }
    else if (a == "--script") { if (!value(out.script)) return false; }
    else {
      if (error) *error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

std::string UsageText() {
  return "usage: drainfall [options]\n"
         "  --dir DIR          the game folder (default: the program's folder)\n"
         "  --headless         no window or sound device; frames run on a fixed clock\n"
         "  --software         use the software renderer\n"
         "  --frames N         stop after N frames\n"
         "  --frame-ms N       milliseconds a headless frame lasts (default 16)\n"
         "  --screenshot FILE  write the last frame to FILE as PNG\n"
         "  --script FILE      play scripted keys and mouse input\n"
         "  --seed N           seed the random generator (reproducible runs)\n"
         "  --log-sounds       print each sound effect as it is played\n"
         "  --log-states       print each screen state as it is entered\n";
}

}  // namespace app
