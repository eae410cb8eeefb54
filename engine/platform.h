#pragma once
// The few things that differ between the desktop program and the game in a web page.

namespace engine {

// False in a web page: the browser's own controls leave it, the game offers no way out.
bool canQuit();
// Called after each save of a storage box: the page copies its files to the browser's lasting
// storage once the current frame is over. Nothing to do on the desktop, where saves are on disk.
void storageSaved();
// Hands the control back to the page between two steps of the game so that it can show the
// picture and deliver input and network answers. Nothing to do on the desktop.
void yieldToPage();
// Returns once the files that the page fetches after the start are there (or cannot come); the
// desktop has every file from the start.
void waitForLaterFiles();
// A phone's on-screen keyboard, for a text field that takes the focus; the desktop has keys.
void showScreenKeyboard(bool shown);

}  // namespace engine
