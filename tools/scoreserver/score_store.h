#pragma once
// The score server's memory: the submitted scores and the one-use tokens
// handed out by the version query. Both live in the database, so several
// server processes on one database act as one server.
//
// Two engines behind one interface: an SQLite file (the default, one
// machine) and PostgreSQL through libpq (any number of machines).
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "scoreserver/server_log.h"

namespace scoreserver {

struct ScoreRow {
  int type = 0;  // 0 easy, 1 medium, 2 hard
  std::string name;
  long long score = 0;
  std::string country;
};

// The layout of the tables this server writes; a later layout migrates
// older databases up from the number stored in them.
// Layout 2 adds address_use: the version queries (and wrong keys) of each
// address in the last minute, for an exact per-address limit.
inline constexpr int kSchemaVersion = 2;

struct TokenRules {
  // Outstanding tokens across every server on the database; the oldest give
  // way first.
  long long capacity = 10000;
  // Seconds a token may wait for its score; 0 makes every token stale at once.
  double lifetimeSeconds = 15 * 60;
  // Tokens one address may be given per minute; 0 for no limit.
  int perAddressPerMinute = 60;
};

// How long the server waits for the database before it answers 503: a
// database that hangs must not hold a request (nor a worker) for longer.
struct DbLimits {
  double connectSeconds = 3;    // to open a connection (PostgreSQL)
  double statementSeconds = 3;  // for one statement's answer
  double poolWaitSeconds = 2;   // for a free pooled connection
  // After a connection could not be opened, requests fail at once for this
  // long rather than each waiting connectSeconds again; then one tries.
  double retrySeconds = 1;
  // Seconds between background purges of expired and surplus tokens
  // (PostgreSQL); 0 purges only on demand (tests).
  double purgeSeconds = 1;
};

enum class TokenIssue { Issued, AddressBusy, Failed };
enum class Redemption { Stored, UnknownToken, Failed };

class ScoreStore {
 public:
  // "postgresql://..." / "postgres://..." or a libpq keyword string
  // ("host=... dbname=...") opens PostgreSQL; anything else is an SQLite file.
  // The tables are made when missing. nullptr and a reason when the
  // database cannot be reached or is not ours.
  static std::unique_ptr<ScoreStore> Open(const std::string& where, std::string* error, const TokenRules& rules = {},
                                          int connections = 4, const DbLimits& limits = {});
  static bool IsPostgres(const std::string& where);

  virtual ~ScoreStore() = default;
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // A score without a token (tools, tests).
  virtual bool Add(const ScoreRow& row, std::string* error) = 0;
  // Best first; equal scores in the order they arrived. False when the
  // database did not answer (rows then stays empty).
  virtual bool ReadTop(int type, int limit, std::vector<ScoreRow>* rows) = 0;
  // The same, an empty table when the database did not answer (tools, tests).
  std::vector<ScoreRow> Top(int type, int limit) {
    std::vector<ScoreRow> rows;
    ReadTop(type, limit, &rows);
    return rows;
  }

  // Stores token for address unless the address had its share this minute.
  // Expired and surplus tokens are dropped on the way.
  virtual TokenIssue IssueToken(const std::string& token, const std::string& address) = 0;
  // Uses the token up and stores the row in one atomic step: the row is
  // stored exactly when the token was outstanding, once, whichever server
  // and however many at the same moment try.
  virtual Redemption Redeem(const std::string& token, const ScoreRow& row) = 0;
  // A record with a wrong key: the token (when outstanding) is used up
  // without a score, and the attempt counts toward address's tokens per
  // minute, so guessing the key costs a token and a share each time.
  // UnknownToken when there was no such outstanding token (nothing counted).
  virtual Redemption Spend(const std::string& token, const std::string& address) = 0;

  // How many rows each name starting with prefix has (the load tool's
  // check that every accepted score is stored once).
  virtual std::map<std::string, int> NameCounts(const std::string& prefix) = 0;

  // True when the database answers and takes a write (a used, expired token
  // row, dropped by the next purge): a full disk or a read-only database
  // fails it.
  virtual bool Healthy() = 0;
  // Drops expired and surplus tokens and old address counts now.
  virtual bool Purge() = 0;
  const StoreStats& Stats() const { return stats_; }
  virtual int SchemaVersionStored() = 0;

 protected:
  explicit ScoreStore(const TokenRules& rules) : rules_(rules) {}
  // Every database failure and recovery goes to the log (the first error of
  // an outage at once, then a summary every 10 s while it lasts) and to the
  // counters.
  void Failed(const std::string& what);
  void Answered();

  TokenRules rules_;
  StoreStats stats_;

 private:
  std::mutex logMutex_;
  bool down_ = false;
  std::uint64_t errorsWhileDown_ = 0;
  double downSince_ = 0, lastReport_ = 0;
};

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, const TokenRules& rules, const DbLimits& limits,
                                            std::string* error);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& conninfo, const TokenRules& rules, int connections,
                                              const DbLimits& limits, std::string* error);

// Where a PostgreSQL connection string leads, without its password.
std::string DescribePostgres(const std::string& conninfo);

// A fresh random token: 20 letters and digits from the system's random source.
std::string NewToken();

}  // namespace scoreserver
