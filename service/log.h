#pragma once
#include <string_view>

namespace service {

// The levels of syslog that journald reads from a "<N>" at the start of a line.
enum class Severity { Error = 3, Warning = 4, Notice = 5, Info = 6 };

// Writes one line to standard error: the level's prefix, then `text` with every line break in it
// turned into " | ", so that each event stays one line however many lines a library's message has.
void logLine(Severity severity, std::string_view text);

}  // namespace service
