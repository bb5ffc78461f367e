// The embedded engine: one SQLite file. Several processes may share the
// file (SQLite's own locking); within one, a lock around the connection.
#include <sqlite3.h>

#include <mutex>

#include "scoreserver/score_store.h"

namespace scoreserver {

namespace {

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Seconds since 1970 with milliseconds, from SQLite's own clock.
constexpr const char* kNow = "((julianday('now') - 2440587.5) * 86400.0)";

class SqliteStore final : public ScoreStore {
 public:
  SqliteStore(sqlite3* db, const TokenRules& rules) : ScoreStore(rules), db_(db) {}
  ~SqliteStore() override { sqlite3_close(db_); }

  bool Migrate(std::string* error) {
    const int stored = SchemaVersionStored();
    if (stored > kSchemaVersion) {
      *error = "the database was made by a newer score server (layout " + std::to_string(stored) + ")";
      return false;
    }
    // Layout 0 is the first server's: the scores table alone. Layout 1
    // adds the tokens. Every step is safe to run again.
    const std::string schema =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS scores ("
        "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 2),"
        "  name TEXT NOT NULL,"
        "  score INTEGER NOT NULL,"
        "  country TEXT NOT NULL,"
        "  sent_at INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
        "CREATE INDEX IF NOT EXISTS scores_by_type ON scores (type, score DESC, id);"
        "CREATE TABLE IF NOT EXISTS tokens ("
        "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  token TEXT NOT NULL UNIQUE,"
        "  address TEXT NOT NULL,"
        "  issued_at REAL NOT NULL,"
        "  expires_at REAL NOT NULL,"
        "  used INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX IF NOT EXISTS tokens_by_address ON tokens (address, issued_at);"
        "CREATE INDEX IF NOT EXISTS tokens_by_expiry ON tokens (expires_at);"
        "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
        "COMMIT;";
    if (!Exec(schema.c_str(), error)) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

  bool Add(const ScoreRow& row, std::string* error) override {
    std::lock_guard lock(mutex_);
    return Insert(row, error);
  }

  std::vector<ScoreRow> Top(int type, int limit) override {
    std::lock_guard lock(mutex_);
    std::vector<ScoreRow> rows;
    Statement s = Prepare(
        "SELECT name, score, country FROM scores WHERE type = ?1 ORDER BY score DESC, id ASC LIMIT ?2");
    if (!s) return rows;
    sqlite3_bind_int(s.get(), 1, type);
    sqlite3_bind_int(s.get(), 2, limit);
    auto text = [&](int column) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), column));
      return p ? std::string(p, std::size_t(sqlite3_column_bytes(s.get(), column))) : std::string();
    };
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
      ScoreRow row;
      row.type = type;
      row.name = text(0);
      row.score = sqlite3_column_int64(s.get(), 1);
      row.country = text(2);
      rows.push_back(std::move(row));
    }
    return rows;
  }

  TokenIssue IssueToken(const std::string& token, const std::string& address) override {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the file's write lock at once: the count and the
    // insert see the same table even with other processes on the file.
    if (!Exec("BEGIN IMMEDIATE", nullptr)) return TokenIssue::Failed;
    TokenIssue result = IssueLocked(token, address);
    if (result == TokenIssue::Issued && !Exec("COMMIT", nullptr)) result = TokenIssue::Failed;
    if (result != TokenIssue::Issued) Exec("ROLLBACK", nullptr);
    return result;
  }

  Redemption Redeem(const std::string& token, const ScoreRow& row) override {
    std::lock_guard lock(mutex_);
    if (!Exec("BEGIN IMMEDIATE", nullptr)) return Redemption::Failed;
    Redemption result = Redemption::Failed;
    Statement use = Prepare(
        (std::string("UPDATE tokens SET used = 1 WHERE token = ?1 AND used = 0 AND expires_at > ") + kNow).c_str());
    if (use) {
      sqlite3_bind_text(use.get(), 1, token.data(), int(token.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(use.get()) == SQLITE_DONE)
        result = sqlite3_changes(db_) == 1 ? (Insert(row, nullptr) ? Redemption::Stored : Redemption::Failed)
                                           : Redemption::UnknownToken;
    }
    if (result == Redemption::Stored && !Exec("COMMIT", nullptr)) result = Redemption::Failed;
    if (result != Redemption::Stored) Exec("ROLLBACK", nullptr);
    return result;
  }

  std::map<std::string, int> NameCounts(const std::string& prefix) override {
    std::lock_guard lock(mutex_);
    std::map<std::string, int> counts;
    Statement s = Prepare("SELECT name, count(*) FROM scores WHERE substr(name, 1, ?2) = ?1 GROUP BY name");
    if (!s) return counts;
    sqlite3_bind_text(s.get(), 1, prefix.data(), int(prefix.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s.get(), 2, int(prefix.size()));
    while (sqlite3_step(s.get()) == SQLITE_ROW)
      counts[reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))] = sqlite3_column_int(s.get(), 1);
    return counts;
  }

  bool Healthy() override {
    std::lock_guard lock(mutex_);
    Statement s = Prepare("SELECT count(*) FROM tokens");
    return s && sqlite3_step(s.get()) == SQLITE_ROW;
  }

  int SchemaVersionStored() override {
    std::lock_guard lock(mutex_);
    Statement s = Prepare("PRAGMA user_version");
    return s && sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : -1;
  }

 private:
  Statement Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return Statement{};
    return Statement{s};
  }

  bool Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
  }

  bool Insert(const ScoreRow& row, std::string* error) {
    Statement s = Prepare("INSERT INTO scores (type, name, score, country) VALUES (?1, ?2, ?3, ?4)");
    if (s) {
      sqlite3_bind_int(s.get(), 1, row.type);
      sqlite3_bind_text(s.get(), 2, row.name.data(), int(row.name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(s.get(), 3, row.score);
      sqlite3_bind_text(s.get(), 4, row.country.data(), int(row.country.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(s.get()) == SQLITE_DONE) return true;
    }
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }

  TokenIssue IssueLocked(const std::string& token, const std::string& address) {
    const std::string now = kNow;
    if (rules_.perAddressPerMinute > 0) {
      Statement count = Prepare(("SELECT count(*) FROM tokens WHERE address = ?1 AND issued_at > " + now + " - 60").c_str());
      if (!count) return TokenIssue::Failed;
      sqlite3_bind_text(count.get(), 1, address.data(), int(address.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(count.get()) != SQLITE_ROW) return TokenIssue::Failed;
      if (sqlite3_column_int64(count.get(), 0) >= rules_.perAddressPerMinute) return TokenIssue::AddressBusy;
    }
    Statement insert = Prepare(("INSERT INTO tokens (token, address, issued_at, expires_at) VALUES (?1, ?2, " + now +
                                ", " + now + " + ?3)").c_str());
    if (!insert) return TokenIssue::Failed;
    sqlite3_bind_text(insert.get(), 1, token.data(), int(token.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 2, address.data(), int(address.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert.get(), 3, rules_.lifetimeSeconds);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return TokenIssue::Failed;
    // Ids only grow, so the newest `capacity` tokens are those above
    // id - capacity: the oldest give way without counting the table.
    Statement purge = Prepare(("DELETE FROM tokens WHERE id <= ?1 OR expires_at <= " + now).c_str());
    if (!purge) return TokenIssue::Failed;
    sqlite3_bind_int64(purge.get(), 1, sqlite3_last_insert_rowid(db_) - rules_.capacity);
    if (sqlite3_step(purge.get()) != SQLITE_DONE) return TokenIssue::Failed;
    return TokenIssue::Issued;
  }

  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, const TokenRules& rules, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  // Readers (the table page) then do not wait for writers; several server
  // processes may share the file on one machine.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  auto store = std::make_unique<SqliteStore>(db, rules);
  if (!store->Migrate(error)) return nullptr;
  return store;
}

}  // namespace scoreserver
