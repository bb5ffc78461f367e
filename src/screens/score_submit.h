#pragma once
// Sending a finished game's score to the score server: a version query that
// hands out a one-use token, then the score record in the encoded text form.
// The pure parts (token, record, addresses, settings) are separate so they
// can be checked without a network.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/http.h"

namespace screens::scores {

// Where scores go and the key value the server expects. Both come from the
// build and may be overridden by "score_server.ini" in the game folder.
struct ServerSettings {
  std::string server;  // "http://host[:port]", no trailing slash
  char key = '\0';     // the one-character value of the record's key field
};

// The build's values (DRAINFALL_SCORE_SERVER, DRAINFALL_SCORE_KEY).
ServerSettings BuildSettings();

// "server=<http(s) address>" and "key=<one character>" lines override base;
// '#' and ';' start comments, and any line that is not one of those two
// with a usable value is skipped (and described in problems, when given).
ServerSettings ParseSettings(std::string_view text, ServerSettings base, std::vector<std::string>* problems = nullptr);
// The same for a file; a missing or unreadable file leaves base as it is.
ServerSettings LoadSettings(const std::filesystem::path& file, ServerSettings base,
                            std::vector<std::string>* problems = nullptr);

// An http:// or https:// address with a host and nothing that could end or
// bend a request line (spaces, control characters, quotes). Trailing '/'
// removed; "" when the address is not usable.
std::string CleanServerAddress(std::string_view address);

// The token of a version reply: the fifth '|'-separated field, or "" when the
// reply has fewer than five '|'.
std::string TokenFromVersionReply(std::string_view reply);

// A value with every '|' and '=' taken out, so a name cannot add or bend
// fields of the record.
std::string CleanFieldValue(std::string_view value);

struct ScoreEntry {
  int difficulty = 0;  // 0 easy, 1 medium, 2 hard
  std::string name;
  long long score = 0;
  std::string country;
};

// type=..|name=..|score=..|key=..|p=..|add=..|z= padded with '0' to a
// multiple of five characters (so the code has 8 characters per 5).
std::string BuildRecord(const ScoreEntry& entry, char key, std::string_view token);

std::string VersionQueryUrl(const std::string& server);
std::string SubmitUrl(const std::string& server, std::string_view code);
std::string HighScorePageUrl(const std::string& server, int difficulty);

enum class SubmitOutcome {
  Sent,          // both requests answered (the second reply is not looked at)
  Refused,       // the version reply did not begin with "OK": the player was told
  NetworkError,  // no reply, an error status or a time-out: nothing shown
};

// Short time-outs: the game waits for these on its main thread.
plat::HttpOptions SubmitHttpOptions();

// The whole exchange. Only a version reply that arrives and does not begin
// with "OK" shows a message ("Can't connect to server!").
SubmitOutcome Submit(const ServerSettings& settings, const ScoreEntry& entry,
                     const plat::HttpOptions& http = SubmitHttpOptions());
// The same without the message: safe off the main thread.
SubmitOutcome Exchange(const ServerSettings& settings, const ScoreEntry& entry,
                       const plat::HttpOptions& http = SubmitHttpOptions());
// The steps of the exchange, for a sender that runs them between frames.
// False (and logged) when there is no server to send to.
bool CheckServer(const ServerSettings& settings);
// What a version reply ends in; nothing when the score may go on to be sent.
std::optional<SubmitOutcome> AfterVersionReply(const plat::HttpResult& version);
// The submission's address, with the token of that version reply.
std::string SubmitUrlFor(const ServerSettings& settings, const ScoreEntry& entry, const plat::HttpResult& version);
SubmitOutcome AfterSubmitReply(const plat::HttpResult& sent);
// The message a Refused outcome shows (main thread).
void ShowRefusedMessage();

}  // namespace screens::scores
