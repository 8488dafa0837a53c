// The yardstick for Renvik's start: a plain Qt window of the same size,
// shown and timed to its first frame the same way.
#include <QApplication>
#include <QWidget>

#include "first_frame_probe.h"
#include "window_support.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setFixedSize(renvik::ClientSize());
  renvik::bench::WatchFirstFrame(window);
  window.show();
  return QApplication::exec();
}
