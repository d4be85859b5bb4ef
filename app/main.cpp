// gondola: the program. Parses the command line, sets up the platform (window or headless), the
// preference store and the game's scenes, and runs the frame loop.
#include "app/Program.h"

int main(int argc, char** argv) { return RunGondola(argc, argv); }
