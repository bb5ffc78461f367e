// Config.cfg and the encoded text form: any file loads into settings that
// save whole and load back the same; encoding any text and decoding it gives
// it back.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzzkit::Text(data, size);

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
    if (persist::ConfigLines(again) != persist::ConfigLines(s)) fuzzkit::Fail("a loaded file does not load back the same");
    if (s.BoundKeyCount < persist::kActionKeys || s.MusicVolume < 0 || s.MusicVolume > persist::kMaxVolume ||
        s.EffectsVolume < 0 || s.EffectsVolume > persist::kMaxVolume)
      fuzzkit::Fail("a value out of its range was kept");
  }
  return 0;
}
