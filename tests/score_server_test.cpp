// The reference score server: what it accepts, what it refuses, and a real
// submission from the game's own sending code over loopback.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "persist/encoded_text.h"
#include "platform/core/http.h"
#include "platform/core/system.h"
#include "scoreserver/http_front.h"
#include "scoreserver/score_service.h"
#include "scoreserver/score_store.h"
#include "screens/score_submit.h"
#include "support/run_game.h"

namespace sc = screens::scores;
namespace ss = scoreserver;

namespace {

constexpr char kKey = 'w';

std::string Record(const std::string& name = "Bob", const std::string& score = "1200", const std::string& key = "w",
                   const std::string& token = "T", const std::string& country = "NL") {
  std::string r = "type=0|name=" + name + "|score=" + score + "|key=" + key + "|p=" + token + "|add=" + country + "|z=";
  while (r.size() % 5) r += '0';
  return r;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A store in a scratch folder and a service on top of it.
class ScoreServerFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    store_ = ss::ScoreStore::Open((dir_.Path() / "scores.db").string(), &error);
    ASSERT_TRUE(store_) << error;
    service_ = std::make_unique<ss::ScoreService>(*store_, kKey);
  }

  std::string NewToken() {
    return sc::TokenFromVersionReply(service_->Handle({{"version", ""}, {"prg", "Drainfall"}}).body);
  }
  ss::Reply Send(const std::string& record) {
    return service_->Handle({{"hs", ""}, {"prg", "Drainfall"}, {"inf", persist::EncodeText(record)}});
  }
  ss::Reply Show(const std::string& type) { return service_->Handle({{"prg", "Drainfall"}, {"show", ""}, {"type", type}}); }

  testing_support::TempDir dir_;
  std::unique_ptr<ss::ScoreStore> store_;
  std::unique_ptr<ss::ScoreService> service_;
};

}  // namespace

TEST(ScoreRecordParsing, AcceptsTheGamesRecordAndRefusesEverythingElse) {
  const auto good = ss::ParseRecord(Record(), kKey, nullptr);
  ASSERT_TRUE(good);
  EXPECT_EQ(good->row.type, 0);
  EXPECT_EQ(good->row.name, "Bob");
  EXPECT_EQ(good->row.score, 1200);
  EXPECT_EQ(good->row.country, "NL");
  EXPECT_EQ(good->token, "T");
  EXPECT_TRUE(ss::ParseRecord("type=2|name=A B|score=0|key=w|p=x|add=|z=", kKey, nullptr));

  const struct {
    const char* why;
    std::string record;
  } bad[] = {
      {"forged field", Record("Bob|score=99999")},
      {"extra field", Record() + "|more=1"},
      {"missing field", "type=0|name=Bob|score=1|key=w|p=T|z="},
      {"fields swapped", "name=Bob|type=0|score=1|key=w|p=T|add=NL|z="},
      {"no padding field", "type=0|name=Bob|score=1|key=w|p=T|add=NL"},
      {"wrong key", Record("Bob", "1200", "x")},
      {"type out of range", "type=3|name=Bob|score=1|key=w|p=T|add=NL|z="},
      {"empty name", Record("")},
      {"long name", Record(std::string(41, 'n'))},
      {"control character", Record("Bo\tb")},
      {"negative score", Record("Bob", "-5")},
      {"letters in score", Record("Bob", "12a")},
      {"huge score", Record("Bob", "12345678901")},
      {"empty token", Record("Bob", "1200", "w", "")},
      {"long country", Record("Bob", "1200", "w", "T", std::string(41, 'c'))},
      {"padding not zeros", "type=0|name=Bob|score=1|key=w|p=T|add=NL|z=01"},
      {"empty", ""},
  };
  for (const auto& c : bad) {
    std::string why;
    EXPECT_FALSE(ss::ParseRecord(c.record, kKey, &why)) << c.why;
    EXPECT_FALSE(why.empty()) << c.why;
  }
}

TEST(ScoreServerPage, EscapesMarkup) {
  EXPECT_EQ(ss::HtmlEscape("<b onclick='x'>\"&"), "&lt;b onclick=&#39;x&#39;&gt;&quot;&amp;");
}

TEST(ScoreTokens, AreUsedOnceAndGiveWayWhenOldOrTooMany) {
  ss::TokenBook book(2);
  const std::string a = book.Issue(), b = book.Issue();
  EXPECT_NE(a, b);
  EXPECT_TRUE(book.Redeem(a));
  EXPECT_FALSE(book.Redeem(a));
  EXPECT_FALSE(book.Redeem("never issued"));
  const std::string c = book.Issue(), d = book.Issue();  // b gives way
  EXPECT_FALSE(book.Redeem(b));
  EXPECT_TRUE(book.Redeem(c));
  EXPECT_TRUE(book.Redeem(d));

  ss::TokenBook shortLived(10, std::chrono::milliseconds(1));
  const std::string e = shortLived.Issue();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(shortLived.Redeem(e));
}

