// libpq calls behind PgResult and runQuery.
#include "server/postgres_query.h"

#include <libpq-fe.h>

#include "server/server_store.h"

namespace server {

// A moved-from result holds null, and PQclear on null does nothing, so each libpq result is freed
// once.
PgResult::~PgResult() { PQclear(r_); }

// A statement without rows, such as BEGIN, ends in PGRES_COMMAND_OK; a SELECT or RETURNING ends in
// PGRES_TUPLES_OK even with no rows. A null result reads as a fatal error, so it counts as failure
// too.
bool PgResult::ok() const {
  const ExecStatusType s = PQresultStatus(r_);
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

int PgResult::rows() const { return PQntuples(r_); }

bool PgResult::isNull(int row, int column) const { return PQgetisnull(r_, row, column) != 0; }

std::string PgResult::text(int row, int column) const {
  return std::string(PQgetvalue(r_, row, column), static_cast<std::size_t>(PQgetlength(r_, row, column)));
}

// NULL reads as empty text, on which std::stoll throws, so a column that may be NULL needs isNull
// first.
std::int64_t PgResult::integer(int row, int column) const { return std::stoll(text(row, column)); }

void failQuery(PGconn* db, const char* what) {
  std::string message = PQerrorMessage(db);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  throw StoreError(std::string(what) + ": " + message);
}

PgResult runQuery(PGconn* db, const char* sql, const std::vector<std::string>& params) {
  // These point into the strings of `params`, which must stay unchanged until PQexecParams
  // returns.
  std::vector<const char*> pointers;
  pointers.reserve(params.size());
  for (const auto& v : params) pointers.push_back(v.c_str());
  PgResult result(
      PQexecParams(db, sql, static_cast<int>(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0));
  if (!result.ok()) failQuery(db, "postgresql");
  return result;
}

PgResult runQuery(PGconn* db, const char* sql, std::initializer_list<std::string_view> params) {
  // libpq wants zero-terminated text, which a string_view does not promise, hence the copies.
  return runQuery(db, sql, std::vector<std::string>(params.begin(), params.end()));
}

std::string pgTextArray(const std::vector<std::string>& values) {
  std::string out = "{";
  for (const auto& v : values) {
    // Even an empty text adds two quotes, so a size above 1 means an element came before: "" and
    // "a" give {"","a"}.
    if (out.size() > 1) out += ',';
    out += '"';
    for (const char c : v) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  out += '}';
  return out;
}

}  // namespace server
