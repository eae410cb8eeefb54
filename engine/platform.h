#pragma once
#include <functional>

// The few things that differ between the desktop program and the game in a web page.

namespace engine {

class Runtime;

// False in a web page: the browser's own controls leave it, the game offers no way out.
bool canQuit();
// Called after each save of a storage box: the page copies its files to the browser's lasting
// storage once the current frame is over. Nothing to do on the desktop, where saves are on disk.
void storageSaved();
// Runs the game: `tick` once per tick of the clock (it calls Runtime::step and says whether to go
// on), then `finish` once, whose value is the program's exit status. The desktop loops here and
// returns that value. A web page must hand the control back to the browser after every picture,
// so there the loop is driven by the browser's frames: this returns at once, `tick` and `finish`
// run later (they must not refer to anything that lives on the caller's stack), and the pictures
// are drawn one a frame, as the browser shows them.
int runMainLoop(Runtime& rt, std::function<bool()> tick, std::function<int()> finish);
// Whether the files that the page fetches after the start (the tracks' ground pictures) are there;
// the first call asks the page to fetch them, if it has not yet. The desktop has every file.
bool laterFilesHere();
// How long the game's first screen stays, for a screen designed to stay `designedMs`. The desktop
// shows it that long. A page's visitor has already watched the page load, so there the first
// screen ends 1.8 s after the page was opened, though never before it has been seen for 0.7 s.
double firstScreenMilliseconds(double designedMs);
// A phone's on-screen keyboard, for a text field that takes the focus; the desktop has keys.
void showScreenKeyboard(bool shown);

}  // namespace engine
