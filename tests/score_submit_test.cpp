// Sending a score: the token, the record, the settings and the exchange with
// a server that answers badly or not at all.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "persist/encoded_text.h"
#include "platform/core/system.h"
#include "screens/score_sender.h"
#include "screens/score_submit.h"
#include "support/loopback_http_server.h"
#include "support/run_game.h"

namespace sc = screens::scores;
using testing_support::CannedReply;
using testing_support::LoopbackHttpServer;

namespace {

// Splits a record at '|' into its fields.
std::vector<std::string> Fields(const std::string& record) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = record.find('|', start);
    // On the last field bar is npos, and npos - start is still at least the length that is left,
    // so substr takes the rest. The result has at least one field: an empty record gives one empty
    // field, and "a|" gives "a" and "".
    out.push_back(record.substr(start, bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

// The other members of the reply keep their defaults; the tests that need a silent or slow server
// set those flags on the result afterwards.
CannedReply Answer(int status, std::string body) {
  CannedReply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

}  // namespace

// The token is the text between the fourth and fifth '|', so "OK|1|2|3|4|5|6" yields "4" and
// anything after the fifth bar is ignored. An empty fifth field gives the same "" as a missing
// one, so a caller cannot tell the two apart.
TEST(ScoreToken, IsTheFifthFieldOnlyWhenFiveBarsArrived) {
  const struct {
    const char* reply;
    const char* token;
  } cases[] = {
      {"OK|a|b|c|TOKEN|more", "TOKEN"},  // six fields
      {"OK|a|b|c|TOKEN|", "TOKEN"},
      {"OK|a|b|c|TOKEN", ""},  // five fields: the last cut finds no '|'
      {"OK|a|b|c||x", ""},
      {"OK|1|2|3|4|5|6", "4"},
      {"OK", ""},
      {"", ""},
      {"OK|||||", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sc::TokenFromVersionReply(c.reply), c.token) << c.reply;
}

// Up to and including "|z=" the record has 46 characters, so four zeros bring it to 50. Encoding
// turns each group of five characters into eight, hence 50 / 5 * 8 = 80. Decoding returns the
// padding too, not just the fields.
TEST(ScoreRecord, BobOnEasyIs46CharactersPaddedTo50And80CodeCharacters) {
  const sc::ScoreEntry bob{0, "Bob", 1200, "NL"};
  const std::string record = sc::BuildRecord(bob, 'w', "T");
  EXPECT_EQ(record, "type=0|name=Bob|score=1200|key=w|p=T|add=NL|z=0000");
  EXPECT_EQ(record.size(), 50u);
  const std::string code = persist::EncodeText(record);
  EXPECT_EQ(code.size(), 80u);
  EXPECT_EQ(code.find_first_not_of(persist::CodeAlphabet), std::string::npos);
  EXPECT_EQ(persist::DecodeText(code), record);
}

TEST(ScoreRecord, PaddingIsZerosAfterZToAMultipleOfFive) {
  // With an empty name the record has 41 characters up to "|z=" and needs four zeros. Each longer
  // name needs one fewer, until "ABCD" makes exactly 45 and the padding is empty; "ABCDE" starts
  // again at four. The six names so cover each possible remainder.
  for (std::string name : {"", "A", "AB", "ABC", "ABCD", "ABCDE"}) {
    const std::string record = sc::BuildRecord({2, name, 7, "X"}, 'w', "tok");
    EXPECT_EQ(record.size() % 5, 0u) << record;
    const std::size_t z = record.rfind("|z=");
    // This has to stop the test: npos + 3 would wrap round to 2, and the padding would be read
    // from the start of the record.
    ASSERT_NE(z, std::string::npos);
    const std::string pad = record.substr(z + 3);
    // Fewer than five zeros means that a record already at a multiple of five gets no extra group.
    EXPECT_LT(pad.size(), 5u);
    EXPECT_EQ(pad.find_first_not_of('0'), std::string::npos) << record;
  }
}

// Both '|' and '=' are dropped from the values while the text around them stays, so a name holding
// "|score=..." remains one field. If a bar got through, the count of seven would be wrong and the
// fields after it would shift.
TEST(ScoreRecord, BarsAndEqualsInValuesCannotForgeFields) {
  const sc::ScoreEntry eve{1, "Eve|score=99999999", 10, "NL|key=x|type=2"};
  const std::string record = sc::BuildRecord(eve, 'w', "to|k=en");
  const auto fields = Fields(record);
  ASSERT_EQ(fields.size(), 7u) << record;
  EXPECT_EQ(fields[0], "type=1");
  EXPECT_EQ(fields[1], "name=Evescore99999999");
  EXPECT_EQ(fields[2], "score=10");
  EXPECT_EQ(fields[3], "key=w");
  EXPECT_EQ(fields[4], "p=token");
  EXPECT_EQ(fields[5], "add=NLkeyxtype2");
  // rfind with position 0 can match only at the start, so this is a prefix test; the number of
  // zeros is left open here.
  EXPECT_EQ(fields[6].rfind("z=", 0), 0u);
  EXPECT_EQ(sc::CleanFieldValue("=|a=b|"), "ab");
}

// An empty result means the address was rejected. Accepted ones lose outer blanks and the trailing
// slash but keep their path and the case of the scheme. The slash has to go because the request
// paths begin with "/cgi/", and a '?' or '#' in the address would swallow whatever is appended to
// it.
TEST(ScoreServerAddress, OnlyPlainWebAddressesAreUsed) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://scores.example.org", "http://scores.example.org"},
      {"  HTTPS://127.0.0.1:8080/  ", "HTTPS://127.0.0.1:8080"},
      {"http://host/drainfall/", "http://host/drainfall"},
      {"ftp://host", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"http://", ""},
      {"http://:80", ""},
      {"http://a b", ""},
      {"http://host\r\nX-Evil: 1", ""},
      {"http://user@evil.example", ""},
      {"http://host/?q=1", ""},
      {"http://host/#x", ""},
      {"host.example", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sc::CleanServerAddress(c.in), c.out) << c.in;
}

TEST(ScoreServerSettings, GoodLinesOverrideAndBadLinesAreSkipped) {
  const sc::ServerSettings base{"http://default.example", 'w'};
  std::vector<std::string> problems;
  // A bad line leaves the value set earlier in place: key stays Q after "ab" and "|", and server
  // keeps port 9000 after the file address. The five problems are those three lines, the unknown
  // name colour and the line without '='; comment lines do not count.
  const auto s = sc::ParseSettings(
      "# where scores go\r\n"
      "server = http://127.0.0.1:9000/\r\n"
      "key=Q\n"
      "key=ab\n"              // two characters
      "key=|\n"               // would split the record
      "server=file:///tmp\n"  // not a web address
      "colour=blue\n"
      "just words\n"
      "; done\n",
      base, &problems);
  EXPECT_EQ(s.server, "http://127.0.0.1:9000");
  EXPECT_EQ(s.key, 'Q');
  EXPECT_EQ(problems.size(), 5u);

  EXPECT_EQ(sc::ParseSettings("", base).server, base.server);
  testing_support::TempDir dir;
  EXPECT_EQ(sc::LoadSettings(dir.Path() / "missing.ini", base).server, base.server);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadSettings opens it.
  std::ofstream(dir.Path() / "score_server.ini") << "server=https://scores.example.net\n";
  EXPECT_EQ(sc::LoadSettings(dir.Path() / "score_server.ini", base).server, "https://scores.example.net");
  EXPECT_EQ(sc::LoadSettings(dir.Path() / "score_server.ini", base).key, 'w');
}

TEST(ScoreServerSettings, TheBuildValuesAreUsable) {
  const auto s = sc::BuildSettings();
  // No server unless the build names one (then it is usable as given).
  EXPECT_EQ(s.server, sc::CleanServerAddress(DRAINFALL_BUILD_SCORE_SERVER));
  // The check above would also pass if a non-empty build value were rejected, as both sides would
  // be empty. This one fails in that case.
  EXPECT_EQ(s.server.empty(), std::string(DRAINFALL_BUILD_SCORE_SERVER).empty());
  EXPECT_NE(s.key, '\0');
  EXPECT_EQ(sc::HighScorePageUrl("http://h", 2), "http://h/cgi/version.pl?prg=Drainfall&show&type=2");
}

// The exchange against a canned server; message boxes are recorded.
class ScoreSubmit : public testing::Test {
 protected:
  void SetUp() override {
    plat::SetMessageHandler(
        [this](const std::string&, const std::string& text, plat::MessageKind) { messages_.push_back(text); });
  }
  // The handler holds a pointer to this fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { plat::SetMessageHandler(nullptr); }

  // The key 'w' must match the one passed to BuildRecord in the tests, or the expected send path
  // would differ from the one requested.
  sc::ServerSettings Settings() const { return {"http://127.0.0.1:" + std::to_string(server_.Port()), 'w'}; }
  static plat::HttpOptions Quick() { return {1000, 500, "DrainfallTest"}; }

  const std::string versionPath_ = "/cgi/version.pl?version&prg=Drainfall";
  const sc::ScoreEntry entry_{1, "Ann", 4321, "Peru"};
  LoopbackHttpServer server_;
  std::vector<std::string> messages_;
};

TEST_F(ScoreSubmit, SendsTheEncodedRecordWithTheToken) {
  server_.Serve(versionPath_, Answer(200, "OK|Drainfall|1|scores|abc123|"));
  // The expected path is built with the same BuildRecord and EncodeText, so this test covers the
  // exchange and its order; the record tests above pin the format itself.
  const std::string sendPath =
      "/cgi/version.pl?hs&prg=Drainfall&inf=" + persist::EncodeText(sc::BuildRecord(entry_, 'w', "abc123"));
  server_.Serve(sendPath, Answer(200, "thanks"));
  EXPECT_EQ(sc::Submit(Settings(), entry_, Quick()), sc::SubmitOutcome::Sent);
  EXPECT_EQ(server_.RequestedPaths(), (std::vector<std::string>{versionPath_, sendPath}));
  EXPECT_TRUE(messages_.empty());
}

// The refusal comes with status 200, so it is the body that decides between Refused and
// NetworkError.
TEST_F(ScoreSubmit, AVersionReplyWithoutOkShowsTheMessageAndSendsNothing) {
  server_.Serve(versionPath_, Answer(200, "ERROR|maintenance"));
  EXPECT_EQ(sc::Submit(Settings(), entry_, Quick()), sc::SubmitOutcome::Refused);
  EXPECT_EQ(messages_, std::vector<std::string>{"Can't connect to server!"});
  EXPECT_EQ(server_.RequestedPaths(), std::vector<std::string>{versionPath_});
}

TEST_F(ScoreSubmit, NetworkTroubleEndsSilently) {
  CannedReply silent;
  silent.silent = true;
  const struct {
    const char* what;
    std::optional<CannedReply> reply;  // nullopt: nobody listens
  } cases[] = {
      {"error status", Answer(500, "OK|but|an|error|tok|")},
      {"no answer", silent},
      {"dead server", std::nullopt},
  };
  for (const auto& c : cases) {
    sc::ServerSettings s = Settings();
    if (c.reply) server_.Serve(versionPath_, *c.reply);
    else s.server = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort());
    EXPECT_EQ(sc::Submit(s, entry_, Quick()), sc::SubmitOutcome::NetworkError) << c.what;
  }
  EXPECT_TRUE(messages_.empty());
  // A record sent in spite of the trouble would show up here as a second, different path. The 500
  // reply carries a complete token, so only its status holds the send back.
  for (const auto& path : server_.RequestedPaths()) EXPECT_EQ(path, versionPath_);
  // An unusable address never reaches the network either.
  EXPECT_EQ(sc::Submit({"", 'w'}, entry_, Quick()), sc::SubmitOutcome::NetworkError);
  EXPECT_TRUE(messages_.empty());
}

// The worker ends as the blocking send did, however slowly the server
// answers, while the caller goes on at once; it never shows the message
// itself (the main thread does).
TEST_F(ScoreSubmit, TheWorkerEndsAsTheBlockingSendDidWhileTheCallerGoesOn) {
  const std::string reply = "OK|Drainfall|1|scores|tok|";
  // The three slow replies have a good body, so their NetworkError can come only from the way it
  // is delivered.
  CannedReply silent = Answer(200, reply);
  silent.silent = true;
  CannedReply headOnly = Answer(200, reply);
  headOnly.hangAfterHead = true;
  CannedReply crawling = Answer(200, reply);
  // About 100 bytes at 60 ms take some 6 seconds, against a limit of 3000 ms. No single pause
  // comes near that limit, so the case passes only if the time is counted over the whole answer
  // and not afresh for each byte.
  crawling.byteDelayMs = 60;  // ~100 bytes: longer than the time-out
  const struct {
    const char* what;
    CannedReply version;
    sc::SubmitOutcome outcome;
    // Marks the cases where the send is sure to be still running just after Start. A quick one may
    // or may not have ended by then, so its state is not checked at that point.
    bool slow;
  } cases[] = {
      {"answers", Answer(200, reply), sc::SubmitOutcome::Sent, false},
      {"refuses", Answer(200, "ERROR|maintenance"), sc::SubmitOutcome::Refused, false},
      {"never answers", silent, sc::SubmitOutcome::NetworkError, true},
      {"hangs after the headers", headOnly, sc::SubmitOutcome::NetworkError, true},
      {"answers byte by byte", crawling, sc::SubmitOutcome::NetworkError, true},
  };
  const plat::HttpOptions http{1000, 3000, "DrainfallTest"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own server, so replies do not carry over. The sender is declared later and
    // is therefore destroyed first, while the server still exists.
    LoopbackHttpServer server;
    server.Serve(versionPath_, c.version);
    server.Serve("/cgi/version.pl?hs&prg=Drainfall&inf=" + persist::EncodeText(sc::BuildRecord(entry_, 'w', "tok")),
                 Answer(200, "thanks"));
    const sc::ServerSettings settings{"http://127.0.0.1:" + std::to_string(server.Port()), 'w'};
    sc::ScoreSender sender;
    ASSERT_TRUE(sender.Start(settings, entry_, http));
    // This must also fail when a quick send has already ended, because its outcome has not yet
    // been taken with Poll.
    EXPECT_FALSE(sender.Start(settings, entry_, http));  // one send at a time
    if (c.slow) {
      EXPECT_TRUE(sender.Busy());
      EXPECT_FALSE(sender.Poll().has_value());
    }
    ASSERT_TRUE(sender.WaitFor(60000));  // generous: the time-outs end it long before
    // Waiting does not use up the outcome; it stays until this first Poll takes it.
    EXPECT_EQ(sender.Poll(), std::optional<sc::SubmitOutcome>(c.outcome));
    EXPECT_FALSE(sender.Busy());
    EXPECT_FALSE(sender.Poll().has_value());  // taken once
    // This holds for the refused case too, where Submit itself would have shown the text.
    EXPECT_TRUE(messages_.empty());
  }
}
