#pragma once
// What the score server answers, apart from the HTTP plumbing: the version
// query with a fresh token, score records in the encoded text form, and
// the high-score page of one difficulty.
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "scoreserver/score_store.h"

namespace scoreserver {

// Limits of what is accepted; the game's own edit boxes stay well inside.
inline constexpr std::size_t kMaxNameLength = 40;
inline constexpr std::size_t kMaxCountryLength = 40;
inline constexpr std::size_t kMaxTokenLength = 64;
inline constexpr std::size_t kMaxCodeLength = 512;  // 320 record characters
inline constexpr int kPageRows = 100;

struct ParsedRecord {
  ScoreRow row;
  std::string token;
};

// Reads a decoded score record: exactly the fields type, name, score, key,
// p, add and z in that order, z followed by '0' padding only. Anything else
// (a forged or repeated field, a wrong key, an over-long or unprintable
// value) is refused with a reason.
// With wrongKey given, a record whose only fault is its key comes back too,
// with *wrongKey set (the caller then uses its token up).
std::optional<ParsedRecord> ParseRecord(std::string_view record, char key, std::string* why, bool* wrongKey = nullptr);

// "&" "<" ">" '"' "'" as entities.
std::string HtmlEscape(std::string_view text);

struct Reply {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
};

using Params = std::multimap<std::string, std::string>;

// What a request on the script asks for (the first that applies, as Handle
// decides): a token, a score, a table page, or nothing we know.
enum class RequestKind { Version, Submit, Table, Unknown };
RequestKind Classify(const Params& params);
const char* KindName(RequestKind kind);  // "version", "submit", "table", "unknown"

// Counters for /metrics.
struct ServiceStats {
  std::atomic<std::uint64_t> tokensIssued{0};
  std::atomic<std::uint64_t> tokensRedeemed{0};     // a score stored
  std::atomic<std::uint64_t> tokensSpent{0};        // used up by a wrong key
  std::atomic<std::uint64_t> tokensRateLimited{0};  // version queries refused with 429
};

class ScoreService {
 public:
  ScoreService(ScoreStore& store, char key) : store_(store), key_(key) {}

  // The script's one address; params are the decoded query (a bare word such
  // as "version" has an empty value); address is the client's, for the cap
  // on tokens per minute.
  Reply Handle(const Params& params, const std::string& address = "local");
  // For load balancers: 200 while the database answers and takes a
  // write, 503 otherwise.
  Reply Health();

  ScoreStore& Store() { return store_; }
  const ServiceStats& Stats() const { return stats_; }

 private:
  Reply Version(const std::string& address);
  Reply Submit(const Params& params, const std::string& address);
  Reply Show(const Params& params);

  ScoreStore& store_;
  char key_;
  ServiceStats stats_;
};

}  // namespace scoreserver
