#pragma once

#include <cstdint>
#include <string>

// What the program starts outside itself goes through this interface, so tests can see what
// would be started without starting it. Neither operation waits or reports a failure.
class Launcher {
 public:
  virtual ~Launcher() = default;

  // Starts the program `file`, a bare file name the system looks up by its own rules, with
  // administrator rights once the user has agreed in the system's elevation prompt. `owner` is
  // the native handle of the window that owns whatever the system shows for the request.
  virtual void startElevated(const std::string& file, std::uintptr_t owner) = 0;
  // Hands `url` to the system, which opens a web address in the default browser.
  virtual void openUrl(const std::string& url) = 0;
};

// The system's own launcher.
Launcher& systemLauncher();

// The launcher in force: the system's unless a test installed its own.
Launcher& launcher();
// Installs l (not owned) in place of the current launcher; nullptr puts the system's back.
void setLauncher(Launcher* l);
