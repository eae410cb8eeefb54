/*
 * Hands the arguments to runGame and returns its exit status.
 */
#include "app/run_game.h"

int main(int argc, char** argv) { return app::runGame(argc, argv); }
