/*
 * Turns the command line into an Options and builds the version and usage texts. ParseOptions
 * walks the arguments once, with two local helpers fetching the values, and stops at the first
 * error; rules that involve two options are checked after the walk. Fields whose option is absent
 * keep what the caller put in them, and a repeated option's last value wins.
 */
#include "app/options.h"

#include <charconv>

#ifndef DRAINFALL_INSTALLED_DATA_DIR
// Must be a string literal: UsageText joins it to its neighbours at compile time.
#define DRAINFALL_INSTALLED_DATA_DIR "/usr/local/share/drainfall"
#endif

namespace app {

namespace {
// The whole text has to be a decimal int: empty text, "+5", " 5" and out-of-range numbers fail.
// "12x" fails too, because parsing stops before the end, but out already holds 12 by then.
bool ToInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

// After a false return, out may be partly filled, since options before the bad one have already
// been stored.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read it as an option afterwards. The next
    // argument is taken whatever it looks like: "--dir --help" sets the folder to "--help". The
    // reference a still names the option, which the error messages rely on.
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
      // v is written before the minimum is tested, so "--frames 0" leaves 0 in it and fails.
      if (!ToInt(text, v) || v < min) {
        if (error) *error = a + " needs a whole number of at least " + std::to_string(min) + ", not '" + text + "'";
        return false;
      }
      return true;
    };
    if (a == "--headless") out.headless = true;
    else if (a == "--software") out.software = true;
    else if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--version") out.version = true;
    else if (a == "--log-states") out.logStates = true;
    else if (a == "--log-sounds") out.logSounds = true;
    else if (a == "--seed") {
      // A minimum of 0 keeps the default -1 distinct from a seed the user gave.
      if (!number(out.seed, 0)) return false;
    } else if (a == "--dir") {
      if (!value(out.gameDir)) return false;
    } else if (a == "--frames") {
      if (!number(out.frames, 1)) return false;
    } else if (a == "--frame-ms") {
      if (!number(out.frameMs, 1)) return false;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--replay") {
      if (!value(out.replay)) return false;
    } else if (a == "--verify") {
      out.verify = true;
    } else {
      if (error) *error = "unknown option '" + a + "'";
      return false;
    }
  }
  // Checked after the loop so that --verify may come before or after --replay. An empty file name
  // counts as none.
  if (out.verify && out.replay.empty()) {
    if (error) *error = "--verify needs --replay FILE";
    return false;
  }
  if (out.verify) out.headless = true;
  return true;
}

#ifndef DRAINFALL_VERSION
// Stands in when the build defines no version, giving "drainfall 0".
#define DRAINFALL_VERSION "0"
#endif

std::string VersionText() { return std::string("drainfall ") + DRAINFALL_VERSION + "\n"; }

std::string UsageText() {
  return "usage: drainfall [options]\n"
         "\n"
         "Options:\n"
         "  --dir DIR          the game folder to play from (see Files)\n"
         "  --software         draw without OpenGL (slow or broken graphics drivers)\n"
         "  --replay FILE      watch a recorded game (replays/last.dfr in the save folder is\n"
         "                     the last one played)\n"
         "  --verify           with --replay: play it headless, check it against its state\n"
         "                     hashes, print the score, level and difficulty; exit 0 when\n"
         "                     every hash matched\n"
         "  --version          print the version and quit\n"
         "  --help             print this help and quit\n"
         "\n"
         "Testing options:\n"
         "  --headless         no window, sound device or real pads; frames run on a fixed clock\n"
         "  --frames N         stop after N frames\n"
         "  --frame-ms N       milliseconds a headless frame lasts (default 16)\n"
         "  --screenshot FILE  write the last frame to FILE as PNG\n"
         "  --script FILE      play scripted keys, mouse and virtual pad input\n"
         "  --seed N           seed the random generator (reproducible runs)\n"
         "  --log-sounds       print each sound effect as it is played\n"
         "  --log-states       print each screen state as it is entered\n"
         "\n"
         "Files:\n"
         "  The game data comes from the program's own folder when it holds the data\n"
         "  (a build tree or a portable copy), else from the installed data folder\n"
         "  (" DRAINFALL_INSTALLED_DATA_DIR
         "); --dir overrides both.\n"
         "  Config.cfg (settings, profiles, high scores) is written beside the data of a\n"
         "  portable copy; for an installed or read-only game it goes to\n"
         "  $XDG_DATA_HOME/drainfall (~/.local/share/drainfall when unset); Window.cfg\n"
         "  beside it keeps the window's place and size.\n"
         "  score_server.ini is looked up in that save folder first, then in the data folder.\n"
         "  gamecontrollerdb.txt in the save folder adds game controller mappings.\n";
}

}  // namespace app
