/*
 * Writes a window's position and size as four name=value lines and reads such text back. Reading
 * is driven by a table that ties each name to its lowest allowed value and its member, and it
 * fills a local copy, which reaches the caller only once all four names have been seen.
 */
#include "persist/window_place.h"

#include <charconv>
#include <sstream>

namespace persist {

namespace {
// Far beyond any desktop, but never near the end of an int when added up.
constexpr int kLimit = 100000;
}  // namespace

std::string WindowPlaceText(const WindowPlace& p) {
  return "x=" + std::to_string(p.x) + "\ny=" + std::to_string(p.y) + "\nwidth=" + std::to_string(p.width) +
         "\nheight=" + std::to_string(p.height) + "\n";
}

bool ParseWindowPlace(const std::string& text, WindowPlace& place, std::string* problem) {
  auto fail = [&](const std::string& why) {
    if (problem) *problem = why;
    return false;
  };
  struct Field {
    const char* name;
    int min;
    int WindowPlace::*value;
    bool seen = false;
  };
  Field fields[] = {{"x", -kLimit, &WindowPlace::x},
                    {"y", -kLimit, &WindowPlace::y},
                    {"width", 1, &WindowPlace::width},
                    {"height", 1, &WindowPlace::height}};
  WindowPlace read;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Text with Windows line ends keeps a '\r' here, which would fail the number check below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) return fail("'" + line + "' is not name=value");
    const std::string name = line.substr(0, eq);
    Field* field = nullptr;
    for (auto& f : fields)
      if (name == f.name) field = &f;
    if (!field) return fail("unknown value '" + name + "'");
    int v = 0;
    const char* first = line.data() + eq + 1;
    const char* last = line.data() + line.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    // The end check refuses trailing text such as "640px", and from_chars takes no leading blank
    // or plus sign. With these limits x=-50 passes, while width=0 and x=100001 fail.
    if (ec != std::errc() || end != last || first == last || v < field->min || v > kLimit)
      return fail(name + " is not a number from " + std::to_string(field->min) + " to " + std::to_string(kLimit));
    // A name given twice is no error: the last line wins.
    read.*(field->value) = v;
    field->seen = true;
  }
  for (const auto& f : fields)
    if (!f.seen) return fail(std::string("no ") + f.name);
  place = read;
  return true;
}

}  // namespace persist
