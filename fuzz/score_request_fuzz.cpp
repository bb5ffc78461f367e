// The score server's request handling. Odd first byte: the input is a query
// string. Even: it is a score record whose "@T" stands for a fresh token, sent
// encoded as the game sends it.
#include <cstdint>
#include <memory>

#include "fuzz_kit.h"
#include "persist/encoded_text.h"
#include "scoreserver/score_service.h"

using namespace scoreserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<ScoreStore> store;
  static std::unique_ptr<ScoreService> service;
  static int runs = 0;
  if (!store || ++runs % 5000 == 0) {  // a fresh table now and then keeps memory flat
    service.reset();
    std::string error;
    TokenRules rules;
    rules.perAddressPerMinute = 0;  // the fuzzer asks far faster than any player
    store = ScoreStore::Open(":memory:", &error, rules);
    if (!store) fuzzkit::Fail("store: " + error);
    service = std::make_unique<ScoreService>(*store, 'w');
  }
  if (size == 0) return 0;
  std::string text = fuzzkit::Text(data + 1, size - 1);
  Params params;
  if (data[0] & 1) {
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = text.find('&', start);
      if (end == std::string::npos) end = text.size();
      const std::string pair = text.substr(start, end - start);
      const std::size_t eq = pair.find('=');
      params.emplace(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
      start = end + 1;
    }
  } else {
    for (std::size_t at; (at = text.find("@T")) != std::string::npos;) {
      const std::string token = NewToken();
      if (store->IssueToken(token, "local") != TokenIssue::Issued) fuzzkit::Fail("token not issued");
      text.replace(at, 2, token);
    }
    params = {{"hs", ""}, {"prg", "Drainfall"}, {"inf", persist::EncodeText(text)}};
    std::string why;
    (void)ParseRecord(text, 'w', &why);
  }
  const Reply reply = service->Handle(params);
  if (reply.status < 100 || reply.status > 599) fuzzkit::Fail("status " + std::to_string(reply.status));
  return 0;
}
