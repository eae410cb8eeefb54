#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// Reading the game's --trace output.

// The rest of every line that starts with `prefix`, in order.
inline std::vector<std::string> linesStartingWith(const std::string& trace, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    return found;
}

inline std::vector<std::string> scenesIn(const std::string& trace) { return linesStartingWith(trace, "scene "); }

// Whether `all` holds `inOrder` in that order, with anything between.
inline bool contains(const std::vector<std::string>& all, const std::vector<std::string>& inOrder) {
    auto at = all.begin();
    for (const std::string& wanted : inOrder) {
        at = std::find(at, all.end(), wanted);
        if (at == all.end()) return false;
        ++at;
    }
    return true;
}
