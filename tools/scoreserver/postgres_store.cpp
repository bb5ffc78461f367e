// The shared engine: PostgreSQL through libpq. A small pool of connections,
// each with the statements prepared once; every change is one statement,
// so it is atomic however many servers share the database.
#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "scoreserver/score_store.h"

namespace scoreserver {

namespace {

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Bumped by hand when a layout needs servers to queue up for the change.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(727118)";

// The tokens an address was given (and its wrong keys) in the last minute
// live in one row per address, as a list of times. The row is locked by
// ON CONFLICT DO UPDATE, which always sees its newest version: two servers
// counting one address at the same moment wait for each other, and the
// limit is exact across every server on the database. $4 is the limit.
#define DRAINFALL_COUNT_USE(WHERE)                                                                      \
  "INSERT INTO address_use AS u (address, times, last_at) VALUES ($2::text, ARRAY[now()], now())"       \
  " ON CONFLICT (address) DO UPDATE"                                                                    \
  " SET times = array(SELECT t FROM unnest(u.times) t WHERE t > now() - interval '1 minute') || now()," \
  " last_at = now() " WHERE " RETURNING 1"

// The statements read as SQL; the formatter would cut them apart.
// clang-format off
const struct {
  const char* name;
  const char* sql;
} kStatements[] = {
    {"add", "INSERT INTO scores (type, name, score, country) VALUES ($1::smallint, $2::text, $3::bigint, $4::text)"},
    {"top",
     "SELECT name, score, country FROM scores WHERE type = $1::smallint ORDER BY score DESC, id ASC LIMIT $2::int"},
    // The count and the insert in one statement; no purge here (a purge in
    // every version query made them wait on each other's row locks): the
    // background purge drops old rows, skipping any that are locked.
    {"issue",
     "WITH slot AS (" DRAINFALL_COUNT_USE(
         "WHERE (SELECT count(*) FROM unnest(u.times) t WHERE t > now() - interval '1 minute') < $4::int") "),"
     " ins AS (INSERT INTO tokens (token, address, issued_at, expires_at)"
     "         SELECT $1::text, $2::text, now(), now() + make_interval(secs => $3::float8) FROM slot RETURNING id)"
     " SELECT id FROM ins"},
    {"issue_free",
     "INSERT INTO tokens (token, address, issued_at, expires_at)"
     " VALUES ($1::text, $2::text, now(), now() + make_interval(secs => $3::float8)) RETURNING id"},
    // The update takes the token's row lock: a second redemption waits for
    // the first to commit, then finds the token used and stores nothing. A
    // token more than capacity ids older than the newest has given way,
    // whether or not the purge has dropped it yet.
    {"redeem",
     "WITH t AS (UPDATE tokens SET used = true"
     "           WHERE token = $1::text AND NOT used AND expires_at > now()"
     "             AND id > (SELECT coalesce(max(id), 0) FROM tokens) - $6::bigint RETURNING id)"
     " INSERT INTO scores (type, name, score, country)"
     " SELECT $2::smallint, $3::text, $4::bigint, $5::text FROM t RETURNING id"},
    // A wrong key: the token used up, and one more use for the address.
    {"spend",
     "WITH t AS (UPDATE tokens SET used = true"
     "           WHERE token = $1::text AND NOT used AND expires_at > now()"
     "             AND id > (SELECT coalesce(max(id), 0) FROM tokens) - $3::bigint RETURNING id),"
     " u AS (" DRAINFALL_COUNT_USE("WHERE EXISTS (SELECT 1 FROM t) AND $4::int > 0") ")"
     " SELECT id FROM t"},
    // A write that proves the database takes them (a full disk fails it):
    // a used, expired token row that the next purge drops.
    {"healthy",
     "INSERT INTO tokens (token, address, issued_at, expires_at, used) VALUES ($1::text, '-', now(), now(), true)"},
    {"names", "SELECT name, count(*) FROM scores WHERE left(name, $2::int) = $1::text GROUP BY name"},
    {"version", "SELECT max(version) FROM schema_version"},
    // In batches, skipping rows another server's purge or a redemption holds.
    {"purge_tokens",
     "WITH gone AS (DELETE FROM tokens WHERE id IN ("
     "   SELECT id FROM tokens WHERE expires_at <= now() OR id <= (SELECT coalesce(max(id), 0) FROM tokens) - $1::bigint"
     "   ORDER BY id LIMIT 2000 FOR UPDATE SKIP LOCKED) RETURNING 1)"
     " SELECT count(*) FROM gone"},
    {"purge_addresses",
     "WITH gone AS (DELETE FROM address_use WHERE address IN ("
     "   SELECT address FROM address_use WHERE last_at <= now() - interval '1 minute'"
     "   LIMIT 2000 FOR UPDATE SKIP LOCKED) RETURNING 1)"
     " SELECT count(*) FROM gone"},
};
// clang-format on

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// libpq's message on one line: its line breaks and tabs as single spaces.
std::string Trimmed(const char* message) {
  std::string text;
  for (const char* p = message ? message : ""; *p; ++p) {
    const bool space = *p == '\n' || *p == '\t' || *p == '\r' || *p == ' ';
    if (!space) text += *p;
    else if (!text.empty() && text.back() != ' ') text += ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool Ok(const Result& r) {
  if (!r) return false;
  const ExecStatusType s = PQresultStatus(r.get());
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Waits until the socket is ready (for reading, or writing) or the deadline.
bool WaitSocket(PGconn* c, bool write, Clock::time_point deadline) {
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{PQsocket(c), short(write ? POLLOUT : POLLIN), 0};
    const int n = ::poll(&p, 1, int(std::min<long long>(left, 1000)));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// The answer to what was just sent on c, within the deadline. On a timeout
// or a broken connection *broken is set: the connection must be dropped.
Result Collect(PGconn* c, Clock::time_point deadline, double seconds, std::string* error, bool* broken) {
  // Whatever is still buffered for the server goes first.
  while (true) {
    const int f = PQflush(c);
    if (f == 0) break;
    if (f < 0 || !WaitSocket(c, true, deadline)) {
      *error = f < 0 ? Trimmed(PQerrorMessage(c)) : "no answer in " + std::to_string(seconds) + " s";
      *broken = true;
      return nullptr;
    }
  }
  Result first;
  while (true) {
    while (PQisBusy(c)) {
      if (!WaitSocket(c, false, deadline)) {
        *error = "no answer in " + std::to_string(int(seconds * 1000)) + " ms";
        *broken = true;
        return nullptr;
      }
      if (!PQconsumeInput(c)) {
        *error = Trimmed(PQerrorMessage(c));
        *broken = true;
        return nullptr;
      }
    }
    PGresult* r = PQgetResult(c);
    if (!r) break;
    if (!first) first.reset(r);
    else PQclear(r);
  }
  if (!Ok(first)) {
    *error = first ? Trimmed(PQresultErrorMessage(first.get())) : Trimmed(PQerrorMessage(c));
    if (error->empty()) *error = "no result";
    *broken = PQstatus(c) == CONNECTION_BAD;
    return nullptr;
  }
  return first;
}

class PostgresStore final : public ScoreStore {
 public:
  PostgresStore(std::string conninfo, const TokenRules& rules, const DbLimits& limits)
      : ScoreStore(rules), conninfo_(std::move(conninfo)), limits_(limits) {}
  ~PostgresStore() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    purgeWake_.notify_all();
    if (purger_.joinable()) purger_.join();
    for (PGconn* c : idle_)
      if (c) PQfinish(c);
  }

  bool Connect(int count, std::string* error) {
    stats_.poolSize = count;
    for (int i = 0; i < count; ++i) {
      PGconn* c = Open(error, i == 0);
      if (!c) return false;
      idle_.push_back(c);
    }
    if (limits_.purgeSeconds > 0) purger_ = std::thread([this] { PurgeLoop(); });
    return true;
  }

  bool Add(const ScoreRow& row, std::string* error) override {
    const std::string type = std::to_string(row.type), score = std::to_string(row.score);
    std::string why;
    const bool ok = bool(Query("add", {type.c_str(), row.name.c_str(), score.c_str(), row.country.c_str()}, &why));
    if (!ok && error) *error = why;
    return ok;
  }

  bool ReadTop(int type, int limit, std::vector<ScoreRow>* rows) override {
    rows->clear();
    const std::string t = std::to_string(type), n = std::to_string(limit);
    Result r = Query("top", {t.c_str(), n.c_str()});
    if (!r) return false;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
      ScoreRow row;
      row.type = type;
      row.name = PQgetvalue(r.get(), i, 0);
      row.score = std::strtoll(PQgetvalue(r.get(), i, 1), nullptr, 10);
      row.country = PQgetvalue(r.get(), i, 2);
      rows->push_back(std::move(row));
    }
    return true;
  }

  TokenIssue IssueToken(const std::string& token, const std::string& address) override {
    const std::string lifetime = std::to_string(rules_.lifetimeSeconds),
                      perMinute = std::to_string(rules_.perAddressPerMinute);
    Result r = rules_.perAddressPerMinute > 0
                   ? Query("issue", {token.c_str(), address.c_str(), lifetime.c_str(), perMinute.c_str()})
                   : Query("issue_free", {token.c_str(), address.c_str(), lifetime.c_str()});
    if (!r) return TokenIssue::Failed;
    return PQntuples(r.get()) == 1 ? TokenIssue::Issued : TokenIssue::AddressBusy;
  }

  Redemption Redeem(const std::string& token, const ScoreRow& row) override {
    const std::string type = std::to_string(row.type), score = std::to_string(row.score),
                      capacity = std::to_string(rules_.capacity);
    // Tried again after a lost connection: if the first try did commit, the
    // token is used by then and the score is not stored twice.
    Result r = Query("redeem", {token.c_str(), type.c_str(), row.name.c_str(), score.c_str(), row.country.c_str(),
                                capacity.c_str()});
    if (!r) return Redemption::Failed;
    return PQntuples(r.get()) == 1 ? Redemption::Stored : Redemption::UnknownToken;
  }

  Redemption Spend(const std::string& token, const std::string& address) override {
    const std::string capacity = std::to_string(rules_.capacity),
                      perMinute = std::to_string(rules_.perAddressPerMinute);
    Result r = Query("spend", {token.c_str(), address.c_str(), capacity.c_str(), perMinute.c_str()});
    if (!r) return Redemption::Failed;
    return PQntuples(r.get()) == 1 ? Redemption::Stored : Redemption::UnknownToken;
  }

  std::map<std::string, int> NameCounts(const std::string& prefix) override {
    const std::string length = std::to_string(prefix.size());
    std::map<std::string, int> counts;
    Result r = Query("names", {prefix.c_str(), length.c_str()});
    if (r)
      for (int i = 0; i < PQntuples(r.get()); ++i)
        counts[PQgetvalue(r.get(), i, 0)] = std::atoi(PQgetvalue(r.get(), i, 1));
    return counts;
  }

  bool Healthy() override {
    const std::string mark = "health:" + NewToken();
    return bool(Query("healthy", {mark.c_str()}));
  }

  bool Purge() override {
    const std::string capacity = std::to_string(rules_.capacity);
    for (int round = 0; round < 100; ++round) {
      Result r = Query("purge_tokens", {capacity.c_str()});
      if (!r) return false;
      if (std::atoi(PQgetvalue(r.get(), 0, 0)) < 2000) break;
    }
    return bool(Query("purge_addresses", {}));
  }

  int SchemaVersionStored() override {
    Result r = Query("version", {});
    return r && PQntuples(r.get()) == 1 ? std::atoi(PQgetvalue(r.get(), 0, 0)) : -1;
  }

 private:
  // A new connection within the connect limit, with the statements prepared
  // and the server's own statement timeout set; nullptr and a reason.
  PGconn* Open(std::string* error, bool migrate = false) {
    const auto deadline = After(limits_.connectSeconds);
    PGconn* c = PQconnectStart(conninfo_.c_str());
    if (!c) {
      *error = "out of memory";
      return nullptr;
    }
    auto fail = [&](const std::string& why) -> PGconn* {
      *error = why;
      PQfinish(c);
      return nullptr;
    };
    if (PQstatus(c) == CONNECTION_BAD) return fail(Trimmed(PQerrorMessage(c)));
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
      if (state == PGRES_POLLING_FAILED) return fail(Trimmed(PQerrorMessage(c)));
      if (!WaitSocket(c, state == PGRES_POLLING_WRITING, deadline))
        return fail("no connection in " + std::to_string(int(limits_.connectSeconds * 1000)) + " ms");
      state = PQconnectPoll(c);
    }
    // "already exists, skipping" and the like are not for the log.
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    bool broken = false;
    // The server stops a statement that runs away by itself too.
    const std::string timeout = "SET statement_timeout = " + std::to_string(int(limits_.statementSeconds * 1000));
    if (!PQsendQuery(c, timeout.c_str()) ||
        !Collect(c, After(limits_.statementSeconds), limits_.statementSeconds, error, &broken))
      return fail(*error);
    // The first connection makes or updates the tables, before anything
    // is prepared against them.
    if (migrate && !Migrate(c, error)) return fail(*error);
    for (const auto& s : kStatements) {
      if (!PQsendPrepare(c, s.name, s.sql, 0, nullptr) ||
          !Collect(c, After(limits_.statementSeconds), limits_.statementSeconds, error, &broken))
        return fail(std::string("cannot prepare ") + s.name + ": " + *error);
    }
    return c;
  }

  static bool Exec(PGconn* c, const char* sql, std::string* error) {
    Result r(PQexec(c, sql));
    if (Ok(r)) return true;
    if (error) *error = Trimmed(PQerrorMessage(c));
    return false;
  }

  // Servers starting together take turns; each step is safe to run again.
  static bool Migrate(PGconn* c, std::string* error) {
    if (!Exec(c, "BEGIN", error)) return false;
    auto fail = [&] {
      Exec(c, "ROLLBACK", nullptr);
      return false;
    };
    if (!Exec(c, kSchemaLock, error) ||
        !Exec(c, "CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)", error))
      return fail();
    Result r(PQexec(c, "SELECT coalesce(max(version), 0) FROM schema_version"));
    if (!Ok(r) || PQntuples(r.get()) != 1) return fail();
    const int stored = std::atoi(PQgetvalue(r.get(), 0, 0));
    if (stored > kSchemaVersion) {
      *error = "the database was made by a newer score server (layout " + std::to_string(stored) + ")";
      return fail();
    }
    if (stored < 1) {
      const char* layout1 =
          "CREATE TABLE IF NOT EXISTS scores ("
          "  id bigserial PRIMARY KEY,"
          "  type smallint NOT NULL CHECK (type BETWEEN 0 AND 2),"
          "  name text NOT NULL,"
          "  score bigint NOT NULL,"
          "  country text NOT NULL,"
          "  sent_at timestamptz NOT NULL DEFAULT now());"
          "CREATE INDEX IF NOT EXISTS scores_by_type ON scores (type, score DESC, id);"
          "CREATE TABLE IF NOT EXISTS tokens ("
          "  id bigserial PRIMARY KEY,"
          "  token text NOT NULL UNIQUE,"
          "  address text NOT NULL,"
          "  issued_at timestamptz NOT NULL,"
          "  expires_at timestamptz NOT NULL,"
          "  used boolean NOT NULL DEFAULT false);"
          "CREATE INDEX IF NOT EXISTS tokens_by_address ON tokens (address, issued_at);"
          "CREATE INDEX IF NOT EXISTS tokens_by_expiry ON tokens (expires_at);";
      if (!Exec(c, layout1, error)) return fail();
    }
    if (stored < 2) {
      const char* layout2 =
          "CREATE TABLE IF NOT EXISTS address_use ("
          "  address text PRIMARY KEY,"
          "  times timestamptz[] NOT NULL,"
          "  last_at timestamptz NOT NULL);"
          "DELETE FROM schema_version;"
          "INSERT INTO schema_version VALUES (2);";
      if (!Exec(c, layout2, error)) return fail();
    }
    return Exec(c, "COMMIT", error);
  }

  // Runs one prepared statement on a pooled connection, every step within
  // its time limit. A connection lost (a database restart) is opened again
  // and the statement gets one more try. After the database failed to
  // answer, requests fail at once until the retry time, when one request
  // tries for all. nullptr (and a reason) when it did not work.
  Result Query(const char* name, std::initializer_list<const char*> values, std::string* why = nullptr) {
    std::string ignored;
    if (!why) why = &ignored;
    const std::vector<const char*> params(values);
    PGconn* c = nullptr;
    bool probe = false;
    {
      std::unique_lock lock(mutex_);
      if (down_) {
        if (probing_ || Clock::now() < retryAt_) {
          *why = "the database is not answering";
          return nullptr;
        }
        probing_ = probe = true;
      }
      if (!freed_.wait_for(lock, std::chrono::duration<double>(limits_.poolWaitSeconds),
                           [&] { return !idle_.empty(); })) {
        if (probe) probing_ = false;
        lock.unlock();
        ++stats_.poolTimeouts;
        *why = "no free database connection in " + std::to_string(int(limits_.poolWaitSeconds * 1000)) + " ms";
        LogPoolTimeout();
        return nullptr;
      }
      // The database may have failed while this request waited.
      if (down_ && !probe && Clock::now() < retryAt_) {
        freed_.notify_one();
        *why = "the database is not answering";
        return nullptr;
      }
      c = idle_.back();
      idle_.pop_back();
      ++stats_.poolInUse;
    }
    Result result;
    bool reachable = true;
    for (int attempt = 0; attempt < 2 && !result; ++attempt) {
      if (!c || PQstatus(c) != CONNECTION_OK) {
        if (c) PQfinish(c);
        c = Open(why);
        if (!c) {
          // Refused at once (stopped, restarting): the next request may try
          // again at no cost. Silent until the time limit (hung): the
          // requests after it fail at once until the retry time.
          reachable = why->rfind("no connection in", 0) != 0;
          break;
        }
      }
      bool broken = false;
      if (!PQsendQueryPrepared(c, name, int(params.size()), params.data(), nullptr, nullptr, 0)) {
        *why = Trimmed(PQerrorMessage(c));
        broken = true;
      } else {
        result = Collect(c, After(limits_.statementSeconds), limits_.statementSeconds, why, &broken);
      }
      if (!result && broken) {
        // Hung or lost: the connection is unusable either way.
        PQfinish(c);
        c = nullptr;
        if (why->rfind("no answer", 0) == 0) {
          reachable = false;
          break;  // a database that does not answer is not asked again now
        }
        continue;
      }
      break;  // an answer, or an error the database itself gave
    }
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(c);
      --stats_.poolInUse;
      if (probe) probing_ = false;
      if (!reachable) {
        down_ = true;
        retryAt_ = After(limits_.retrySeconds);
      } else {
        down_ = false;
      }
    }
    freed_.notify_one();
    if (result) Answered();
    else Failed(std::string(name) + ": " + *why);
    return result;
  }

  void LogPoolTimeout() {
    const auto now = Clock::now();
    std::lock_guard lock(mutex_);
    if (now - lastPoolLog_ < std::chrono::seconds(10)) return;
    lastPoolLog_ = now;
    LogLine(LogLevel::Warning,
            "every database connection busy for " + std::to_string(int(limits_.poolWaitSeconds * 1000)) + " ms: " +
                std::to_string(stats_.poolTimeouts.load()) + " requests answered 503 so far (raise --db-connections?)");
  }

  // Old tokens go in the background, in batches that skip locked rows.
  void PurgeLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      purgeWake_.wait_for(lock, std::chrono::duration<double>(limits_.purgeSeconds));
      if (stopping_) break;
      if (down_) continue;
      lock.unlock();
      Purge();
      lock.lock();
    }
  }

