// Window tests drive the real window with QTest, without a display unless the
// caller chose a platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "frm_renvik.h"
#include "modal_boxes.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  renvik::PrepareApplication(application);
  ::testing::InitGoogleTest(&argc, argv);
  InstallModalWatchdog();
  return RUN_ALL_TESTS();
}
