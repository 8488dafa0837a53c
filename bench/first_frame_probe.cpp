#include "first_frame_probe.h"

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <charconv>
#include <chrono>
#include <cstdlib>

namespace renvik::bench {

namespace {

// steady_clock is CLOCK_MONOTONIC on Linux: one clock for every process.
long long MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// On X11 the frame counts once the server has taken it: one round trip
// after Qt's flush makes sure the server has handled the image.
void WaitForDisplayServer() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Copies /proc/self/smaps to the file RENVIK_PROBE_SMAPS names, if any: the
// start runner breaks the memory at the frame down by mapping from it.
void CopyMemoryMap() {
  const char* target = std::getenv("RENVIK_PROBE_SMAPS");
  if (target == nullptr) return;
  const int in = open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
  const int out = open(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  char buffer[65536];
  ssize_t got = 0;
  while (in >= 0 && out >= 0 && (got = read(in, buffer, sizeof buffer)) > 0) {
    for (ssize_t done = 0; done < got;) {
      const ssize_t written = write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (written <= 0) break;
      done += written;
    }
  }
  if (in >= 0) close(in);
  if (out >= 0) close(out);
}

void WriteStamp(long long nanoseconds) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, nanoseconds);
  if (error != std::errc()) return;
  *end++ = '\n';
  const char* from = text;
  while (from < end) {
    const ssize_t written = write(STDOUT_FILENO, from, static_cast<std::size_t>(end - from));
    if (written <= 0) return;
    from += written;
  }
}

class FirstFrameProbe : public QObject {
 public:
  explicit FirstFrameProbe(QWidget& window) : QObject(&window), m_window(window) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_seen && watched == &m_window && event->type() == QEvent::Paint) {
      m_seen = true;
      // The window's own paint event comes first; a zero timer runs once the
      // children have painted too and the backing store has been flushed.
      QTimer::singleShot(0, this, [] {
        WaitForDisplayServer();
        WriteStamp(MonotonicNanoseconds());
        CopyMemoryMap();
        // Ends here, without tearing down: Qt's teardown does work of its own
        // (for a bare window it even loads fontconfig), which would count in
        // the peak RSS although it comes after the frame.
        _exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& m_window;
  bool m_seen = false;
};

}  // namespace

void WatchFirstFrame(QWidget& window) { new FirstFrameProbe(window); }

}  // namespace renvik::bench
