// Starting things through the Windows shell, in its 8-bit-character form.
#undef UNICODE
#undef _UNICODE
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/Launcher.h"

namespace {

class ShellLauncher final : public Launcher {
 public:
  // "runas" makes the shell ask for elevation; it finds a bare file name by its own rules.
  // Empty parameter and folder texts, not null ones. The result is not examined.
  void startElevated(const std::string& file, std::uintptr_t owner) override {
    ShellExecuteA(reinterpret_cast<HWND>(owner), "runas", file.c_str(), "", "", SW_SHOWNORMAL);
  }

  void openUrl(const std::string& url) override {
    ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

}  // namespace

Launcher& systemLauncher() {
  static ShellLauncher instance;
  return instance;
}