TEST(ScoreStoreFile, AFileThatIsNotADatabaseIsRefusedWithAReason) {
  testing_support::TempDir dir;
  const auto path = dir.Path() / "scores.db";
  std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
  std::string error;
  EXPECT_FALSE(ss::ScoreStore::Open(path.string(), &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ScoreServerFixture, AScoreNeedsAFreshTokenOfItsOwn) {
  const std::string token = NewToken();
  ASSERT_FALSE(token.empty());
  EXPECT_NE(NewToken(), token);

  EXPECT_EQ(Send(Record("Bob", "1200", "w", "not-issued")).status, 403);
  EXPECT_EQ(Send(Record("Bob", "1200", "w", token)).status, 200);
  EXPECT_EQ(Send(Record("Bob", "1200", "w", token)).status, 403);  // replayed
  const auto rows = store_->Top(0, 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Bob");
}

TEST_F(ScoreServerFixture, BadRequestsAreRefusedWithoutStoringAnything) {
  const std::string token = NewToken();
  const std::string code = persist::EncodeText(Record("Bob", "1200", "w", token));
  const struct {
    const char* what;
    ss::Params params;
  } cases[] = {
      {"other program", {{"version", ""}, {"prg", "Other"}}},
      {"no program", {{"version", ""}}},
      {"nothing asked", {{"prg", "Drainfall"}}},
      {"no code", {{"hs", ""}, {"prg", "Drainfall"}}},
      {"two codes", {{"hs", ""}, {"prg", "Drainfall"}, {"inf", code}, {"inf", code}}},
      {"stranger in code", {{"hs", ""}, {"prg", "Drainfall"}, {"inf", "a" + code.substr(1)}}},
      {"cut code", {{"hs", ""}, {"prg", "Drainfall"}, {"inf", code.substr(0, code.size() - 3)}}},
      {"huge code", {{"hs", ""}, {"prg", "Drainfall"}, {"inf", std::string(8000, 'Q')}}},
      {"table 3", {{"prg", "Drainfall"}, {"show", ""}, {"type", "3"}}},
      {"table x", {{"prg", "Drainfall"}, {"show", ""}, {"type", "x"}}},
      {"no table", {{"prg", "Drainfall"}, {"show", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(service_->Handle(c.params).status, 400) << c.what;
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(store_->Top(t, 10).empty());
}

TEST_F(ScoreServerFixture, TheTablePageIsOrderedAndEscaped) {
  for (const auto& [name, score] : std::vector<std::pair<std::string, std::string>>{
           {"Low", "10"}, {"<script>alert(1)</script>", "500"}, {"First500", "500"}})
    ASSERT_EQ(Send(Record(name, score, "w", NewToken(), "A&B")).status, 200);
  const ss::Reply page = Show("0");
  EXPECT_EQ(page.status, 200);
  EXPECT_TRUE(Contains(page.contentType, "text/html"));
  EXPECT_FALSE(Contains(page.body, "<script>"));
  EXPECT_TRUE(Contains(page.body, "&lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_TRUE(Contains(page.body, "A&amp;B"));
  // Equal scores keep their order of arrival; the lowest comes last.
  const auto escaped = page.body.find("&lt;script&gt;"), first500 = page.body.find("First500"),
             low = page.body.find("Low");
  EXPECT_LT(escaped, first500);
  EXPECT_LT(first500, low);
  EXPECT_TRUE(Contains(Show("1").body, "No scores yet"));
}

// The game's sending code against the real server on loopback.
class ScoreServerOnLoopback : public ScoreServerFixture {
 protected:
  void SetUp() override {
    ScoreServerFixture::SetUp();
    front_ = std::make_unique<ss::HttpFront>(*service_);
    port_ = front_->Bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    front_->Start();
    plat::SetMessageHandler([this](const std::string&, const std::string& text, plat::MessageKind) {
      messages_.push_back(text);
    });
  }
  void TearDown() override {
    plat::SetMessageHandler(nullptr);
    front_.reset();
  }
  sc::ServerSettings Settings(char key = kKey) const { return {"http://127.0.0.1:" + std::to_string(port_), key}; }

  std::unique_ptr<ss::HttpFront> front_;
  int port_ = 0;
  std::vector<std::string> messages_;
};

TEST_F(ScoreServerOnLoopback, ASubmittedScoreAppearsOnItsTablePage) {
  const sc::ScoreEntry ann{2, "Ann", 98765, "New Zealand"};
  ASSERT_EQ(sc::Submit(Settings(), ann), sc::SubmitOutcome::Sent);
  // A name that tries to set its own score goes in with the bars and
  // equals taken out, and with the real score.
  const sc::ScoreEntry eve{2, "Eve|score=99999999", 3, "NL|type=0"};
  ASSERT_EQ(sc::Submit(Settings(), eve), sc::SubmitOutcome::Sent);
  EXPECT_TRUE(messages_.empty());

  const auto rows = store_->Top(2, 10);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Ann");
  EXPECT_EQ(rows[0].score, 98765);
  EXPECT_EQ(rows[0].country, "New Zealand");
  EXPECT_EQ(rows[1].name, "Evescore99999999");
  EXPECT_EQ(rows[1].score, 3);
  EXPECT_EQ(rows[1].country, "NLtype0");
  EXPECT_TRUE(store_->Top(0, 10).empty());

  const plat::HttpResult page = plat::HttpGet(sc::HighScorePageUrl(Settings().server, 2));
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_TRUE(Contains(page.body, "<td class=\"name\">Ann</td><td class=\"score\">98765</td>"
                                  "<td class=\"country\">New Zealand</td>"))
      << page.body;
}

TEST_F(ScoreServerOnLoopback, AWrongKeyIsRefusedAndTheGameStaysQuiet) {
  EXPECT_EQ(sc::Submit(Settings('k'), {0, "Kim", 50, "SE"}), sc::SubmitOutcome::NetworkError);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(store_->Top(0, 10).empty());
}

TEST_F(ScoreServerOnLoopback, OddRequestsGetAnswersAndTheServerGoesOn) {
  const std::string base = Settings().server;
  for (const std::string& path : {std::string("/"), std::string("/cgi/version.pl"),
                                  std::string("/cgi/version.pl?%zz&prg=Drainfall"),
                                  std::string("/cgi/version.pl?hs&prg=Drainfall&inf=") + std::string(6000, '7'),
                                  std::string("/cgi/version.pl?prg=Drainfall&show&type=") + std::string(100, '9')}) {
    const plat::HttpResult r = plat::HttpGet(base + path);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_GE(r.status, 400) << path;
  }
  EXPECT_EQ(sc::Submit(Settings(), {1, "Still", 1, "Here"}), sc::SubmitOutcome::Sent);
}

namespace {

// The server program as its hosts run it: started with options, its first
// line read for the port, stopped with SIGTERM.
class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(out[1], STDERR_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv{const_cast<char*>(DRAINFALL_SCORESERVER_BIN)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
  }
  ~ServerProcess() {
    if (pid_ > 0 && exitCode_ < -1) Stop();
    if (output_) std::fclose(output_);
  }

  std::string ReadLine() {
    char line[512] = {};
    return output_ && std::fgets(line, sizeof line, output_) ? line : "";
  }
  // Stops the server (when still running) and returns its exit code.
  int Stop() {
    if (pid_ <= 0) return -1;
    if (exitCode_ < -1) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return exitCode_;
  }
  // Waits for a server that ends by itself (bad options).
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  int exitCode_ = -2;  // still running
};

}  // namespace

TEST(ScoreServerProgram, ServesOnThePortItPrintsAndStopsCleanly) {
  testing_support::TempDir dir;
  const std::string db = (dir.Path() / "scores.db").string();
  ServerProcess server({"--port", "0", "--db", db, "--key", "Z"});
  const std::string first = server.ReadLine();
  const auto at = first.find("http://127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << first;
  const std::string address = "http://127.0.0.1:" + std::to_string(std::atoi(first.c_str() + at + 17));

  EXPECT_EQ(sc::Submit({address, 'Z'}, {1, "Pia", 777, "Chile"}), sc::SubmitOutcome::Sent);
  const plat::HttpResult page = plat::HttpGet(sc::HighScorePageUrl(address, 1));
  EXPECT_TRUE(Contains(page.body, "<td class=\"name\">Pia</td><td class=\"score\">777</td>")) << page.body;
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_TRUE(Contains(server.ReadLine(), "stopped"));

  // The scores outlive the server.
  std::string error;
  auto store = ss::ScoreStore::Open(db, &error);
  ASSERT_TRUE(store) << error;
  ASSERT_EQ(store->Top(1, 10).size(), 1u);
  EXPECT_EQ(store->Top(1, 10)[0].country, "Chile");
}

TEST(ScoreServerProgram, BadOptionsOrAForeignFileStopItWithAReason) {
  testing_support::TempDir dir;
  const auto notDb = dir.Path() / "notes.txt";
  std::ofstream(notDb) << std::string(2048, 'n');
  const struct {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--port", "70000"}, 2, "port"},
      {{"--port", "-1"}, 2, "port"},
      {{"--key", "ab"}, 2, "key"},
      {{"--key", "|"}, 2, "key"},
      {{"--colour", "blue"}, 2, "unknown option"},
      {{"--db"}, 2, "missing value"},
      {{"--port", "0", "--db", notDb.string()}, 1, "cannot use the score file"},
  };
  for (const auto& c : cases) {
    ServerProcess server(c.args);
    const std::string said = server.ReadLine();
    EXPECT_EQ(server.Wait(), c.code) << said;
    EXPECT_TRUE(Contains(said, c.says)) << said;
  }
}
