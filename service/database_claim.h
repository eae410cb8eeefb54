#pragma once
#include <string>

namespace service {

// True when `address` names a SQLite file that does not exist (opening it would make an empty one).
bool sqliteFileMissing(const std::string& address);

// For a SQLite file: makes this process the only service on it, for as long as the process lives.
// A second process would write the same file past the first one's single writer. Throws
// std::runtime_error when another process holds it. Nothing for PostgreSQL, which is shared.
void claimSqliteFile(const std::string& address);

}  // namespace service