  std::string conninfo_;
  DbLimits limits_;
  std::mutex mutex_;
  std::condition_variable freed_, purgeWake_;
  std::vector<PGconn*> idle_;  // nullptr: a connection to open again on use
  bool down_ = false, probing_ = false, stopping_ = false;
  Clock::time_point retryAt_{}, lastPoolLog_{};
  std::thread purger_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo, const TokenRules& rules, int connections,
                                              const DbLimits& limits, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  auto store = std::make_unique<PostgresStore>(conninfo, rules, limits);
  if (!store->Connect(connections < 1 ? 1 : connections, error)) return nullptr;
  return store;
}

std::string DescribePostgres(const std::string& conninfo) {
  // Host, port, database and user: never the password.
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
  if (!options) return "PostgreSQL (unreadable connection string)";
  std::string user, host, port, dbname;
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    if (!o->val) continue;
    const std::string k = o->keyword;
    if (k == "user") user = o->val;
    if (k == "host") host = o->val;
    if (k == "port") port = o->val;
    if (k == "dbname") dbname = o->val;
  }
  PQconninfoFree(options);
  std::string out = "PostgreSQL ";
  if (!user.empty()) out += user + "@";
  out += host.empty() ? "localhost" : host;
  if (!port.empty()) out += ":" + port;
  if (!dbname.empty()) out += "/" + dbname;
  return out;
}

}  // namespace scoreserver
