// Renvik's main (app/main.cpp), step for step, with the first-frame probe:
// the shipped program carries no measuring hooks.
#include <QApplication>

#include "first_frame_probe.h"
#include "frm_renvik.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  renvik::PrepareApplication(application);
  renvik::frmRenvik window;
  window.Form_Load();
  renvik::bench::WatchFirstFrame(window);
  window.ShowCentred();
  return QApplication::exec();
}
