// The shared engine: PostgreSQL through libpq. A small pool of connections,
// each with the statements prepared once; every change is one statement,
// so it is atomic however many servers share the database.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "scoreserver/score_store.h"

namespace scoreserver {

namespace {

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Bumped by hand when a layout needs servers to queue up for the change.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(727118)";

const struct {
  const char* name;
  const char* sql;
} kStatements[] = {
    {"add", "INSERT INTO scores (type, name, score, country) VALUES ($1::smallint, $2::text, $3::bigint, $4::text)"},
    {"top",
     "SELECT name, score, country FROM scores WHERE type = $1::smallint ORDER BY score DESC, id ASC LIMIT $2::int"},
    // The count, the insert and the purge in one statement. Two servers
    // counting one address at the same moment may each let one more in;
    // the cap is about floods, not single tokens.
    {"issue",
     "WITH recent AS (SELECT count(*) AS n FROM tokens"
     "                WHERE address = $2::text AND issued_at > now() - interval '1 minute'),"
     " ins AS (INSERT INTO tokens (token, address, issued_at, expires_at)"
     "         SELECT $1::text, $2::text, now(), now() + make_interval(secs => $3::float8) FROM recent"
     "         WHERE $4::int <= 0 OR n < $4::int RETURNING id),"
     " purge AS (DELETE FROM tokens WHERE expires_at <= now() OR id <= (SELECT id FROM ins) - $5::bigint)"
     " SELECT id FROM ins"},
    // The update takes the token's row lock: a second redemption waits for
    // the first to commit, then finds the token used and stores nothing.
    {"redeem",
     "WITH t AS (UPDATE tokens SET used = true"
     "           WHERE token = $1::text AND NOT used AND expires_at > now() RETURNING id)"
     " INSERT INTO scores (type, name, score, country)"
     " SELECT $2::smallint, $3::text, $4::bigint, $5::text FROM t RETURNING id"},
    {"healthy", "SELECT 1"},
    {"names", "SELECT name, count(*) FROM scores WHERE left(name, $2::int) = $1::text GROUP BY name"},
    {"version", "SELECT max(version) FROM schema_version"},
};

bool Ok(const Result& r) {
  if (!r) return false;
  const ExecStatusType s = PQresultStatus(r.get());
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

class PostgresStore final : public ScoreStore {
 public:
  PostgresStore(std::string conninfo, const TokenRules& rules) : ScoreStore(rules), conninfo_(std::move(conninfo)) {}
  ~PostgresStore() override {
    for (PGconn* c : idle_) PQfinish(c);
  }

  bool Connect(int count, std::string* error) {
    for (int i = 0; i < count; ++i) {
      PGconn* c = PQconnectdb(conninfo_.c_str());
      if (PQstatus(c) != CONNECTION_OK) {
        *error = PQerrorMessage(c);
        while (!error->empty() && error->back() == '\n') error->pop_back();
        PQfinish(c);
        return false;
      }
      // "already exists, skipping" and the like are not for the log.
      PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
      idle_.push_back(c);
      if (i == 0 && !Migrate(c, error)) return false;
      if (!Prepare(c, error)) return false;
    }
    return true;
  }

  bool Add(const ScoreRow& row, std::string* error) override {
    const std::string type = std::to_string(row.type), score = std::to_string(row.score);
    bool ok = false;
    Use([&](PGconn* c) {
      const char* values[] = {type.c_str(), row.name.c_str(), score.c_str(), row.country.c_str()};
      Result r(PQexecPrepared(c, "add", 4, values, nullptr, nullptr, 0));
      ok = Ok(r);
      if (!ok && error) *error = PQerrorMessage(c);
      return ok;
    });
    return ok;
  }

  std::vector<ScoreRow> Top(int type, int limit) override {
    const std::string t = std::to_string(type), n = std::to_string(limit);
    std::vector<ScoreRow> rows;
    Use([&](PGconn* c) {
      const char* values[] = {t.c_str(), n.c_str()};
      Result r(PQexecPrepared(c, "top", 2, values, nullptr, nullptr, 0));
      if (!Ok(r)) return false;
      for (int i = 0; i < PQntuples(r.get()); ++i) {
        ScoreRow row;
        row.type = type;
        row.name = PQgetvalue(r.get(), i, 0);
        row.score = std::strtoll(PQgetvalue(r.get(), i, 1), nullptr, 10);
        row.country = PQgetvalue(r.get(), i, 2);
        rows.push_back(std::move(row));
      }
      return true;
    });
    return rows;
  }

  TokenIssue IssueToken(const std::string& token, const std::string& address) override {
    const std::string lifetime = std::to_string(rules_.lifetimeSeconds),
                      perMinute = std::to_string(rules_.perAddressPerMinute), capacity = std::to_string(rules_.capacity);
    TokenIssue result = TokenIssue::Failed;
    Use([&](PGconn* c) {
      const char* values[] = {token.c_str(), address.c_str(), lifetime.c_str(), perMinute.c_str(), capacity.c_str()};
      Result r(PQexecPrepared(c, "issue", 5, values, nullptr, nullptr, 0));
      if (!Ok(r)) return false;
      result = PQntuples(r.get()) == 1 ? TokenIssue::Issued : TokenIssue::AddressBusy;
      return true;
    });
    return result;
  }

  Redemption Redeem(const std::string& token, const ScoreRow& row) override {
    const std::string type = std::to_string(row.type), score = std::to_string(row.score);
    Redemption result = Redemption::Failed;
    // Tried again after a lost connection: if the first try did commit, the
    // token is used by then and the score is not stored twice.
    Use([&](PGconn* c) {
      const char* values[] = {token.c_str(), type.c_str(), row.name.c_str(), score.c_str(), row.country.c_str()};
      Result r(PQexecPrepared(c, "redeem", 5, values, nullptr, nullptr, 0));
      if (!Ok(r)) return false;
      result = PQntuples(r.get()) == 1 ? Redemption::Stored : Redemption::UnknownToken;
      return true;
    });
    return result;
  }

  std::map<std::string, int> NameCounts(const std::string& prefix) override {
    const std::string length = std::to_string(prefix.size());
    std::map<std::string, int> counts;
    Use([&](PGconn* c) {
      const char* values[] = {prefix.c_str(), length.c_str()};
      Result r(PQexecPrepared(c, "names", 2, values, nullptr, nullptr, 0));
      if (!Ok(r)) return false;
      for (int i = 0; i < PQntuples(r.get()); ++i) counts[PQgetvalue(r.get(), i, 0)] = std::atoi(PQgetvalue(r.get(), i, 1));
      return true;
    });
    return counts;
  }

  bool Healthy() override {
    return Use([](PGconn* c) { return Ok(Result(PQexecPrepared(c, "healthy", 0, nullptr, nullptr, nullptr, 0))); });
  }

  int SchemaVersionStored() override {
    int version = -1;
    Use([&](PGconn* c) {
      Result r(PQexecPrepared(c, "version", 0, nullptr, nullptr, nullptr, 0));
      if (!Ok(r) || PQntuples(r.get()) != 1) return false;
      version = std::atoi(PQgetvalue(r.get(), 0, 0));
      return true;
    });
    return version;
  }

 private:
  static bool Exec(PGconn* c, const char* sql, std::string* error) {
    Result r(PQexec(c, sql));
    if (Ok(r)) return true;
    if (error) {
      *error = PQerrorMessage(c);
      while (!error->empty() && error->back() == '\n') error->pop_back();
    }
    return false;
  }

  static bool Prepare(PGconn* c, std::string* error) {
    // A statement that runs away is stopped rather than holding a worker.
    if (!Exec(c, "SET statement_timeout = 5000", error)) return false;
    for (const auto& s : kStatements) {
      Result r(PQprepare(c, s.name, s.sql, 0, nullptr));
      if (!Ok(r)) {
        if (error) *error = std::string("cannot prepare ") + s.name + ": " + PQerrorMessage(c);
        return false;
      }
    }
    return true;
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
          "CREATE INDEX IF NOT EXISTS tokens_by_expiry ON tokens (expires_at);"
          "DELETE FROM schema_version;"
          "INSERT INTO schema_version VALUES (1);";
      if (!Exec(c, layout1, error)) return fail();
    }
    return Exec(c, "COMMIT", error);
  }

  // Runs fn on a pooled connection. When the connection was lost (a
  // database restart), it is opened again and fn gets one more try.
  bool Use(const std::function<bool(PGconn*)>& fn) {
    PGconn* c = nullptr;
    {
      std::unique_lock lock(mutex_);
      freed_.wait(lock, [&] { return !idle_.empty(); });
      c = idle_.back();
      idle_.pop_back();
    }
    bool ok = fn(c);
    if (!ok && PQstatus(c) == CONNECTION_BAD) {
      PQreset(c);
      if (PQstatus(c) == CONNECTION_OK && Prepare(c, nullptr)) ok = fn(c);
    }
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(c);
    }
    freed_.notify_one();
    return ok;
  }

  std::string conninfo_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<PGconn*> idle_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo, const TokenRules& rules, int connections,
                                              std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  // A database that does not answer is reported, not waited for forever.
  setenv("PGCONNECT_TIMEOUT", "5", 0);
  auto store = std::make_unique<PostgresStore>(conninfo, rules);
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
