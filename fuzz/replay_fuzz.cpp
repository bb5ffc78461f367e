// Replay files: any bytes, as a whole file and as the inflated body of one,
// are read or refused; whatever is read writes back to a file that reads the
// same.
#include <zlib.h>

#include <cstdint>
#include <string>

#include "fuzz_kit.h"
#include "persist/replay_file.h"

namespace {

// The input as the body of an otherwise well-formed file, so the fuzzer reaches
// the fields instead of stopping at the deflate checksum.
std::string WrapBody(const std::string& body) {
  uLongf size = compressBound(uLong(body.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                uLong(body.size()), 1) != Z_OK)
    return {};
  packed.resize(size);
  std::string file = "DFRP";
  file.push_back(char(persist::kReplayFormat));
  for (std::uint32_t v : {std::uint32_t(body.size()), std::uint32_t(size)})
    for (int i = 0; i < 4; ++i) file.push_back(char((v >> (8 * i)) & 0xff));
  return file + packed;
}

void Check(const std::string& file) {
  persist::Replay replay;
  std::string error;
  if (!persist::ReadReplay(file, &replay, &error)) {
    if (error.empty()) fuzzkit::Fail("a refusal without a reason");
    return;
  }
  const std::string once = persist::WriteReplay(replay);
  persist::Replay again;
  if (!persist::ReadReplay(once, &again, &error)) fuzzkit::Fail("a replay read does not read back: " + error);
  if (persist::WriteReplay(again) != once) fuzzkit::Fail("a replay read back writes differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzzkit::Text(data, size);
  Check(input);
  Check(WrapBody(input));
  return 0;
}
