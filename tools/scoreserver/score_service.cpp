/*
 * Answers the score server's web requests by turning them into calls on a score store and the
 * results into replies. Handle sorts a request with Classify and passes it to Version, Submit or
 * Show. A client first gets a token from Version, then sends Submit an encoded record naming that
 * token; ParseRecord checks the decoded text without touching the store. Submit then makes one
 * store call: Redeem for a good record, Spend for one whose only fault is its key.
 */
#include "scoreserver/score_service.h"

#include <array>
#include <vector>

#include "persist/encoded_text.h"

namespace scoreserver {

namespace {

// Indexed by score type, so the index must be checked to be 0 to 2 first.
constexpr const char* kDifficultyNames[] = {"Easy", "Medium", "Hard"};

// Accepts ASCII 32 to 126 only, which keeps out NUL bytes that would cut the text short where the
// PostgreSQL store passes it on as a C string. Empty text passes, so callers that need some text
// test for that themselves.
bool Printable(std::string_view text) {
  for (unsigned char c : text)
    if (c < 32 || c > 126) return false;
  return true;
}

// Signs and spaces are refused too, so a score that passes is never negative; empty text is
// refused because std::stoll would throw on it.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

Reply Refuse(int status, const std::string& why) {
  Reply r;
  r.status = status;
  r.body = "ERR " + why + "\n";
  return r;
}

// The one value of a parameter; nullopt when missing or given twice.
std::optional<std::string> One(const Params& params, const std::string& name) {
  // A repeated parameter counts as missing, so no answer depends on which copy would be found
  // first.
  if (params.count(name) != 1) return std::nullopt;
  return params.find(name)->second;
}

}  // namespace

// With key 'K', "type=1|name=Bo|score=1200|key=K|p=abc|add=NZ|z=00" gives type 1, score 1200,
// token abc and country NZ. A caller that passes wrongKey gets the record back even when the key
// is wrong and must test the flag before using it; without wrongKey, a wrong key is a plain
// failure.
std::optional<ParsedRecord> ParseRecord(std::string_view record, char key, std::string* why, bool* wrongKey) {
  if (wrongKey) *wrongKey = false;
  bool keyWrong = false;
  auto fail = [&](const std::string& reason) -> std::optional<ParsedRecord> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // The order is fixed: field n must carry name n, and the structured binding below unpacks the
  // values in this same order.
  static constexpr std::array<std::string_view, 7> kFields = {"type", "name", "score", "key", "p", "add", "z"};
  std::array<std::string_view, 7> values;
  std::size_t n = 0;
  while (true) {
    const std::size_t bar = record.find('|');
    const std::string_view field = record.substr(0, bar);
    // Must come before kFields[n] is read, or an eighth field would index past the end. A bar
    // after the last field also ends here, as it opens an empty eighth field.
    if (n == kFields.size()) return fail("too many fields");
    const std::size_t eq = field.find('=');
    if (eq == std::string_view::npos || field.substr(0, eq) != kFields[n])
      return fail("expected the field \"" + std::string(kFields[n]) + "\"");
    // Only the first equals sign splits, so a value may hold more of them, but never a bar.
    values[n++] = field.substr(eq + 1);
    if (bar == std::string_view::npos) break;
    record.remove_prefix(bar + 1);
  }
  if (n != kFields.size()) return fail("missing fields");

  ParsedRecord out;
  const auto [type, name, score, keyValue, token, country, padding] = values;
  if (type.size() != 1 || type[0] < '0' || type[0] > '2') return fail("bad type");
  out.row.type = type[0] - '0';
  if (name.empty() || name.size() > kMaxNameLength || !Printable(name)) return fail("bad name");
  out.row.name = name;
  // Ten digits at most: every score the game can reach, and far from overflow.
  if (!AllDigits(score) || score.size() > 10) return fail("bad score");
  // Cannot throw: one to ten digits reach at most 9999999999, which fits a 64-bit integer but not
  // a 32-bit one.
  out.row.score = std::stoll(std::string(score));
  // The key is judged last: a record whose only fault is its key still
  // names the token it spends.
  keyWrong = keyValue.size() != 1 || keyValue[0] != key;
  if (token.empty() || token.size() > kMaxTokenLength || !Printable(token)) return fail("bad token");
  out.token = token;
  if (country.size() > kMaxCountryLength || !Printable(country)) return fail("bad country");
  out.row.country = country;
  if (padding.size() > 4 || padding.find_first_not_of('0') != std::string_view::npos) return fail("bad padding");
  if (keyWrong) {
    if (!wrongKey) return fail("wrong key");
    *wrongKey = true;
    if (why) *why = "wrong key";
  }
  return out;
}

// Works in a single pass over the input, so the ampersands it writes are not escaped again: "a<b"
// becomes "a&lt;b".
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The order settles requests that carry several of these: version wins over hs, and hs over show.
// Only presence counts, so a bare "show" without a value is enough.
RequestKind Classify(const Params& params) {
  if (One(params, "prg") != "Drainfall") return RequestKind::Unknown;
  if (params.count("version")) return RequestKind::Version;
  if (params.count("hs")) return RequestKind::Submit;
  if (params.count("show")) return RequestKind::Table;
  return RequestKind::Unknown;
}

const char* KindName(RequestKind kind) {
  switch (kind) {
    case RequestKind::Version:
      return "version";
    case RequestKind::Submit:
      return "submit";
    case RequestKind::Table:
      return "table";
    default:
      return "unknown";
  }
}

Reply ScoreService::Handle(const Params& params, const std::string& address) {
  // Classify makes the same test but answers Unknown for both cases; testing here first gives a
  // foreign program its own message.
  if (One(params, "prg") != "Drainfall") return Refuse(400, "unknown program");
  switch (Classify(params)) {
    case RequestKind::Version:
      return Version(address);
    case RequestKind::Submit:
      return Submit(params, address);
    case RequestKind::Table:
      return Show(params);
    default:
      return Refuse(400, "unknown request");
  }
}

Reply ScoreService::Version(const std::string& address) {
  // A clash of two random tokens is all but impossible; a few tries cover it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string token = NewToken();
    switch (store_.IssueToken(token, address)) {
      case TokenIssue::Issued: {
        ++stats_.tokensIssued;
        // The fifth field is the token; the game reads nothing else.
        Reply r;
        r.body = "OK|Drainfall|1|scores|" + token + "|";
        return r;
      }
      case TokenIssue::AddressBusy:
        ++stats_.tokensRateLimited;
        return Refuse(429, "too many tokens for this address, try again in a minute");
      case TokenIssue::Failed:
        // A clash of tokens is a failure too, but a database that does not
        // answer would only make the client wait three times as long.
        if (!store_.Stats().up) return Refuse(503, "the score database is unavailable, try again later");
        // Leaves only the switch; the loop goes on with a fresh token.
        break;
    }
  }
  return Refuse(503, "the score database is unavailable, try again later");
}

