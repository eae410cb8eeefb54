/*
 * Runs the game in a blocking loop until `tick` returns false, then `finish`; the other hooks need
 * no work here.
 */
#include "engine/platform.h"

namespace engine {

bool canQuit() { return true; }
void storageSaved() {}

int runMainLoop(Runtime&, std::function<bool()> tick, std::function<int()> finish) {
    while (tick()) {
    }
    return finish();
}

bool laterFilesHere() { return true; }
double firstScreenMilliseconds(double designedMs) { return designedMs; }
void showScreenKeyboard(bool) {}

}  // namespace engine
