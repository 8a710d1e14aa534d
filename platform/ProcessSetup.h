#pragma once

// Set-up of the program's own process, first thing at start.

// A write beyond the file-size limit (ulimit -f) then fails with an error the program
// reports, instead of the system ending the process in the middle of a recording.
void ignoreFileSizeSignal();
