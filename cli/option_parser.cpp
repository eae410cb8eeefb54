/*
 * Maps option names to handlers and runs them while walking the arguments once from left to right.
 * Programs register with flag() and value(), which return the parser for chaining, and then call
 * parse(). Handlers run before later arguments have been looked at, so a UsageError can come after
 * earlier options have taken effect.
 */
#include "cli/option_parser.h"

#include <charconv>

namespace cli {

OptionParser& OptionParser::flag(const std::string& name, Switch set) {
    // Registering a name again replaces its earlier handler.
    switches_[name] = std::move(set);
    return *this;
}

OptionParser& OptionParser::value(const std::string& name, Value take) {
    values_[name] = std::move(take);
    return *this;
}

void OptionParser::parse(const std::vector<std::string>& args) const {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first '=' splits: "--out=a=b" gives the name "--out" and the value "a=b".
        // Without one, npos makes substr take the whole argument.
        const size_t eq = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, eq);
        if (auto s = switches_.find(name); s != switches_.end()) {
            if (eq != std::string::npos) throw UsageError(name + " takes no value");
            s->second();
            continue;
        }
        auto v = values_.find(name);
        if (v == values_.end()) throw UsageError("unknown option '" + arg + "' (see --help)");
        if (eq != std::string::npos) {
            v->second(arg.substr(eq + 1));
            continue;
        }
        if (i + 1 >= args.size()) throw UsageError(name + " needs a value (see --help)");
        // The next argument is taken as the value whatever it looks like, even if it starts with
        // "--"; the increment keeps the loop from reading it as an option.
        v->second(args[++i]);
    }
}

long long wholeNumber(const std::string& option, const std::string& text, long long low, long long high) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit, so "12a" is caught by the end
    // check. Empty text and numbers too big for long long are caught by the error code.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not '" + text + "'");
    return value;
}

}  // namespace cli
