#pragma once

#include <string_view>

// Whether a process entry's executable name `entry` names the program `name`: first the
// entry's bare file name (the part after its last backslash, slash or colon), then the whole
// entry. The ASCII letters a to z match without regard to case; every other byte must be equal.
bool sameExecutableName(std::string_view entry, std::string_view name);

// True when at least one running process has `name` as its executable's name, compared by
// sameExecutableName. A process that ends during the walk, or whose entries cannot be read, is
// skipped; no list of processes at all gives false.
bool ExisteProceso(std::string_view name);

// What the program asks whether a process runs: ExisteProceso unless a test installed its own.
using ProcessCheck = bool (*)(std::string_view name);
bool processRuns(std::string_view name);
// Installs check in place of ExisteProceso; nullptr puts ExisteProceso back.
void setProcessCheck(ProcessCheck check);
