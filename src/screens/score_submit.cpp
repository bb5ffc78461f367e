/*
 * Turns a finished game's score into two HTTP GET requests and their replies into an outcome.
 * Settings start from the build's values, and a file's lines may replace them after the same
 * checks. The version reply supplies a token, which goes into a padded record that is encoded and
 * put in the submission's address. Exchange runs these steps in a row and blocks, while the step
 * functions can also be called one at a time, with the caller holding the version reply between
 * them.
 */
#include "screens/score_submit.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "persist/encoded_text.h"
#include "platform/core/log.h"
#include "platform/core/system.h"
#include "platform/core/text.h"

#ifndef DRAINFALL_SCORE_SERVER
#define DRAINFALL_SCORE_SERVER ""
#endif
#ifndef DRAINFALL_SCORE_KEY
#define DRAINFALL_SCORE_KEY ""
#endif

namespace screens::scores {

namespace {

constexpr const char* kScript = "/cgi/version.pl";

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool UsableKey(std::string_view value) {
  if (value.size() != 1) return false;
  const unsigned char c = static_cast<unsigned char>(value[0]);
  // '|' and '=' would split the record's fields; the rest must be printable.
  return c > 32 && c < 127 && c != '|' && c != '=';
}

}  // namespace

ServerSettings BuildSettings() {
  ServerSettings s;
  s.server = CleanServerAddress(DRAINFALL_SCORE_SERVER);
  const std::string_view key = DRAINFALL_SCORE_KEY;
  if (UsableKey(key)) s.key = key[0];
  return s;
}

std::string CleanServerAddress(std::string_view address) {
  address = TrimSpaces(address);
  const std::string lower = plat::LowerAscii(address.substr(0, 8));
  std::size_t hostStart;
  if (lower.rfind("http://", 0) == 0) hostStart = 7;
  else if (lower.rfind("https://", 0) == 0) hostStart = 8;
  else return "";
  for (unsigned char c : address) {
    // Anything that could end the request line, start a query or hide the
    // real host behind user information is refused outright.
    if (c <= 32 || c >= 127) return "";
    if (std::string_view("\"<>\\^`{|}?#@").find(char(c)) != std::string_view::npos) return "";
  }
  const std::size_t hostEnd = address.find_first_of(":/", hostStart);
  if ((hostEnd == std::string_view::npos ? address.size() : hostEnd) == hostStart) return "";
  while (address.size() > hostStart && address.back() == '/') address.remove_suffix(1);
  return std::string(address);
}

ServerSettings ParseSettings(std::string_view text, ServerSettings base, std::vector<std::string>* problems) {
  // Line numbers count from 1 and include blank and comment lines, so they match what an editor
  // shows.
  auto complain = [&](int line, const std::string& what) {
    if (problems) problems->push_back("line " + std::to_string(line) + ": " + what);
  };
  int lineNo = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still read; the empty rest then ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNo;
    line = TrimSpaces(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      complain(lineNo, "not a name=value line");
      continue;
    }
    const std::string_view name = TrimSpaces(line.substr(0, eq));
    const std::string_view value = TrimSpaces(line.substr(eq + 1));
    // A value that fails its check leaves base's value standing. When a name comes twice, the last
    // usable line wins.
    if (name == "server") {
      const std::string address = CleanServerAddress(value);
      if (address.empty()) complain(lineNo, "the server must be an http:// or https:// address");
      else base.server = address;
    } else if (name == "key") {
      if (!UsableKey(value)) complain(lineNo, "the key must be one printable character other than '|' and '='");
      else base.key = value[0];
    } else {
      complain(lineNo, "unknown setting \"" + std::string(name) + "\"");
    }
  }
  return base;
}

ServerSettings LoadSettings(const std::filesystem::path& file, ServerSettings base,
                            std::vector<std::string>* problems) {
  // The error_code overloads keep a file system failure from throwing; it ends in base being
  // returned.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return base;
  // A settings file is a few lines; anything much larger is not one.
  if (std::filesystem::file_size(file, ec) > 64 * 1024 || ec) {
    if (problems) problems->push_back("the file is too large to be a settings file");
    return base;
  }
  // Binary mode may leave a '\r' at the end of each line; ParseSettings trims it off.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (problems) problems->push_back("the file could not be read");
    return base;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSettings(text.str(), std::move(base), problems);
}

