#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell command line, capturing its exit status, standard output and standard error.
inline ProgramResult runCommand(const std::string& commandLine) {
    TempDir capture;
    auto out = capture.path() / "out", err = capture.path() / "err";
    int raw = std::system((commandLine + " >" + out.string() + " 2>" + err.string() + " </dev/null").c_str());
    ProgramResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readWhole(out);
    result.err = readWhole(err);
    return result;
}

// Runs the game program headless with the given arguments.
inline ProgramResult runGame(const std::string& arguments) {
    return runCommand(std::string(CT2_BIN_DIR) + "/cindertrack --headless " + arguments);
}
