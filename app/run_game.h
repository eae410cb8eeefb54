#pragma once

namespace app {

// The whole program: reads the command line, starts up, runs scenes until the end, returns the
// exit status (0 done, 1 failure, 2 bad command line).
int runGame(int argc, char** argv);

}  // namespace app
