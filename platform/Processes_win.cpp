// The running processes, from the system's process snapshot, read in its 8-bit-character form.
#undef UNICODE
#undef _UNICODE
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include "platform/Processes.h"

#include <cstring>

bool ExisteProceso(std::string_view name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);  // 296 in a 32-bit build
  bool found = false;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    const std::string_view exe(entry.szExeFile, strnlen(entry.szExeFile, sizeof(entry.szExeFile)));
    if (sameExecutableName(exe, name)) found = true;
  }
  CloseHandle(snapshot);
  return found;
}
