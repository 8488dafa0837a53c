// A second yardstick: the bare window with one line of text in the default
// font, so the figures show what showing any text at all costs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_frame_probe.h"
#include "window_support.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setFixedSize(renvik::ClientSize());
  auto* label = new QLabel(QStringLiteral("Renvik"), &window);
  label->move(10, 10);
  renvik::bench::WatchFirstFrame(window);
  window.show();
  return QApplication::exec();
}
