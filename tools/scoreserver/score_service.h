#pragma once
// What the score server answers, apart from the HTTP plumbing: the version
// query with a fresh token, score records in the encoded text form, and
// the high-score page of one difficulty.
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
std::optional<ParsedRecord> ParseRecord(std::string_view record, char key, std::string* why);

// "&" "<" ">" '"' "'" as entities.
std::string HtmlEscape(std::string_view text);

struct Reply {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
};

using Params = std::multimap<std::string, std::string>;

class ScoreService {
 public:
  ScoreService(ScoreStore& store, char key) : store_(store), key_(key) {}

  // The script's one address; params are the decoded query (a bare word such
  // as "version" has an empty value); address is the client's, for the cap
  // on tokens per minute.
  Reply Handle(const Params& params, const std::string& address = "local");
  // For load balancers: 200 while the database answers, 503 otherwise.
  Reply Health();

 private:
  Reply Version(const std::string& address);
  Reply Submit(const Params& params);
  Reply Show(const Params& params);

  ScoreStore& store_;
  char key_;
};

}  // namespace scoreserver
