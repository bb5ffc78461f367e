// The reference score server: what it accepts, what it refuses, and a real
// submission from the game's own sending code over loopback, each on both
// engines (SQLite and a private PostgreSQL); then several servers on one
// database, and clients that are slow on purpose.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <netinet/in.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <mutex>
#include <sstream>
#include <thread>

#include <sqlite3.h>
#include "persist/encoded_text.h"
#include "platform/core/http.h"
#include "platform/core/system.h"
#include "scoreserver/client_address.h"
#include "scoreserver/http_front.h"
#include "scoreserver/http_probe.h"
#include "scoreserver/score_service.h"
#include "scoreserver/score_store.h"
#include "screens/score_submit.h"
#include "support/run_game.h"
#ifdef DRAINFALL_WITH_POSTGRES
#include "support/postgres_cluster.h"
#endif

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

enum class Engine { Sqlite, Postgres };
void PrintTo(Engine engine, std::ostream* out) { *out << (engine == Engine::Sqlite ? "SQLite" : "PostgreSQL"); }

std::string EngineName(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

// Where a fresh, empty score database of the engine is; "" and a reason
// when the engine is not there.
std::string FreshDatabase(Engine engine, const testing_support::TempDir& dir, std::string* why) {
  if (engine == Engine::Sqlite) return (dir.Path() / "scores.db").string();
#ifdef DRAINFALL_WITH_POSTGRES
  auto& cluster = testing_support::PostgresCluster::Shared();
  const std::string where = cluster.Ready() ? cluster.NewDatabase() : "";
  if (where.empty()) *why = cluster.Why();
  return where;
#else
  *why = "the score server was built without libpq";
  return "";
#endif
}

// A store in a fresh database of each engine and a service on top of it.
class ScoreServerFixture : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string why;
    where_ = FreshDatabase(GetParam(), dir_, &why);
    if (where_.empty()) GTEST_SKIP() << "PostgreSQL not available: " << why;
    std::string error;
    store_ = ss::ScoreStore::Open(where_, &error);
    ASSERT_TRUE(store_) << error;
    service_ = std::make_unique<ss::ScoreService>(*store_, kKey);
  }

  std::string NewToken() {
    return sc::TokenFromVersionReply(service_->Handle({{"version", ""}, {"prg", "Drainfall"}}).body);
  }
  ss::Reply Send(const std::string& record) {
    return service_->Handle({{"hs", ""}, {"prg", "Drainfall"}, {"inf", persist::EncodeText(record)}});
  }
  ss::Reply Show(const std::string& type) {
    return service_->Handle({{"prg", "Drainfall"}, {"show", ""}, {"type", type}});
  }

  testing_support::TempDir dir_;
  std::string where_;
  std::unique_ptr<ss::ScoreStore> store_;
  std::unique_ptr<ss::ScoreService> service_;
};

