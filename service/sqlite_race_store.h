#pragma once
#include <memory>
#include <string>

#include "service/race_store.h"

namespace service {

// The store in one SQLite file in WAL mode, so that readers never wait for the one writer.
std::unique_ptr<RaceStore> openSqliteRaceStore(const std::string& path, int connections);

}  // namespace service
