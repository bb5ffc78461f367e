// Config.cfg and the encoded text form: any file loads into settings that
// save whole and load back the same; encoding any text and decoding it gives
// it back.
#include <algorithm>
#include <cstdint>

#include "fuzz_kit.h"
#include "persist/config_file.h"
#include "persist/encoded_text.h"

namespace {

std::string FileOf(const persist::SavedSettings& s) {
  std::string text;
  for (const auto& line : persist::ConfigLines(s)) text += persist::EncodeLine(line) + "\r\n";
  return text;
}

}  // namespace

// A three-profile file with one line replaced by the input: every profile
// with no damaged line must survive, in order, with its level.
void OneDamagedLine(const std::string& input) {
  if (input.size() < 1) return;
  persist::SavedSettings three;
  three.PlayerCount = 3;
  three.CurrentPlayer = 2;
  three.Players = {{"Ann", 7, 0}, {"Bob", 1, 0}, {"Cid", 12, 0}};
  std::vector<std::string> lines;
  for (const auto& l : persist::ConfigLines(three)) lines.push_back(persist::EncodeLine(l));
  const std::size_t at = static_cast<unsigned char>(input[0]) % lines.size();
  std::string line = input.substr(1);
  line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
  lines[at] = line;
  std::string file;
  for (const auto& l : lines) file += l + "\r\n";
  persist::SavedSettings s;
  persist::LoadConfigText(file, s);
  std::size_t next = 0;
  for (std::size_t p = 0; p < 3; ++p) {
    const std::size_t first = 71 + 3 * p;
    if (at >= first && at < first + 3) continue;
    bool found = false;
    for (; next < s.Players.size() && !found; ++next)
      found = s.Players[next].Name == three.Players[p].Name && s.Players[next].Level == three.Players[p].Level;
    if (!found) fuzzkit::Fail("a profile with no damaged line was lost");
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzzkit::Text(data, size);
  OneDamagedLine(input);

  // The raw and the line layer.
  const std::string code = persist::EncodeText(input);
  const std::string back = persist::DecodeText(code);
  if (back.size() < input.size() || back.compare(back.size() - input.size(), input.size(), input) != 0)
    fuzzkit::Fail("DecodeText(EncodeText(x)) does not end with x");
  std::string trimmed = input;
  while (!trimmed.empty() && trimmed.back() == '%') trimmed.pop_back();
  if (persist::DecodeLine(persist::EncodeLine(input)) != trimmed) fuzzkit::Fail("a line does not round-trip");
  (void)persist::DecodeLine(input);

  // The input as a file of code lines, and as plain text encoded line by line.
  std::string encoded;
  for (std::size_t start = 0; start < input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    encoded += persist::EncodeLine(input.substr(start, end - start)) + "\r\n";
    start = end + 1;
  }
  for (const std::string& file : {input, encoded}) {
    persist::SavedSettings s;
    persist::LoadConfigText(file, s);
    persist::SavedSettings again;
    const persist::LoadReport report = persist::LoadConfigText(FileOf(s), again);
    if (!report.complete) fuzzkit::Fail("a loaded file does not save whole: " + report.problem);
    if (persist::ConfigLines(again) != persist::ConfigLines(s))
      fuzzkit::Fail("a loaded file does not load back the same");
    if (s.BoundKeyCount < persist::kActionKeys || s.MusicVolume < 0 || s.MusicVolume > persist::kMaxVolume ||
        s.EffectsVolume < 0 || s.EffectsVolume > persist::kMaxVolume)
      fuzzkit::Fail("a value out of its range was kept");
  }
  return 0;
}