INSTANTIATE_TEST_SUITE_P(Engines, ScoreServerFixture, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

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

TEST_P(ScoreServerFixture, TokensAreUsedOnceAndGiveWayWhenOldOrTooMany) {
  const ss::ScoreRow row{0, "Tok", 5, ""};
  auto withRules = [&](const ss::TokenRules& rules) {
    std::string error;
    auto store = ss::ScoreStore::Open(where_, &error, rules, 1);
    EXPECT_TRUE(store) << error;
    return store;
  };
  auto book = withRules({2, 900, 0});
  const std::string a = ss::NewToken(), b = ss::NewToken(), c = ss::NewToken(), d = ss::NewToken();
  EXPECT_NE(a, b);
  ASSERT_EQ(book->IssueToken(a, "x"), ss::TokenIssue::Issued);
  ASSERT_EQ(book->IssueToken(b, "x"), ss::TokenIssue::Issued);
  EXPECT_EQ(book->Redeem(a, row), ss::Redemption::Stored);
  EXPECT_EQ(book->Redeem(a, row), ss::Redemption::UnknownToken);
  EXPECT_EQ(book->Redeem("never issued", row), ss::Redemption::UnknownToken);
  ASSERT_EQ(book->IssueToken(c, "x"), ss::TokenIssue::Issued);
  ASSERT_EQ(book->IssueToken(d, "x"), ss::TokenIssue::Issued);  // b gives way
  EXPECT_EQ(book->Redeem(b, row), ss::Redemption::UnknownToken);
  EXPECT_EQ(book->Redeem(c, row), ss::Redemption::Stored);
  EXPECT_EQ(book->Redeem(d, row), ss::Redemption::Stored);
  EXPECT_EQ(store_->Top(0, 10).size(), 3u);  // a, c and d, once each

  // A lifetime of nothing: stale on arrival.
  auto shortLived = withRules({10, 0, 0});
  const std::string e = ss::NewToken();
  ASSERT_EQ(shortLived->IssueToken(e, "x"), ss::TokenIssue::Issued);
  EXPECT_EQ(shortLived->Redeem(e, row), ss::Redemption::UnknownToken);
  EXPECT_EQ(store_->Top(0, 10).size(), 3u);

  // Two a minute per address; the game sees an error status, other
  // addresses go on.
  auto capped = withRules({100, 900, 2});
  ss::ScoreService service(*capped, kKey);
  const ss::Params version{{"version", ""}, {"prg", "Drainfall"}};
  EXPECT_EQ(service.Handle(version, "10.0.0.1").status, 200);
  EXPECT_EQ(service.Handle(version, "10.0.0.1").status, 200);
  const ss::Reply busy = service.Handle(version, "10.0.0.1");
  EXPECT_EQ(busy.status, 429);
  EXPECT_TRUE(sc::TokenFromVersionReply(busy.body).empty());
  EXPECT_EQ(service.Handle(version, "10.0.0.2").status, 200);
}

TEST(ScoreStoreFile, AFileThatIsNotADatabaseIsRefusedWithAReason) {
  testing_support::TempDir dir;
  const auto path = dir.Path() / "scores.db";
  std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
  std::string error;
  EXPECT_FALSE(ss::ScoreStore::Open(path.string(), &error));
  EXPECT_FALSE(error.empty());
}

TEST(ScoreStoreFile, TheFirstServersFileKeepsItsScoresAndANewerLayoutIsRefused) {
  testing_support::TempDir dir;
  const std::string path = (dir.Path() / "scores.db").string();
  {
    // What the first server left: the scores table alone, layout 0.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER NOT NULL,"
                           " name TEXT NOT NULL, score INTEGER NOT NULL, country TEXT NOT NULL,"
                           " sent_at INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
                           "INSERT INTO scores (type, name, score, country) VALUES (1, 'Old', 42, 'IS');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  std::string error;
  {
    auto store = ss::ScoreStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->SchemaVersionStored(), ss::kSchemaVersion);
    ASSERT_EQ(store->Top(1, 10).size(), 1u);
    EXPECT_EQ(store->Top(1, 10)[0].name, "Old");
    const std::string token = ss::NewToken();
    ASSERT_EQ(store->IssueToken(token, "a"), ss::TokenIssue::Issued);
    EXPECT_EQ(store->Redeem(token, {1, "New", 7, ""}), ss::Redemption::Stored);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_FALSE(ss::ScoreStore::Open(path, &error));
  EXPECT_TRUE(Contains(error, "newer")) << error;
}

TEST(ScoreStoreAddress, PostgresAddressesAreToldFromFileNames) {
  for (const char* pg : {"postgresql://scores@db.example/scores", "postgres://u:p@h/d", "host=/run/pg dbname=scores",
                         "dbname=scores user=x"})
    EXPECT_TRUE(ss::ScoreStore::IsPostgres(pg)) << pg;
  for (const char* file : {"scores.db", "/var/lib/drainfall/scores.db", "my-host=1.db", "postgresql.db"})
    EXPECT_FALSE(ss::ScoreStore::IsPostgres(file)) << file;
  // What the server prints about a database never holds its password.
  EXPECT_FALSE(Contains(ss::DescribePostgres("postgresql://scores:s3cret@db.example:5433/hs"), "s3cret"));
  EXPECT_FALSE(Contains(ss::DescribePostgres("host=db password=s3cret dbname=hs"), "s3cret"));
}

TEST_P(ScoreServerFixture, AScoreNeedsAFreshTokenOfItsOwn) {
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

TEST_P(ScoreServerFixture, BadRequestsAreRefusedWithoutStoringAnything) {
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

TEST_P(ScoreServerFixture, TheTablePageIsOrderedAndEscaped) {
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
    if (IsSkipped() || HasFatalFailure()) return;
    front_ = std::make_unique<ss::HttpFront>(*service_);
    port_ = front_->Bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    front_->Start();
    plat::SetMessageHandler(
        [this](const std::string&, const std::string& text, plat::MessageKind) { messages_.push_back(text); });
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

INSTANTIATE_TEST_SUITE_P(Engines, ScoreServerOnLoopback, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

namespace {
std::string SubmitTargetFor(const std::string& name, const std::string& token) {
  return "/cgi/version.pl?hs&prg=Drainfall&inf=" + persist::EncodeText(Record(name, "300", "w", token));
}
}  // namespace

TEST_P(ScoreServerOnLoopback, ASubmittedScoreAppearsOnItsTablePage) {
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
  EXPECT_TRUE(Contains(page.body,
                       "<td class=\"name\">Ann</td><td class=\"score\">98765</td>"
                       "<td class=\"country\">New Zealand</td>"))
      << page.body;
}

TEST_P(ScoreServerOnLoopback, AWrongKeyIsRefusedAndTheGameStaysQuiet) {
  EXPECT_EQ(sc::Submit(Settings('k'), {0, "Kim", 50, "SE"}), sc::SubmitOutcome::NetworkError);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(store_->Top(0, 10).empty());
}

TEST_P(ScoreServerOnLoopback, OddRequestsGetAnswersAndTheServerGoesOn) {
  const std::string base = Settings().server;
  for (const std::string& path :
       {std::string("/"), std::string("/cgi/version.pl"), std::string("/cgi/version.pl?%zz&prg=Drainfall"),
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
// line read for the port, stopped with SIGTERM. Everything it prints (the
// log too) is read as it comes, so a busy server never blocks on a full pipe.
class ServerProcess {
 public:
  // fileLimit > 0: the descriptor limit it runs under (soft and hard).
  explicit ServerProcess(const std::vector<std::string>& args, long fileLimit = 0) {
    int out[2];
    if (::pipe(out) != 0) return;
    std::vector<char*> argv{const_cast<char*>(DRAINFALL_SCORESERVER_BIN)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(out[1], STDERR_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      if (fileLimit > 0) {
        const rlimit files{rlim_t(fileLimit), rlim_t(fileLimit)};
        ::setrlimit(RLIMIT_NOFILE, &files);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    reader_ = std::thread([this, fd = out[0]] {
      FILE* in = ::fdopen(fd, "r");
      char line[4096];
      while (in && std::fgets(line, sizeof line, in)) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        arrived_.notify_all();
      }
      if (in) std::fclose(in);
      std::lock_guard lock(mutex_);
      ended_ = true;
      arrived_.notify_all();
    });
  }
  ~ServerProcess() {
    if (pid_ > 0 && exitCode_ < -1) Stop();
    if (reader_.joinable()) reader_.join();
  }

  pid_t Pid() const { return pid_; }

  // The next line it printed (30 s at most), "" at its end.
  std::string ReadLine() {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return next_ < lines_.size() || ended_; });
    return next_ < lines_.size() ? lines_[next_++] : "";
  }
  // Everything printed so far.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Waits (10 s at most) until a line holding text has come.
  bool WaitFor(const std::string& text) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [&] {
      for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
      return ended_;
    }) && std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) {
             return l.find(text) != std::string::npos;
           });
  }
  // Stops the server (when still running) and returns its exit code.
  int Stop() {
    if (pid_ <= 0) return -1;
    if (exitCode_ < -1) {
      ::kill(pid_, SIGTERM);
      return Wait();
    }
    return exitCode_;
  }
  // Waits for the server to end by itself (bad options, or after a signal).
  int Wait() {
    if (exitCode_ >= -1) return exitCode_;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (reader_.joinable()) reader_.join();
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  int exitCode_ = -2;  // still running
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

// The port in the server's first line ("listening on http://127.0.0.1:N/").
int PortFrom(const std::string& line) {
  const auto at = line.find("http://127.0.0.1:");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 17);
}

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
  EXPECT_TRUE(server.WaitFor("scoreserver: stopped"));

  // The scores outlive the server.
  std::string error;
  auto store = ss::ScoreStore::Open(db, &error);
  ASSERT_TRUE(store) << error;
  ASSERT_EQ(store->Top(1, 10).size(), 1u);
  EXPECT_EQ(store->Top(1, 10)[0].country, "Chile");
}

TEST(ScoreServerProgram, ServesFromPostgresAndNamesTheDatabaseWithoutItsPassword) {
  testing_support::TempDir dir;
  std::string why;
  const std::string where = FreshDatabase(Engine::Postgres, dir, &why);
  if (where.empty()) GTEST_SKIP() << "PostgreSQL not available: " << why;
  // Trust authentication ignores the password; the server must not print it.
  ServerProcess server({"--port", "0", "--db", where + " password=s3cret", "--workers", "2", "--key", "w"});
  const std::string first = server.ReadLine();
  EXPECT_TRUE(Contains(first, "(scores in PostgreSQL scores@")) << first;
  EXPECT_FALSE(Contains(first, "s3cret")) << first;
  const auto at = first.find("http://127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << first;
  const std::string address = "http://127.0.0.1:" + std::to_string(std::atoi(first.c_str() + at + 17));
  EXPECT_EQ(sc::Submit({address, 'w'}, {2, "Pg", 31337, "Peru"}), sc::SubmitOutcome::Sent);
  EXPECT_EQ(server.Stop(), 0);

  std::string error;
  auto store = ss::ScoreStore::Open(where, &error);
  ASSERT_TRUE(store) << error;
  ASSERT_EQ(store->Top(2, 10).size(), 1u);
  EXPECT_EQ(store->Top(2, 10)[0].name, "Pg");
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
      {{"--workers", "0"}, 2, "--workers"},
      {{"--tokens-per-minute", "lots"}, 2, "--tokens-per-minute"},
      // The old flag trusted the header from anyone: refused, with the new one named.
      {{"--trust-forwarded-for"}, 2, "--trusted-proxy"},
      {{"--trusted-proxy", "10.0.0.0/33"}, 2, "--trusted-proxy"},
      {{"--trusted-proxy", "example.org"}, 2, "--trusted-proxy"},
      {{"--metrics-bind", "9090"}, 2, "--metrics-bind"},
      {{"--db-timeout", "0"}, 2, "--db-timeout"},
      // Every origin would be anyone's page: only named ones.
      {{"--allow-origin", "*"}, 2, "--allow-origin"},
      {{"--allow-origin", "https://games.example.org/play"}, 2, "--allow-origin"},
      {{"--web-root", (dir.Path() / "missing").string()}, 2, "--web-root"},
      {{"--web-root", notDb.string()}, 2, "--web-root"},
      // Nothing listens on port 1: refused at once, and said so.
      {{"--port", "0", "--db", "postgresql://scores@127.0.0.1:1/scores"}, 1, "cannot use the database PostgreSQL"},
      {{"--port", "0", "--db", notDb.string()}, 1, "cannot use the score file"},
  };
  for (const auto& c : cases) {
    ServerProcess server(c.args);
    const std::string said = server.ReadLine();
    EXPECT_EQ(server.Wait(), c.code) << said;
    EXPECT_TRUE(Contains(said, c.says)) << said;
  }
}

namespace {

// One server as a host runs it in a set: its own store (and connection
// pool) on the shared database, its own service and front.
struct Instance {
  Instance(const std::string& where, const ss::FrontLimits& limits = {}, const ss::TokenRules& rules = {},
           const ss::DbLimits& db = {}) {
    std::string error;
    store = ss::ScoreStore::Open(where, &error, rules, 4, db);
    if (!store) {
      ADD_FAILURE() << error;
      return;
    }
    service = std::make_unique<ss::ScoreService>(*store, kKey);
    front = std::make_unique<ss::HttpFront>(*service, limits);
    port = front->Bind("127.0.0.1", 0);
    front->Start();
  }
  ss::probe::Answer Get(const std::string& target, const std::string& from = "",
                        const std::string& headers = "") const {
    return ss::probe::Get("127.0.0.1", port, target, 30, headers, from);
  }
  std::string NewToken() const { return sc::TokenFromVersionReply(Get("/cgi/version.pl?version&prg=Drainfall").body); }

  std::unique_ptr<ss::ScoreStore> store;
  std::unique_ptr<ss::ScoreService> service;
  std::unique_ptr<ss::HttpFront> front;
  int port = -1;
};

std::string SubmitTarget(const std::string& name, const std::string& token) {
  return "/cgi/version.pl?hs&prg=Drainfall&inf=" + persist::EncodeText(Record(name, "300", "w", token));
}

// Two servers on one PostgreSQL database.
class ScoreServerPair : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    where_ = FreshDatabase(Engine::Postgres, dir_, &why);
    if (where_.empty()) GTEST_SKIP() << "PostgreSQL not available: " << why;
    a_ = std::make_unique<Instance>(where_);
    b_ = std::make_unique<Instance>(where_);
    ASSERT_GT(a_->port, 0);
    ASSERT_GT(b_->port, 0);
  }

  testing_support::TempDir dir_;
  std::string where_;
  std::unique_ptr<Instance> a_, b_;
};

}  // namespace

TEST_F(ScoreServerPair, ATokenFromOneServerIsTakenByTheOtherOnce) {
  const std::string token = a_->NewToken();
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(b_->Get(SubmitTarget("Across", token)).status, 200);
  EXPECT_EQ(a_->Get(SubmitTarget("Across", token)).status, 403);
  EXPECT_EQ(b_->Get(SubmitTarget("Across", token)).status, 403);
  EXPECT_TRUE(Contains(a_->Get("/cgi/version.pl?prg=Drainfall&show&type=0").body, "Across"));
  EXPECT_EQ(a_->store->NameCounts("Across").at("Across"), 1);
  EXPECT_EQ(a_->Get("/healthz").status, 200);
}

TEST_F(ScoreServerPair, OneTokenSentToBothServersAtTheSameMomentIsStoredOnce) {
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    const std::string token = (round % 2 ? a_ : b_)->NewToken();
    ASSERT_FALSE(token.empty());
    const std::string target = SubmitTarget("Race" + std::to_string(round), token);
    std::atomic<int> ready{0};
    int statusA = 0, statusB = 0;
    auto send = [&](const Instance& to, int& status) {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      status = to.Get(target).status;
    };
    std::thread ta([&] { send(*a_, statusA); });
    std::thread tb([&] { send(*b_, statusB); });
    ta.join();
    tb.join();
    EXPECT_EQ((statusA == 200) + (statusB == 200), 1) << "round " << round << ": " << statusA << " " << statusB;
    EXPECT_EQ((statusA == 403) + (statusB == 403), 1) << "round " << round;
  }
  const auto counts = a_->store->NameCounts("Race");
  EXPECT_EQ(counts.size(), std::size_t(kRounds));
  for (const auto& [name, count] : counts) EXPECT_EQ(count, 1) << name;
}

TEST_F(ScoreServerPair, TheLimitPerAddressIsExactAcrossServers) {
  // 90 version queries from one address at the same moment, half to each
  // server: exactly the 60 a minute allows get a token.
  std::atomic<int> issued{0}, limited{0}, other{0};
  std::latch ready(90);
  std::vector<std::thread> clients;
  for (int i = 0; i < 90; ++i)
    clients.emplace_back([&, i] {
      ready.arrive_and_wait();
      const int status = (i % 2 ? a_ : b_)->Get("/cgi/version.pl?version&prg=Drainfall").status;
      ++(status == 200 ? issued : status == 429 ? limited : other);
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(issued.load(), 60);
  EXPECT_EQ(limited.load(), 30);
  EXPECT_EQ(other.load(), 0);
}

TEST_F(ScoreServerPair, ADatabaseRestartLosesNoScoreAndTheServersCarryOn) {
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(a_->Get(SubmitTarget("Before" + std::to_string(i), b_->NewToken())).status, 200);
  const std::string waiting = a_->NewToken();  // outstanding across the restart
  ASSERT_TRUE(testing_support::PostgresCluster::Shared().Restart());
  // Every pooled connection is stale now: each is opened again on use.
  EXPECT_EQ(a_->Get("/healthz").status, 200);
  EXPECT_EQ(b_->Get(SubmitTarget("Waited", waiting)).status, 200);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b_->Get(SubmitTarget("After" + std::to_string(i), a_->NewToken())).status, 200);
  // And the servers themselves start again on the same database.
  a_.reset();
  b_.reset();
  Instance again(where_);
  EXPECT_EQ(again.store->NameCounts("Before").size(), 5u);
  EXPECT_EQ(again.store->NameCounts("After").size(), 5u);
  EXPECT_EQ(again.store->NameCounts("Waited").size(), 1u);
  EXPECT_EQ(again.store->Top(0, 100).size(), 11u);
}

// Clients that are slow, idle or oversized on purpose, against one server.
class ScoreServerFront : public testing::Test {
 protected:
  std::unique_ptr<Instance> Serve(const ss::FrontLimits& limits) {
    return std::make_unique<Instance>((dir_.Path() / "scores.db").string(), limits);
  }
  testing_support::TempDir dir_;
};

TEST_F(ScoreServerFront, IdleAndDrippingConnectionsDoNotHoldUpAnOrdinaryRequest) {
  ss::FrontLimits limits;
  limits.maxPerAddress = 1000;
  auto server = Serve(limits);
  std::vector<int> held;
  for (int i = 0; i < 200; ++i) held.push_back(ss::probe::Connect("127.0.0.1", server->port));
  for (int i = 0; i < 8; ++i) {
    const int fd = ss::probe::Connect("127.0.0.1", server->port);
    for (char c : std::string("GET /cgi/ver")) ::send(fd, &c, 1, MSG_NOSIGNAL);
    held.push_back(fd);
  }
  for (int fd : held) ASSERT_GE(fd, 0);
  // Generous: the head deadline alone is 5 s, and a server that gave each
  // connection a thread would need minutes.
  const auto answer = ss::probe::Get("127.0.0.1", server->port, "/cgi/version.pl?version&prg=Drainfall", 3);
  EXPECT_EQ(answer.status, 200) << answer.error;
  for (int fd : held) ::close(fd);
}

TEST_F(ScoreServerFront, OversizedSlowOrForeignRequestsAreCutOffAndTheServerGoesOn) {
  ss::FrontLimits limits;
  limits.headSeconds = 0.5;
  auto server = Serve(limits);
  auto headers = [](std::size_t count, std::size_t size) {
    std::string h;
    for (std::size_t i = 0; i < count; ++i) h += "a: " + std::string(size, 'b') + "\r\n";
    return h;
  };
  const struct {
    const char* what;
    std::string head;  // extra headers
    int status;        // 0: cut off without a reply is fine too
  } cases[] = {
      {"20,000 small headers", headers(20000, 1), 431},
      {"64 MB of tiny headers", headers(64 << 20 >> 3, 3), 431},
      {"65 headers", headers(65, 1), 431},
      {"one 9 KB header", headers(1, 9000), 431},
      {"a body", "Content-Length: 5\r\n", 413},
      {"chunked body", "Transfer-Encoding: chunked\r\n", 413},
      {"a header without a name", ": x\r\n", 400},
  };
  for (const auto& c : cases) {
    const auto answer = ss::probe::Get("127.0.0.1", server->port, "/cgi/version.pl?version&prg=Drainfall", 30, c.head);
    if (answer.ok) EXPECT_EQ(answer.status, c.status) << c.what;
    else EXPECT_EQ(c.status >= 431, true) << c.what << ": " << answer.error;
  }
  const int post = ss::probe::Connect("127.0.0.1", server->port);
  const std::string postHead = "POST /cgi/version.pl HTTP/1.1\r\nHost: x\r\n\r\n";
  ::send(post, postHead.data(), postHead.size(), MSG_NOSIGNAL);
  char reply[64] = {};
  ::recv(post, reply, sizeof reply - 1, 0);
  EXPECT_TRUE(Contains(reply, " 405 ")) << reply;
  ::close(post);

  // A head that never ends is dropped when its time is up, however it drips.
  const int slow = ss::probe::Connect("127.0.0.1", server->port);
  ::send(slow, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
  std::string got;
  for (int i = 0; i < 300; ++i) {  // 30 s at most
    ::send(slow, "x", 1, MSG_NOSIGNAL);
    pollfd p{slow, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      char buffer[256];
      const ssize_t n = ::recv(slow, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, std::size_t(n));
    }
  }
  EXPECT_TRUE(Contains(got, " 408 ")) << got;
  ::close(slow);

  EXPECT_EQ(server->Get("/cgi/version.pl?version&prg=Drainfall").status, 200);
}

TEST_F(ScoreServerFront, ConnectionsPerAddressAreCapped) {
  ss::FrontLimits limits;
  limits.maxPerAddress = 4;
  auto server = Serve(limits);
  std::vector<int> held;
  for (int i = 0; i < 4; ++i) held.push_back(ss::probe::Connect("127.0.0.1", server->port));
  const std::string version = "/cgi/version.pl?version&prg=Drainfall";
  EXPECT_EQ(server->Get(version, "127.0.0.1").status, 503);
  // Another address is not held up by the first one's share.
  EXPECT_EQ(server->Get(version, "127.0.0.2").status, 200);
  ::close(held.back());
  held.pop_back();
  int status = 0;
  for (int i = 0; i < 100 && status != 200; ++i) {  // the close reaches the server soon after
    status = server->Get(version, "127.0.0.1").status;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(status, 200);
  for (int fd : held) ::close(fd);
}

TEST(ScoreServerQuery, IsSplitAndDecodedLikeAnyWebServerWould) {
  const auto p = ss::ParseQuery("hs&prg=Drainfall&inf=AB%43+d&&=x&e=%zz&f=a=b");
  EXPECT_EQ(p.count("hs"), 1u);
  EXPECT_EQ(p.find("hs")->second, "");
  EXPECT_EQ(p.find("prg")->second, "Drainfall");
  EXPECT_EQ(p.find("inf")->second, "ABC d");
  EXPECT_EQ(p.find("e")->second, "%zz");
  EXPECT_EQ(p.find("f")->second, "a=b");
  EXPECT_EQ(p.size(), 5u);
}

// ---- Faults, trust and the operator's view ------------------------------

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One raw request on a connection of its own; everything that came back
// until the server closed it (or the time ran out).
std::string Raw(int port, const std::string& request, double seconds = 10, const std::string& from = "") {
  const int fd = ss::probe::Connect("127.0.0.1", port, from);
  if (fd < 0) return "";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string got;
  const auto start = std::chrono::steady_clock::now();
  while (SecondsSince(start) < seconds) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, std::size_t(n));
  }
  ::close(fd);
  return got;
}

// Short limits, so a fault test stays short: every answer about the
// database within about three seconds.
ss::DbLimits QuickLimits() {
  ss::DbLimits db;
  db.connectSeconds = 1;
  db.statementSeconds = 1;
  db.poolWaitSeconds = 1;
  db.retrySeconds = 0.5;
  return db;
}

// Thaws a frozen cluster whatever happens to the test.
struct ThawAtEnd {
  ~ThawAtEnd() { testing_support::PostgresCluster::Shared().Thaw(); }
};

}  // namespace

TEST_P(ScoreServerFixture, AWrongKeyUsesTheTokenUpAndCountsTowardTheAddressLimit) {
  std::string error;
  auto capped = ss::ScoreStore::Open(where_, &error, {100, 900, 3}, 1);
  ASSERT_TRUE(capped) << error;
  ss::ScoreService service(*capped, kKey);
  const ss::Params version{{"version", ""}, {"prg", "Drainfall"}};
  auto submit = [&](const std::string& record, const std::string& address) {
    return service.Handle({{"hs", ""}, {"prg", "Drainfall"}, {"inf", persist::EncodeText(record)}}, address);
  };
  const std::string token = sc::TokenFromVersionReply(service.Handle(version, "10.1.1.1").body);  // 1 of 3
  ASSERT_FALSE(token.empty());
  const ss::Reply guess = submit(Record("Kim", "50", "x", token), "10.1.1.1");  // 2 of 3
  EXPECT_EQ(guess.status, 400);
  EXPECT_TRUE(Contains(guess.body, "wrong key")) << guess.body;
  // The token is gone: the right key with it is too late.
  EXPECT_EQ(submit(Record("Kim", "50", "w", token), "10.1.1.1").status, 403);
  EXPECT_EQ(service.Handle(version, "10.1.1.1").status, 200);  // 3 of 3
  EXPECT_EQ(service.Handle(version, "10.1.1.1").status, 429);
  // A wrong key with a token never issued costs nothing more and says so.
  EXPECT_EQ(submit(Record("Kim", "50", "x", "never-issued"), "10.1.1.2").status, 403);
  EXPECT_EQ(service.Handle(version, "10.1.1.2").status, 200);
  EXPECT_TRUE(capped->Top(0, 10).empty());
  EXPECT_EQ(service.Stats().tokensSpent, 1u);
}

TEST_P(ScoreServerOnLoopback, OnlyGetStoresAHeadChangesNothing) {
  const std::string token =
      sc::TokenFromVersionReply(ss::probe::Get("127.0.0.1", port_, "/cgi/version.pl?version&prg=Drainfall", 10).body);
  ASSERT_FALSE(token.empty());
  const std::string submit = SubmitTargetFor("Head", token);
  const std::string head = Raw(port_, "HEAD " + submit + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(Contains(head, " 405 ")) << head;
  EXPECT_TRUE(Contains(head, "Allow: GET\r\n")) << head;
  EXPECT_TRUE(Contains(head, "\r\n\r\n") && head.substr(head.find("\r\n\r\n") + 4).empty()) << head;
  EXPECT_TRUE(store_->Top(0, 10).empty());
  const std::string headVersion =
      Raw(port_, "HEAD /cgi/version.pl?version&prg=Drainfall HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(Contains(headVersion, " 405 ")) << headVersion;
  // The table page and the health check are read-only: HEAD is answered.
  const std::string headTable =
      Raw(port_, "HEAD /cgi/version.pl?prg=Drainfall&show&type=0 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(Contains(headTable, " 200 ")) << headTable;
  // The token is still good for the real submission, once.
  EXPECT_EQ(ss::probe::Get("127.0.0.1", port_, submit, 10).status, 200);
  EXPECT_EQ(store_->Top(0, 10).size(), 1u);
}

TEST(ClientAddressRule, OnlyATrustedProxyNamesTheClientAndWhatItNamesMustParse) {
  const std::vector<ss::Cidr> proxies{*ss::ParseCidr("10.0.0.0/24"), *ss::ParseCidr("2001:db8::/32")};
  EXPECT_EQ(ss::ClientAddress("192.0.2.1", {"198.51.100.7"}, proxies), "192.0.2.1");  // not a proxy
  EXPECT_EQ(ss::ClientAddress("10.0.0.5", {}, proxies), "10.0.0.5");
  EXPECT_EQ(ss::ClientAddress("10.0.0.5", {"198.51.100.7"}, proxies), "198.51.100.7");
  // From the right, past every trusted proxy; what the client wrote itself
  // further left does not count.
  EXPECT_EQ(ss::ClientAddress("10.0.0.5", {"1.2.3.4, 198.51.100.7, 10.0.0.9"}, proxies), "198.51.100.7");
  EXPECT_EQ(ss::ClientAddress("10.0.0.5", {"1.2.3.4", "198.51.100.7"}, proxies), "198.51.100.7");
  EXPECT_EQ(ss::ClientAddress("10.0.0.5", {"10.0.0.1"}, proxies), "10.0.0.1");
  EXPECT_EQ(ss::ClientAddress("10.0.0.5", {"2001:DB8::1, 2001:0db9::0001"}, proxies), "2001:db9::1");
  EXPECT_EQ(ss::ClientAddress("::ffff:10.0.0.5", {"::ffff:198.51.100.7"}, proxies), "198.51.100.7");
  for (const char* bad : {"1.2.3.4, ", "", "unknown", "1.2.3.4:80", "[::1]", "1.2.3", "300.1.1.1", " , 1.2.3.4,"})
    EXPECT_FALSE(ss::ClientAddress("10.0.0.5", {bad}, proxies)) << bad;
  EXPECT_TRUE(ss::ParseCidr("127.0.0.1"));
  EXPECT_TRUE(ss::ParseCidr("::1/128"));
  for (const char* bad : {"10.0.0.0/33", "::/129", "10.0.0.0/", "/8", "host", "10.0.0.0/8x", "10.0.0.0/-1"})
    EXPECT_FALSE(ss::ParseCidr(bad)) << bad;
  EXPECT_TRUE(ss::Contains(*ss::ParseCidr("10.1.2.3/8"), *ss::ParseIp("10.200.0.1")));
  EXPECT_FALSE(ss::Contains(*ss::ParseCidr("10.0.0.0/8"), *ss::ParseIp("11.0.0.1")));
}

TEST(ScoreServerLog, HoldsNoScoreCodeAndNothingUnprintable) {
  EXPECT_EQ(ss::TargetForLog("/cgi/version.pl?hs&prg=Drainfall&inf=SECRETCODE"),
            "/cgi/version.pl?hs&prg=Drainfall&inf=...");
  EXPECT_EQ(ss::TargetForLog("/cgi/version.pl?inf=A&inf=B&x=1"), "/cgi/version.pl?inf=...&inf=...&x=1");
  EXPECT_EQ(ss::LogSafe("a\nb\x01\\"), "a\\x0ab\\x01\\x5c");
}

namespace {

// Servers in front of a database of each engine, with chosen limits.
class ScoreServerFaults : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string why;
    where_ = FreshDatabase(GetParam(), dir_, &why);
    if (where_.empty()) GTEST_SKIP() << "PostgreSQL not available: " << why;
  }
  testing_support::TempDir dir_;
  std::string where_;
};

INSTANTIATE_TEST_SUITE_P(Engines, ScoreServerFaults, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

// A database that stops or hangs: PostgreSQL's own faults.
class ScoreServerOutage : public ScoreServerFaults {};
INSTANTIATE_TEST_SUITE_P(Engines, ScoreServerOutage, testing::Values(Engine::Postgres), EngineName);

}  // namespace

TEST_P(ScoreServerFaults, TheTrustedProxyRuleDecidesWhoTheClientIs) {
  ss::FrontLimits limits;
  limits.trustedProxies = {*ss::ParseCidr("127.0.0.2/32")};
  Instance server(where_, limits, {1000, 900, 2});
  ASSERT_GT(server.port, 0);
  const std::string version = "/cgi/version.pl?version&prg=Drainfall";
  auto from = [&](const std::string& address, const std::string& forwarded) {
    return server.Get(version, address, forwarded.empty() ? "" : "X-Forwarded-For: " + forwarded + "\r\n").status;
  };
  // Through the proxy: the client it names has its own two tokens.
  EXPECT_EQ(from("127.0.0.2", "198.51.100.7"), 200);
  EXPECT_EQ(from("127.0.0.2", "203.0.113.1, 198.51.100.7"), 200);
  EXPECT_EQ(from("127.0.0.2", "198.51.100.7"), 429);
  EXPECT_EQ(from("127.0.0.2", "198.51.100.8"), 200);
  // Straight to the server: a header of one's own choosing changes nothing.
  EXPECT_EQ(from("127.0.0.1", "192.0.2.1"), 200);
  EXPECT_EQ(from("127.0.0.1", "192.0.2.2"), 200);
  EXPECT_EQ(from("127.0.0.1", "192.0.2.3"), 429);
  // What the proxy names must be an address.
  EXPECT_EQ(from("127.0.0.2", "1.2.3.4, "), 400);
  EXPECT_EQ(from("127.0.0.2", "unknown"), 400);
}

TEST_P(ScoreServerFaults, ASlowReaderDoesNotDelayAnOrdinaryRequest) {
  ss::FrontLimits limits;
  limits.workers = 4;
  limits.writeSeconds = 3;
  Instance server(where_, limits, {10000, 900, 0});
  ASSERT_GT(server.port, 0);
  // A table page of about 47 KB: names and countries full of characters
  // that grow when escaped.
  for (int i = 0; i < 100; ++i)
    ASSERT_TRUE(server.store->Add(
        {1, std::string(38, '"') + std::to_string(i % 10) + "&", 1000 + i, std::string(40, '&')}, nullptr));
  const std::string table = "GET /cgi/version.pl?prg=Drainfall&show&type=1 HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_GT(server.Get("/cgi/version.pl?prg=Drainfall&show&type=1").body.size(), 40000u);
  std::string pipelined;
  // More than the socket buffers on both sides hold (about 7 MB each).
  for (int i = 0; i < 150; ++i) pipelined += table;
  std::vector<int> readers;
  for (int i = 0; i < 8; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(server.port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ::send(fd, pipelined.data(), pipelined.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    readers.push_back(fd);  // and never read
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 3; ++i) {
    const auto answer = server.Get("/cgi/version.pl?version&prg=Drainfall", "127.0.0.3");
    EXPECT_EQ(answer.status, 200) << answer.error;
    // Generous: a fault bound, not a speed test (the old front took 5 s).
    EXPECT_LT(answer.seconds, 1.0);
  }
  // The readers' replies are given up when their time is over (polled: a
  // sanitizer build reaches that point later).
  std::string metrics;
  for (int tries = 0; tries < 40; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    metrics = server.Get("/metrics").body;
    if (tries >= 13 && Contains(metrics, "scoreserver_replies_waiting_for_client 0")) break;
  }
  EXPECT_TRUE(Contains(metrics, "scoreserver_replies_waiting_for_client 0")) << metrics;
  EXPECT_FALSE(Contains(metrics, "scoreserver_replies_cut_total 0\n")) << metrics;
  for (int fd : readers) ::close(fd);
}

TEST_P(ScoreServerOutage, ADatabaseStoppedGives503AndStartedAgainLosesNothing) {
  auto& cluster = testing_support::PostgresCluster::Shared();
  Instance server(where_, {}, {}, QuickLimits());
  ASSERT_GT(server.port, 0);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(server.Get(SubmitTarget("Before" + std::to_string(i), server.NewToken())).status, 200);
  const std::string waiting = server.NewToken();
  ASSERT_FALSE(waiting.empty());

  ASSERT_TRUE(cluster.Stop());
  auto bounded = [&](const std::string& target) {
    const auto answer = server.Get(target);
    EXPECT_LT(answer.seconds, 5.0) << target;
    return answer;
  };
  EXPECT_EQ(bounded("/healthz").status, 503);
  const auto page = bounded("/cgi/version.pl?prg=Drainfall&show&type=0");
  EXPECT_EQ(page.status, 503);
  EXPECT_TRUE(Contains(page.body, "unavailable")) << page.body;
  EXPECT_FALSE(Contains(page.body, "No scores yet")) << page.body;
  EXPECT_EQ(bounded("/cgi/version.pl?version&prg=Drainfall").status, 503);
  EXPECT_EQ(bounded(SubmitTarget("Waited", waiting)).status, 503);

  ASSERT_TRUE(cluster.Start());
  int health = 0;
  const auto start = std::chrono::steady_clock::now();
  while (health != 200 && SecondsSince(start) < 20) {
    health = server.Get("/healthz").status;
    if (health != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(health, 200);
  EXPECT_EQ(server.Get(SubmitTarget("Waited", waiting)).status, 200);
  const auto counts = server.store->NameCounts("");
  for (const char* name : {"Before0", "Before1", "Before2", "Waited"})
    EXPECT_EQ(counts.count(name) ? counts.at(name) : 0, 1) << name;
  EXPECT_EQ(server.store->Top(0, 100).size(), 4u);
}

TEST_P(ScoreServerOutage, AHungDatabaseIsAnsweredWithinTheTimeLimits) {
  auto& cluster = testing_support::PostgresCluster::Shared();
  Instance server(where_, {}, {}, QuickLimits());
  ASSERT_GT(server.port, 0);
  ASSERT_EQ(server.Get(SubmitTarget("Early", server.NewToken())).status, 200);
  const std::string waiting = server.NewToken();
  ASSERT_FALSE(waiting.empty());
  {
    ThawAtEnd thaw;
    ASSERT_TRUE(cluster.Freeze());
    // Several at once too: none may wait for another's time-out.
    std::vector<std::thread> clients;
    std::vector<ss::probe::Answer> answers(8);
    const std::vector<std::string> targets = {"/healthz", "/cgi/version.pl?version&prg=Drainfall",
                                              "/cgi/version.pl?prg=Drainfall&show&type=0",
                                              SubmitTarget("Waited", waiting)};
    for (std::size_t i = 0; i < answers.size(); ++i)
      clients.emplace_back([&, i] { answers[i] = server.Get(targets[i % targets.size()]); });
    for (auto& t : clients) t.join();
    for (std::size_t i = 0; i < answers.size(); ++i) {
      EXPECT_EQ(answers[i].status, 503) << targets[i % targets.size()] << ": " << answers[i].error;
      // The limits are 1 s each (a free connection, connecting, a statement).
      EXPECT_LT(answers[i].seconds, 5.0) << targets[i % targets.size()];
    }
    EXPECT_EQ(server.Get("/healthz").status, 503);
  }
  int health = 0;
  const auto start = std::chrono::steady_clock::now();
  while (health != 200 && SecondsSince(start) < 20) {
    health = server.Get("/healthz").status;
    if (health != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(health, 200);
  // The submission that got 503 may have reached the stopped database and
  // been carried out when it went on (a time-out cannot tell): sent again,
  // it is stored now or refused as used, and either way stored once.
  const int again = server.Get(SubmitTarget("Waited", waiting)).status;
  EXPECT_TRUE(again == 200 || again == 403) << again;
  EXPECT_EQ(server.store->NameCounts("Waited").size(), 1u);
  EXPECT_EQ(server.store->NameCounts("Waited").begin()->second, 1);
  EXPECT_EQ(server.store->Top(0, 100).size(), 2u);
}

TEST_P(ScoreServerFaults, SigtermAnswersEveryRequestInFlightThenExitsZero) {
  const std::string db = where_;
  ServerProcess server({"--port", "0", "--db", db, "--workers", "4", "--tokens-per-minute", "0"});
  const int port = PortFrom(server.ReadLine());
  ASSERT_GT(port, 0);
  std::atomic<bool> stop{false};
  std::atomic<int> inFlight{0}, maxAtSignal{-1};
  std::mutex mutex;
  std::vector<std::string> accepted, cut;
  std::vector<std::thread> clients;
  for (int c = 0; c < 16; ++c)
    clients.emplace_back([&, c] {
      for (int r = 0; !stop; ++r) {
        ++inFlight;
        const auto version = ss::probe::Get("127.0.0.1", port, "/cgi/version.pl?version&prg=Drainfall", 20);
        std::string token = version.status == 200 ? sc::TokenFromVersionReply(version.body) : "";
        ss::probe::Answer sent;
        const std::string name = "Term" + std::to_string(c) + "x" + std::to_string(r);
        if (!token.empty()) sent = ss::probe::Get("127.0.0.1", port, SubmitTarget(name, token), 20);
        --inFlight;
        std::lock_guard lock(mutex);
        // Refused at the door (the listener closed) is fine; cut is not.
        for (const ss::probe::Answer* a : {&version, static_cast<const ss::probe::Answer*>(&sent)})
          if (!a->ok && !a->error.empty() && !Contains(a->error, "cannot connect"))
            cut.push_back(name + ": " + a->error);
        if (sent.ok && sent.status == 200) accepted.push_back(name);
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  maxAtSignal = inFlight.load();
  stop = true;
  ::kill(server.Pid(), SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  for (auto& t : clients) t.join();
  EXPECT_EQ(server.Wait(), 0);
  EXPECT_LT(SecondsSince(start), 12.0);
  EXPECT_GT(maxAtSignal.load(), 0);
  EXPECT_TRUE(cut.empty()) << cut.size() << " cut, the first: " << cut.front();
  EXPECT_TRUE(server.WaitFor("stopped: every request received was answered"));
  std::string error;
  auto store = ss::ScoreStore::Open(db, &error);
  ASSERT_TRUE(store) << error;
  const auto counts = store->NameCounts("Term");
  EXPECT_EQ(counts.size(), accepted.size());
  for (const auto& name : accepted) EXPECT_EQ(counts.count(name) ? counts.at(name) : 0, 1) << name;
}

TEST(ScoreServerProgram, LogsEachRequestWithoutTheCodeAndServesMetricsToLoopbackOnly) {
  testing_support::TempDir dir;
  ServerProcess server({"--port", "0", "--db", (dir.Path() / "scores.db").string(), "--key", "w"});
  const int port = PortFrom(server.ReadLine());
  ASSERT_GT(port, 0);
  const std::string address = "http://127.0.0.1:" + std::to_string(port);
  ASSERT_EQ(sc::Submit({address, 'w'}, {1, "Logged", 4321, "Fiji"}), sc::SubmitOutcome::Sent);
  const auto metrics = ss::probe::Get("127.0.0.1", port, "/metrics", 10);
  EXPECT_EQ(metrics.status, 200);
  for (const char* line : {"scoreserver_requests_total{path=\"/cgi/version.pl\",request=\"submit\",status=\"200\"} 1",
                           "scoreserver_requests_total{path=\"/cgi/version.pl\",request=\"version\",status=\"200\"} 1",
                           "scoreserver_tokens_issued_total 1", "scoreserver_tokens_redeemed_total 1",
                           "scoreserver_database_errors_total 0", "scoreserver_open_connections ",
                           "scoreserver_db_pool_in_use 0", "scoreserver_request_duration_seconds_bucket{le=\"+Inf\"} "})
    EXPECT_TRUE(Contains(metrics.body, line)) << line << "\n" << metrics.body;
  // Through a proxy (a header says so) even a loopback client gets nothing.
  EXPECT_EQ(ss::probe::Get("127.0.0.1", port, "/metrics", 10, "X-Forwarded-For: 192.0.2.9\r\n").status, 404);
  EXPECT_EQ(server.Stop(), 0);
  bool submitLogged = false;
  for (const auto& line : server.Lines()) {
    EXPECT_FALSE(Contains(line, "inf=") && !Contains(line, "inf=...")) << line;
    if (Contains(line, "127.0.0.1 GET /cgi/version.pl?hs&prg=Drainfall&inf=... 200 ")) submitLogged = true;
  }
  EXPECT_TRUE(submitLogged);
}

TEST(ScoreServerProgram, MetricsBindServesMetricsThereAndNotOnTheMainPort) {
  testing_support::TempDir dir;
  ServerProcess server({"--port", "0", "--db", (dir.Path() / "scores.db").string(), "--metrics-bind", "127.0.0.1:0"});
  const int port = PortFrom(server.ReadLine());
  ASSERT_GT(port, 0);
  ASSERT_TRUE(server.WaitFor("/metrics on 127.0.0.1:"));
  int metricsPort = -1;
  for (const auto& line : server.Lines())
    if (const auto at = line.find("/metrics on 127.0.0.1:"); at != std::string::npos)
      metricsPort = std::atoi(line.c_str() + at + 22);
  ASSERT_GT(metricsPort, 0);
  EXPECT_EQ(ss::probe::Get("127.0.0.1", port, "/metrics", 10).status, 404);
  EXPECT_EQ(ss::probe::Get("127.0.0.1", metricsPort, "/metrics", 10).status, 200);
  EXPECT_EQ(ss::probe::Get("127.0.0.1", metricsPort, "/healthz", 10).status, 200);
  EXPECT_EQ(ss::probe::Get("127.0.0.1", metricsPort, "/cgi/version.pl?version&prg=Drainfall", 10).status, 404);
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerProgram, DescriptorsForThePoolAreKeptAndAFullHouseDoesNotSpin) {
  testing_support::TempDir dir;
  std::string why;
  const std::string where = FreshDatabase(Engine::Postgres, dir, &why);
  if (where.empty()) GTEST_SKIP() << "PostgreSQL not available: " << why;
  {
    // No room for clients at all: said at once.
    ServerProcess tooMany({"--port", "0", "--db", where, "--db-connections", "200"}, 100);
    EXPECT_EQ(tooMany.Wait(), 1);
    bool said = false;
    for (const auto& line : tooMany.Lines()) said = said || Contains(line, "descriptor limit");
    EXPECT_TRUE(said);
  }
  ServerProcess server({"--port", "0", "--db", where, "--db-connections", "30", "--workers", "4"}, 100);
  const int port = PortFrom(server.ReadLine());
  ASSERT_GT(port, 0);
  std::vector<int> held;
  for (int i = 0; i < 60; ++i)
    held.push_back(ss::probe::Connect("127.0.0.1", port, "127.0.0." + std::to_string(10 + i)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto cpu = [&] {
    std::ifstream stat("/proc/" + std::to_string(server.Pid()) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
      if (i == 14 || i == 15) ticks += std::stoll(field);
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
  };
  const double before = cpu();
  const auto full = ss::probe::Get("127.0.0.1", port, "/cgi/version.pl?version&prg=Drainfall", 10, "", "127.0.0.200");
  EXPECT_TRUE(full.ok) << full.error;  // 503 "too many connections" or 200: an answer, at once
  EXPECT_LT(full.seconds, 1.0);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT(cpu() - before, 0.3);  // no spinning
  // The pool still works: the database needs descriptors the clients could not take.
  for (int fd : held)
    if (fd >= 0) ::close(fd);
  int status = 0;
  for (int i = 0; i < 50 && status != 200; ++i) {
    status = ss::probe::Get("127.0.0.1", port, "/cgi/version.pl?version&prg=Drainfall", 10, "", "127.0.0.201").status;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, 200);
  EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerOrigins, OnlyAnOriginAsABrowserNamesItIsTaken) {
  const struct {
    const char* given;
    bool taken;
  } cases[] = {
      {"http://127.0.0.1:8000", true},
      {"https://games.example.org", true},
      {"http://[::1]:8080", true},
      {"*", false},
      {"null", false},
      {"games.example.org", false},
      {"ftp://games.example.org", false},
      {"https://games.example.org/", false},
      {"https://games.example.org/play", false},
      {"https://Games.Example.org", false},  // browsers send lower case: this would never match
      {"https://user@games.example.org", false},
      {"https://games.example.org:", false},
      {"https://games.example.org:123456", false},
      {"https://games.example.org\r\nSet-Cookie: x=1", false},
      {"http://", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!ss::CleanOrigin(c.given).empty(), c.taken) << c.given;
}

TEST_F(ScoreServerFront, PagesFromAllowedOriginsAndOnlyThoseMayReadTheReplies) {
  ss::FrontLimits limits;
  limits.allowedOrigins = {"http://127.0.0.1:8000", "https://games.example.org"};
  auto server = Serve(limits);
  testing_support::TempDir otherDir;
  Instance open((otherDir.Path() / "scores.db").string());  // no --allow-origin: no such headers at all
  const std::string version = "/cgi/version.pl?version&prg=Drainfall";
  const struct {
    const char* what;
    int port;
    std::string method;
    std::string headers;
    const char* status;
    const char* allowed;  // the Access-Control-Allow-Origin value, "" for none
    bool vary;
  } cases[] = {
      {"allowed", server->port, "GET", "Origin: http://127.0.0.1:8000\r\n", " 200 ", "http://127.0.0.1:8000", true},
      {"second allowed", server->port, "GET", "Origin: https://games.example.org\r\n", " 200 ",
       "https://games.example.org", true},
      {"another page", server->port, "GET", "Origin: http://evil.example\r\n", " 200 ", "", true},
      {"an allowed name as a prefix", server->port, "GET", "Origin: http://127.0.0.1:8000.evil.example\r\n", " 200 ",
       "", true},
      {"two origins", server->port, "GET", "Origin: http://127.0.0.1:8000\r\nOrigin: http://evil.example\r\n", " 200 ",
       "", true},
      {"no page", server->port, "GET", "", " 200 ", "", true},
      {"preflight", server->port, "OPTIONS", "Origin: http://127.0.0.1:8000\r\n", " 204 ", "http://127.0.0.1:8000",
       true},
      {"preflight of another page", server->port, "OPTIONS", "Origin: http://evil.example\r\n", " 405 ", "", true},
      {"server without the option", open.port, "GET", "Origin: http://127.0.0.1:8000\r\n", " 200 ", "", false},
  };
  for (const auto& c : cases) {
    const std::string reply =
        Raw(c.port, c.method + " " + version + " HTTP/1.1\r\nHost: x\r\n" + c.headers + "Connection: close\r\n\r\n");
    const std::string head = reply.substr(0, reply.find("\r\n\r\n") + 2);
    EXPECT_TRUE(Contains(head.substr(0, head.find("\r\n")), c.status)) << c.what << ": " << head;
    const std::size_t at = head.find("Access-Control-Allow-Origin: ");
    const std::string allowed = at == std::string::npos ? "" : head.substr(at + 29, head.find("\r\n", at) - at - 29);
    EXPECT_EQ(allowed, c.allowed) << c.what << ": " << head;
    EXPECT_EQ(Contains(head, "Vary: Origin\r\n"), c.vary) << c.what << ": " << head;
  }
}

TEST_F(ScoreServerFront, TheWebRootServesItsOwnFilesAndNothingOutside) {
  namespace fs = std::filesystem;
  const fs::path page = dir_.Path() / "page";
  fs::create_directories(page / "sub");
  std::ofstream(page / "index.html") << "<p>index</p>";
  std::ofstream(page / "drainfall.wasm") << "wasm!";
  std::ofstream(page / "sub" / "note.txt") << "note";
  std::ofstream(page / ".hidden") << "hidden";
  std::ofstream(dir_.Path() / "secret.txt") << "secret";
  fs::create_symlink(dir_.Path() / "secret.txt", page / "out.txt");
  fs::create_symlink(page / "sub" / "note.txt", page / "in.txt");
  fs::create_symlink(dir_.Path(), page / "up");
  auto root = std::make_shared<ss::WebRoot>();
  std::string error;
  ASSERT_TRUE(root->Open(page, &error)) << error;
  ss::FrontLimits limits;
  limits.webRoot = root;
  auto server = Serve(limits);
  const struct {
    const char* target;
    int status;
    const char* body;
    const char* type;
  } cases[] = {
      {"/", 200, "<p>index</p>", "text/html; charset=utf-8"},
      {"/index.html", 200, "<p>index</p>", "text/html; charset=utf-8"},
      {"/drainfall.wasm", 200, "wasm!", "application/wasm"},
      {"/sub/note.txt?v=2", 200, "note", "text/plain; charset=utf-8"},
      {"/in.txt", 200, "note", "text/plain; charset=utf-8"},  // a link that stays inside
      {"/out.txt", 404, nullptr, nullptr},                    // one that leads outside
      {"/up/secret.txt", 404, nullptr, nullptr},
      {"/../secret.txt", 404, nullptr, nullptr},
      {"/sub/../index.html", 404, nullptr, nullptr},
      {"/%2e%2e/secret.txt", 404, nullptr, nullptr},
      {"/sub%2fnote.txt", 404, nullptr, nullptr},
      {"/.hidden", 404, nullptr, nullptr},
      {"/sub", 404, nullptr, nullptr},
      {"/sub/", 404, nullptr, nullptr},
      {"//etc/passwd", 404, nullptr, nullptr},
      {"/missing.js", 404, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const std::string reply =
        Raw(server->port, std::string("GET ") + c.target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(Contains(reply.substr(0, reply.find("\r\n")), " " + std::to_string(c.status) + " "))
        << c.target << ": " << reply.substr(0, 200);
    if (c.body) {
      EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), c.body) << c.target;
      EXPECT_TRUE(Contains(reply, std::string("Content-Type: ") + c.type + "\r\n")) << c.target;
    }
    EXPECT_FALSE(Contains(reply, "secret")) << c.target;
  }
  // The script is still the script, and HEAD gives the head alone.
  EXPECT_EQ(server->Get("/cgi/version.pl?version&prg=Drainfall").status, 200);
  const std::string head = Raw(server->port, "HEAD /drainfall.wasm HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_TRUE(Contains(head, "Content-Length: 5\r\n")) << head;
  EXPECT_EQ(head.substr(head.find("\r\n\r\n") + 4), "");
}
