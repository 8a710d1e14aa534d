#pragma once

#include "app/Startup.h"
#include "tests/support/SettingsFolder.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <memory>

class TFrm_Principal;
class Tfrm_configuracion;

// The fixture of the tests on the program's windows: a temporary folder for the settings file
// and the three windows as start-up makes them, each case's own. The windows are made before each
// case, or, in a fixture made with Windows::Later (which writes the settings file first), by
// create() or start().
class WindowsTest : public ::testing::Test {
 protected:
  enum class Windows { AtSetUp, Later };
  explicit WindowsTest(Windows when = Windows::AtSetUp) : when_(when) {}

  void SetUp() override;
  void TearDown() override;

  // The three windows, made anew; earlier ones are closed first.
  TFrm_Principal& create();
  // create(), then the main window shown and active, as at start-up before the event loop.
  TFrm_Principal& start();

  TFrm_Principal& f() { return windows_->principal(); }
  static Tfrm_configuracion& d();
  void writeIni(const QByteArray& content) const { folder_.writeIni(content); }
  QByteArray readIni() const { return folder_.readIni(); }

  // Declared before the windows, so that they close while the folder is still in place.
  SettingsFolder folder_;
  std::unique_ptr<ProgramWindows> windows_;

 private:
  Windows when_;
};
