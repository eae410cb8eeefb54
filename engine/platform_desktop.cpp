#include "engine/platform.h"

namespace engine {

bool canQuit() { return true; }
void storageSaved() {}
void yieldToPage() {}
void waitForLaterFiles() {}
void showScreenKeyboard(bool) {}

}  // namespace engine
