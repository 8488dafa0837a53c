// The browser: the page cannot close its tab, and the program's event loop
// never returns to main(), so the program itself ends the runtime once its
// window has gone, and the page then says that Renvik has ended. The page
// also presses the help keys for a touch screen, which has no F keys.
//
// Nor can an event loop run inside another here: the tab would spin in it
// for good. Of what the window's widgets can do, only two things start one:
// dragging selected text (QDrag::exec) and a scroll bar's menu (QMenu::exec,
// in the message box whose text scrolls). The boxes are shown without one
// (box_flow_queued.cpp), and the labels' and text boxes' menus are popups.
#include <emscripten.h>
#include <emscripten/bind.h>

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdint>

#include "frm_renvik.h"
#include "platform.h"
#include "window_support.h"

// Qt's switch for access keys (documented with QKeySequence, declared in no
// header).
void qt_set_sequence_auto_mnemonic(bool b);

namespace renvik {

namespace {

class NoNestedLoops final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // A press on selected text would drag it: here it starts a new
      // selection, as where text cannot be dragged. Selecting and copying
      // work as before.
      if (auto* label = qobject_cast<QLabel*>(watched);
          label != nullptr && label->hasSelectedText())
        label->setSelection(0, 0);
      if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && edit->dragEnabled())
        edit->setDragEnabled(false);
    }
    // The scroll bar's menu only repeats what its arrows, groove, thumb,
    // the wheel and the keys do.
    if (event->type() == QEvent::ContextMenu && qobject_cast<QScrollBar*>(watched) != nullptr) {
      event->accept();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// F1, F2 or F12 (1, 2, 12), as if typed on Calculate, where the window shows
// its help boxes; nothing while a box is up, as then the keys cannot reach
// Calculate either.
void PressHelpKey(int number) {
  if (number < 1 || number > 12 || QApplication::activeModalWidget() != nullptr) return;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* form = qobject_cast<frmRenvik*>(window);
    if (form == nullptr || !form->isVisible()) continue;
    form->cmdCalculate_KeyDown(static_cast<std::int16_t>(kKeyF1 + (number - 1)));
    return;
  }
}

}  // namespace

void PreparePlatform(QApplication& application, const QIcon& windowIcon) {
  // The boxes' frames are drawn by the page, with the application's icon,
  // which would otherwise be Qt's logo.
  QApplication::setWindowIcon(windowIcon);
  application.installEventFilter(new NoNestedLoops(&application));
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

bool FramesFilledWindow() { return false; }

}  // namespace renvik

EMSCRIPTEN_BINDINGS(renvik_page) {
  emscripten::function("renvikPressHelpKey", &renvik::PressHelpKey);
}
