#pragma once

// The whole run: start-up, the event loop and exit. Returns the process's exit code.
int runQuenteliston(int argc, char** argv);