Reply ScoreService::Health() {
  if (store_.Healthy()) return Reply{200, "text/plain; charset=utf-8", "OK\n"};
  return Refuse(503, "the database does not answer or does not take writes");
}

// Every refusal before the store is called leaves the token unspent, so a client may correct a
// malformed record and send it again with the same token.
Reply ScoreService::Submit(const Params& params, const std::string& address) {
  const auto code = One(params, "inf");
  if (!code || code->empty() || code->size() > kMaxCodeLength || code->size() % 8 != 0) return Refuse(400, "bad code");
  // Every character must be ours: DecodeText would skip strangers silently
  // and shift the bytes that follow.
  if (code->find_first_not_of(persist::CodeAlphabet) != std::string::npos) return Refuse(400, "bad code");
  std::string why;
  bool wrongKey = false;
  // ParseRecord's views into the decoded text end with this statement; the record it returns holds
  // its own copies.
  auto parsed = ParseRecord(persist::DecodeText(*code), key_, &why, &wrongKey);
  if (!parsed) return Refuse(400, why);
  if (wrongKey) {
    // The token is used up and the address charged: one guess of the key
    // costs a token and a share of the address's tokens per minute.
    switch (store_.Spend(parsed->token, address)) {
      // Stored means here that the token was used up, not that a score was saved. Every case has
      // to return, since leaving this switch would go on to Redeem with a wrongly keyed record.
      case Redemption::Stored:
        ++stats_.tokensSpent;
        return Refuse(400, "wrong key");
      case Redemption::UnknownToken:
        return Refuse(403, "unknown or used token");
      case Redemption::Failed:
        return Refuse(503, "the score database is unavailable, try again later");
    }
  }
  switch (store_.Redeem(parsed->token, parsed->row)) {
    case Redemption::Stored:
      ++stats_.tokensRedeemed;
      break;
    // The PostgreSQL store also answers this for a token that has expired or been pushed out by
    // newer ones beyond the capacity.
    case Redemption::UnknownToken:
      return Refuse(403, "unknown or used token");
    case Redemption::Failed:
      return Refuse(503, "could not store the score now, try again later");
  }
  Reply r;
  r.body = "OK\n";
  return r;
}

