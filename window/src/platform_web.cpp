// The browser: the page cannot close its tab, and the program's event loop
// never returns to main(), so the program itself ends the runtime once its
// window has gone, and the page then says that Renvik has ended. The page
// also presses the help keys for a touch screen, which has no F keys.
#include <emscripten.h>
#include <emscripten/bind.h>

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>

#include "platform.h"

// Qt's switch for access keys (documented with QKeySequence, declared in no
// header).
void qt_set_sequence_auto_mnemonic(bool b);

namespace renvik {

namespace {

// F1, F2 or F12 (1, 2, 12), given to Calculate as if typed there, where the
// window shows its help boxes; nothing while a box is up, as then the keys
// cannot reach Calculate either.
void PressHelpKey(int number) {
  if (number < 1 || number > 12 || QApplication::activeModalWidget() != nullptr) return;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* calculate = window->findChild<QPushButton*>(QStringLiteral("cmdCalculate"));
    if (calculate == nullptr || !calculate->isVisible()) continue;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1 + (number - 1), Qt::NoModifier);
    QCoreApplication::sendEvent(calculate, &press);
    return;
  }
}

}  // namespace

void PreparePlatform(QApplication& application, const QIcon& windowIcon) {
  // The boxes' frames are drawn by the page, with the application's icon,
  // which would otherwise be Qt's logo.
  QApplication::setWindowIcon(windowIcon);
  // Qt turns access keys off when the browser runs on a Mac, where Option
  // types characters. The page gives Option+C and Option+X their letters back
  // (screen.js), so that they press Calculate and Exit there as Alt+C and
  // Alt+X do elsewhere; every other Option key still types its character,
  // which matches no access key.
  qt_set_sequence_auto_mnemonic(true);
  // From a task of its own, which emscripten runs as its own callback: ending
  // the runtime throws to unwind it, which Qt's event handlers would let out
  // as an uncaught exception.
  QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, [] {
    emscripten_async_call([](void*) { emscripten_force_exit(0); }, nullptr, 0);
  });
}

}  // namespace renvik

EMSCRIPTEN_BINDINGS(renvik_page) {
  emscripten::function("renvikPressHelpKey", &renvik::PressHelpKey);
}
