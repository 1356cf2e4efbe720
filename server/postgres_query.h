// Running a statement through libpq: text parameters in, a result that frees itself out, and a
// StoreError (with libpq's terse message, which never quotes a row) for anything but success.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace server {

class PgResult {
 public:
  explicit PgResult(pg_result* r) : r_(r) {}
  ~PgResult();
  PgResult(PgResult&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  PgResult& operator=(PgResult&&) = delete;

  bool ok() const;
  int rows() const;
  bool isNull(int row, int column) const;
  std::string text(int row, int column) const;
  std::int64_t integer(int row, int column) const;

 private:
  pg_result* r_;
};

// Throws StoreError naming `what` and the connection's last error.
[[noreturn]] void failQuery(pg_conn* db, const char* what);

// Runs one statement with text parameters; throws StoreError unless it succeeded.
PgResult runQuery(pg_conn* db, const char* sql, std::initializer_list<std::string_view> params = {});
PgResult runQuery(pg_conn* db, const char* sql, const std::vector<std::string>& params);

// The texts as a PostgreSQL array literal ({"a","b\"c"}), for a parameter of type text[].
std::string pgTextArray(const std::vector<std::string>& values);

}  // namespace server
