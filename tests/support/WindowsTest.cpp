/*
 * Makes the program's windows either in SetUp or on demand through create(); TearDown hides the
 * settings window before dropping them. create() destroys any earlier windows before it builds new
 * ones, so two sets never exist at once.
 */
#include "tests/support/WindowsTest.h"

#include "app/U_Principal.h"
#include "connection/u_configuracion.h"

#include <QTest>

void WindowsTest::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  if (when_ == Windows::AtSetUp) create();
}

void WindowsTest::TearDown() {
  if (!windows_) return;
  d().hide();
  windows_.reset();
}

TFrm_Principal& WindowsTest::create() {
  windows_.reset();
  windows_ = std::make_unique<ProgramWindows>();
  return f();
}

TFrm_Principal& WindowsTest::start() {
  TFrm_Principal& w = create();
  w.show();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  return w;
}

Tfrm_configuracion& WindowsTest::d() {
  return *frm_configuracion;
}
