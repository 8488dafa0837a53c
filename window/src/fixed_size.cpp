#include "fixed_size.h"

#include <QEvent>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace renvik {

namespace {

// Puts the fixed size back once the window is normal and at that size again.
class SizeKeeper : public QObject {
 public:
  SizeKeeper(QWidget& window, QSize size) : QObject(&window), m_window(window), m_size(size) {}

  void letGo() {
    m_released = true;
    m_window.setMinimumSize(0, 0);
    m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }

 protected:
  // Qt 6.4 and 6.8 give the window its normal size after its normal state,
  // Qt 6.11 before it: whichever comes last settles it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_released && watched == &m_window &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) &&
        !(m_window.windowState() & Qt::WindowMaximized) && m_window.size() == m_size) {
      m_released = false;
      m_window.setFixedSize(m_size);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& m_window;
  QSize m_size;
  bool m_released = false;
};

// Its connection and filter go with it. The keeper has no meta-object of its
// own, so it is found by its C++ type.
void DropKeepers(QWidget& window) {
  const QObjectList children = window.children();
  for (QObject* child : children) delete dynamic_cast<SizeKeeper*>(child);
}

}  // namespace

void RefuseMaximising(QWidget& window) {
  QWindow* handle = window.windowHandle();
  if (handle == nullptr || window.minimumSize() != window.maximumSize()) return;
  DropKeepers(window);
  auto* keeper = new SizeKeeper(window, window.size());
  window.installEventFilter(keeper);
  QObject::connect(handle, &QWindow::windowStateChanged, keeper,
                   [handle, keeper](Qt::WindowState state) {
                     if (state != Qt::WindowMaximized) return;
                     keeper->letGo();
                     // Once the compositor's answer is applied: asked for
                     // before, a normal state is what Qt thinks it has.
                     QTimer::singleShot(0, keeper, [handle] {
                       handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
                     });
                   });
}

void AllowMaximising(QWidget& window) {
  DropKeepers(window);
  window.setMinimumSize(0, 0);
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace renvik
