#pragma once
#include <memory>
#include <string>

#include "service/race_store.h"

namespace service {

// The store in a PostgreSQL database, which several service processes may share.
std::unique_ptr<RaceStore> openPostgresRaceStore(const std::string& address, int connections);

}  // namespace service
