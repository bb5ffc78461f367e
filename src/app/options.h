#pragma once
// Command-line options. Players start the game without any; the rest serve
// headless runs and tests.
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string gameDir;     // --dir: the game folder (default: the program's own folder)
  bool headless = false;   // --headless: no window, no sound device, fixed frame clock
  bool software = false;   // --software: software renderer in a real window
  int frames = -1;         // --frames N: stop after N frames (-1: run until closed)
  int frameMs = 16;        // --frame-ms N: the fixed clock's step in headless runs
  std::string screenshot;  // --screenshot FILE: write the last frame as PNG
  std::string script;      // --script FILE: scripted keys and mouse (see events.h)
  bool logStates = false;  // --log-states: print each screen state as it is entered
  bool logSounds = false;  // --log-sounds: print each sound effect as it is played
  int seed = -1;           // --seed N: a fixed seed for the random generator
  std::string replay;      // --replay FILE: play a recorded game instead of the player
  bool verify = false;     // --verify: replay headless, check every state hash, print the outcome
  bool help = false;
  bool version = false;  // --version: print "drainfall <version>" and quit
};

// Parses argv; false with a message on an unknown or incomplete option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string* error);
std::string UsageText();
std::string VersionText();

}  // namespace app
