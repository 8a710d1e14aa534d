// The main of the test programs on the Widgets-free core: a QCoreApplication, which the core's
// services that ask the application (such as the executable's folder) need, and no widgets.
#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
