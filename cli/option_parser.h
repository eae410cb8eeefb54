#pragma once
// The command line of every program: long options given as `--name VALUE` or `--name=VALUE`,
// switches as `--name`. Each program lists its options once, one line each.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A command line the program does not accept; what() says why, for one line on stderr.
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

class OptionParser {
public:
    using Switch = std::function<void()>;
    // Takes the option's value; refuses it by throwing UsageError.
    using Value = std::function<void(const std::string&)>;

    OptionParser& flag(const std::string& name, Switch set);
    OptionParser& value(const std::string& name, Value take);

    // Runs the handlers in the order of the arguments; throws UsageError at the first argument it
    // does not take.
    void parse(const std::vector<std::string>& args) const;

private:
    std::map<std::string, Switch> switches_;
    std::map<std::string, Value> values_;
};

// A whole number from low to high, or UsageError naming the option.
long long wholeNumber(const std::string& option, const std::string& text, long long low, long long high);

}  // namespace cli
