// The browser: the page cannot close its tab, and the program's event loop
// never returns to main(), so the program itself ends the runtime once its
// window has gone, and the page then says that Renvik has ended.
#include <emscripten.h>

#include <QGuiApplication>
#include <QIcon>

#include "platform.h"

namespace renvik {

void PreparePlatform(QApplication& application, const QIcon& windowIcon) {
  // The boxes' frames are drawn by the page, with the application's icon,
  // which would otherwise be Qt's logo.
  QApplication::setWindowIcon(windowIcon);
  // From a task of its own, which emscripten runs as its own callback: ending
  // the runtime throws to unwind it, which Qt's event handlers would let out
  // as an uncaught exception.
  QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, [] {
    emscripten_async_call([](void*) { emscripten_force_exit(0); }, nullptr, 0);
  });
}

}  // namespace renvik
