// Each manual page keeps up with its program's --help: every option the help names is on the
// page, and the page says what the exit statuses mean.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/app/run_program.h"

namespace {

std::set<std::string> optionsNamedIn(const std::string& text) {
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z-]*[a-z])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

// In roff every hyphen of an option is written \-.
std::string roff(const std::string& option) { return std::regex_replace(option, std::regex("-"), "\\-"); }

TEST(ManualPages, NameEveryOptionOfTheHelpAndTheExitStatus) {
    struct Page {
        const char* program;
        const char* page;
    };
    for (const Page& p : {Page{"cindertrack", "cindertrack.6"}, Page{"ct2-race", "ct2-race.6"},
                          Page{"ct2-service", "ct2-service.8"}}) {
        const ProgramResult help = runCommand(std::string(CT2_BIN_DIR) + "/" + p.program + " --help");
        ASSERT_EQ(help.status, 0) << p.program;
        const std::string page = readWhole(std::filesystem::path(CT2_SOURCE_DIR) / "packaging/man" / p.page);
        ASSERT_FALSE(page.empty()) << p.page;
        const std::set<std::string> options = optionsNamedIn(help.out);
        EXPECT_GT(options.size(), 3u) << p.program;
        for (const std::string& option : options) EXPECT_NE(page.find(roff(option)), std::string::npos) << p.page << " lacks " << option;
        EXPECT_NE(page.find(".SH EXIT STATUS"), std::string::npos) << p.page;
    }
}

}  // namespace
