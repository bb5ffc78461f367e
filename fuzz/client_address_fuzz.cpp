// The score server's new readers of request bytes: the X-Forwarded-For rule
// (which address a trusted proxy names), the --trusted-proxy ranges, and the
// log's view of a request target. The input is split at the first two
// newlines: a CIDR range, the peer address, then the header values (one per
// further line).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_kit.h"
#include "scoreserver/client_address.h"
#include "scoreserver/server_log.h"

using namespace scoreserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzzkit::Text(data, size);
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  while (lines.size() < 3) lines.emplace_back();

  std::vector<Cidr> trusted;
  if (const auto range = ParseCidr(lines[0])) {
    if (range->bits < 0 || range->bits > (range->base.v6 ? 128 : 32)) fuzzkit::Fail("prefix out of range");
    // The base is inside its own range, and its text form reads back the same.
    if (!Contains(*range, range->base)) fuzzkit::Fail("a range without its base");
    const auto again = ParseIp(ToText(range->base));
    if (!again || !Contains(*range, *again)) fuzzkit::Fail("the text form does not read back");
    trusted.push_back(*range);
  }
  trusted.push_back(*ParseCidr("127.0.0.0/8"));
  const std::vector<std::string> forwarded(lines.begin() + 2, lines.end());
  for (const std::string& peer : {lines[1], std::string("127.0.0.1")}) {
    const auto client = ClientAddress(peer, forwarded, trusted);
    if (!client) continue;
    // Whatever names the client is an address (or the peer, untouched,
    // when the peer itself is none).
    const auto parsed = ParseIp(*client);
    if (!parsed && *client != peer) fuzzkit::Fail("client is not an address: " + *client);
    if (parsed && ToText(*parsed) != *client) fuzzkit::Fail("client not in its usual form: " + *client);
  }
  // The log's view: no record code, nothing unprintable, bounded.
  const std::string logged = LogSafe(TargetForLog(text));
  if (logged.size() > 210) fuzzkit::Fail("log line too long");
  for (unsigned char c : logged)
    if (c < 32 || c >= 127) fuzzkit::Fail("unprintable byte in the log");
  return 0;
}