Reply ScoreService::Show(const Params& params) {
  const auto type = One(params, "type");
  if (!type || type->size() != 1 || (*type)[0] < '0' || (*type)[0] > '2') return Refuse(400, "bad type");
  const int t = (*type)[0] - '0';
  std::vector<ScoreRow> rows;
  // A failed read does not end the request: the page is still built, with its links and an
  // apology, and goes out with status 503.
  const bool read = store_.ReadTop(t, kPageRows, &rows);

  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Drainfall high scores: ";
  html += kDifficultyNames[t];
  html +=
      "</title>\n<style>body{font-family:sans-serif;background:#0b2a45;color:#e8f4ff}"
      "table{border-collapse:collapse}td,th{padding:4px 12px;text-align:left}"
      "tr:nth-child(even){background:#123a5e}a{color:#8fd3ff}</style>\n</head>\n<body>\n<h1>Drainfall high scores: ";
  html += kDifficultyNames[t];
  html += "</h1>\n<p>";
  for (int d = 0; d < 3; ++d) {
    if (d) html += " | ";
    if (d == t) html += kDifficultyNames[d];
    else
      html += "<a href=\"?prg=Drainfall&amp;show&amp;type=" + std::to_string(d) + "\">" + kDifficultyNames[d] + "</a>";
  }
  html += "</p>\n";
  if (!read) {
    html += "<p>The table is unavailable just now. Please try again in a minute.</p>\n";
  } else if (rows.empty()) {
    html += "<p>No scores yet.</p>\n";
  } else {
    html += "<table>\n<tr><th>Rank</th><th>Name</th><th>Score</th><th>Country</th></tr>\n";
    int rank = 0;
    for (const ScoreRow& row : rows) {
      // Rank is just the row's position, so equal scores get different ranks in the order the
      // store returned them. Name and country come from clients, and Printable lets angle brackets
      // and quotes through, so both must be escaped here.
      html += "<tr><td>" + std::to_string(++rank) + "</td><td class=\"name\">" + HtmlEscape(row.name) +
              "</td><td class=\"score\">" + std::to_string(row.score) + "</td><td class=\"country\">" +
              HtmlEscape(row.country) + "</td></tr>\n";
    }
    html += "</table>\n";
  }
  html += "</body>\n</html>\n";
  Reply r;
  r.status = read ? 200 : 503;
  r.contentType = "text/html; charset=utf-8";
  r.body = std::move(html);
  return r;
}

}  // namespace scoreserver
