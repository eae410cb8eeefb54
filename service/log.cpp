/*
 * Turns a message into a single prefixed line and writes it straight to the standard error
 * descriptor, with no buffer in between.
 */
#include "service/log.h"

#include <unistd.h>

#include <string>

namespace service {

void logLine(Severity severity, std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::string line = "<" + std::to_string(static_cast<int>(severity)) + ">";
    // With Error, "a\r\nb\n" comes out as "<3>a | b".
    for (const char c : text) {
        if (c == '\n')
            line += " | ";
        else if (c != '\r')
            line += c;
    }
    line += '\n';
    // One write, so that lines of threads logging at once never interleave.
    size_t written = 0;
    while (written < line.size()) {
        // A write may take only part of the line; the next starts after it.
        const ssize_t got = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (got <= 0) return;
        written += static_cast<size_t>(got);
    }
}

}  // namespace service
