// score_server.ini: whatever it holds, the game ends with no server (the
// online scores are off) or an http(s) address, and a key that cannot bend
// the score record.
#include <cctype>
#include <cstdint>

#include "fuzz_kit.h"
#include "screens/score_submit.h"

using namespace screens::scores;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> problems;
  const ServerSettings s = ParseSettings(fuzzkit::Text(data, size), BuildSettings(), &problems);
  std::string scheme = s.server.substr(0, 8);  // the scheme is taken in any case
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (!s.server.empty() && scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0)
    fuzzkit::Fail("server " + s.server);
  if (s.server.find_first_of(" \r\n\t") != std::string::npos) fuzzkit::Fail("white space in the server address");
  if (s.key == '|' || s.key == '=' || s.key == '\0') fuzzkit::Fail("a key that bends the record");
  (void)CleanServerAddress(fuzzkit::Text(data, size));
  return 0;
}