// "OK|a|b|c|tok|rest" gives "OK", "a", "b", "c" and then "tok", the token. "OK|a|b" runs out of
// bars at the third cut, and the field stays empty from there on.
std::string TokenFromVersionReply(std::string_view reply) {
  // Five cuts at the first '|'. A cut without a '|' yields an empty field and
  // keeps the rest, so the token is empty unless there are five '|'.
  std::string_view field;
  for (int cut = 0; cut < 5; ++cut) {
    const std::size_t bar = reply.find('|');
    if (bar == std::string_view::npos) {
      field = {};
      continue;
    }
    field = reply.substr(0, bar);
    reply.remove_prefix(bar + 1);
  }
  return std::string(field);
}

std::string CleanFieldValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value)
    if (c != '|' && c != '=') out += c;
  return out;
}

// The free text fields lose their '|' and '=' here, but the key goes in as it is: UsableKey has to
// keep those two out when the settings are read.
std::string BuildRecord(const ScoreEntry& entry, char key, std::string_view token) {
  std::string record = "type=" + std::to_string(entry.difficulty);
  record += "|name=" + CleanFieldValue(entry.name);
  record += "|score=" + std::to_string(entry.score);
  record += "|key=";
  record += key;
  record += "|p=" + CleanFieldValue(token);
  record += "|add=" + CleanFieldValue(entry.country);
  // The z field must stay last, since the padding becomes its value.
  // "type=1|name=Al|score=50|key=K|p=T|add=|z=" has 41 characters and gets four zeros to reach 45;
  // a length that already divides by five gets none.
  record += "|z=";
  while (record.size() % 5 != 0) record += '0';
  return record;
}

std::string VersionQueryUrl(const std::string& server) { return server + kScript + "?version&prg=Drainfall"; }

std::string SubmitUrl(const std::string& server, std::string_view code) {
  return server + kScript + "?hs&prg=Drainfall&inf=" + std::string(code);
}

std::string HighScorePageUrl(const std::string& server, int difficulty) {
  // The clamp keeps the page on an existing type: 5 asks for 2 and -1 for 0.
  return server + kScript + "?prg=Drainfall&show&type=" + std::to_string(std::clamp(difficulty, 0, 2));
}

plat::HttpOptions SubmitHttpOptions() {
  plat::HttpOptions o;
  // Each of the two requests gets these limits for itself, so a whole exchange can take about 8
  // seconds, not 4.
  o.connectTimeoutMs = 3000;
  o.totalTimeoutMs = 4000;
  return o;
}

SubmitOutcome Submit(const ServerSettings& settings, const ScoreEntry& entry, const plat::HttpOptions& http) {
  const SubmitOutcome outcome = Exchange(settings, entry, http);
  if (outcome == SubmitOutcome::Refused) ShowRefusedMessage();
  return outcome;
}

void ShowRefusedMessage() {
  plat::ShowMessage("Drainfall", "Can't connect to server!", plat::MessageKind::Information);
}

std::optional<SubmitOutcome> AfterVersionReply(const plat::HttpResult& version) {
  if (!version.ok) {
    plat::Log(plat::LogLevel::Warning, "score not sent: " + version.error);
    return SubmitOutcome::NetworkError;
  }
  // An empty or one-character body compares as different without throwing, so it counts as
  // Refused. The match is case-sensitive.
  if (version.body.compare(0, 2, "OK") != 0) return SubmitOutcome::Refused;
  return std::nullopt;
}

std::string SubmitUrlFor(const ServerSettings& settings, const ScoreEntry& entry, const plat::HttpResult& version) {
  // A reply without a token does not stop the submission: the record then carries an empty p
  // field.
  const std::string record = BuildRecord(entry, settings.key, TokenFromVersionReply(version.body));
  return SubmitUrl(settings.server, persist::EncodeText(record));
}

SubmitOutcome AfterSubmitReply(const plat::HttpResult& sent) {
  if (!sent.ok) {
    plat::Log(plat::LogLevel::Warning, "score not sent: " + sent.error);
    return SubmitOutcome::NetworkError;
  }
  return SubmitOutcome::Sent;
}

bool CheckServer(const ServerSettings& settings) {
  if (!settings.server.empty()) return true;
  plat::Log(plat::LogLevel::Warning, "score not sent: no usable score server address");
  return false;
}

// The version query has to come first because the submission's address is built from its reply. A
// failed check or an unwelcome reply returns before any score leaves the game.
SubmitOutcome Exchange(const ServerSettings& settings, const ScoreEntry& entry, const plat::HttpOptions& http) {
  if (!CheckServer(settings)) return SubmitOutcome::NetworkError;
  const plat::HttpResult version = plat::HttpGet(VersionQueryUrl(settings.server), http);
  if (const auto ended = AfterVersionReply(version)) return *ended;
  return AfterSubmitReply(plat::HttpGet(SubmitUrlFor(settings, entry, version), http));
}

}  // namespace screens::scores
