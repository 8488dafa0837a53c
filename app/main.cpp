/*
 * Shows the main window, then runs Qt's event loop.
 */
#include <QApplication>

#include "frm_renvik.h"

int main(int argc, char* argv[]) {
  // Must exist before any widget.
  QApplication application(argc, argv);
  renvik::PrepareApplication(application);
  renvik::frmRenvik window;
  window.Form_Load();
  window.ShowCentred();
  return QApplication::exec();
}
