// The score server's version reply as the game reads it: the token it takes
// never adds a field to the score record, and the record's code decodes back.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "fuzz_kit.h"
#include "persist/encoded_text.h"
#include "screens/score_submit.h"

using namespace screens::scores;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply = fuzzkit::Text(data, size);
  if (reply.compare(0, 2, "OK") != 0) return 0;  // the game shows its message and stops
  const std::string token = TokenFromVersionReply(reply);
  ScoreEntry entry{int(size % 3), "Bob|score=9", 1200, "NL=x"};
  const std::string record = BuildRecord(entry, 'w', token);
  if (std::count(record.begin(), record.end(), '|') != 6) fuzzkit::Fail("a record with extra fields: " + record);
  if (record.size() % 5 != 0) fuzzkit::Fail("record not padded");
  const std::string code = persist::EncodeText(record);
  if (!std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
    fuzzkit::Fail("a code that needs escaping");
  if (persist::DecodeText(code) != record) fuzzkit::Fail("a code that does not decode");
  (void)SubmitUrl("http://127.0.0.1", code);
  return 0;
}
