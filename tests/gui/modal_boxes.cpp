/*
 * Drives modal boxes from QTimer callbacks, because the code that opened a box may be blocked in
 * the box's own event loop. Each answering function starts a 5 ms poll, runs the action, then
 * waits until no modal box is up before it stops the poll. A tick finds the active modal widget,
 * records it, and answers it by a click or a key. A shared flag keeps the watchdog's separate
 * timer out of the way meanwhile.
 */
#include "modal_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// True from before the action until its last box is gone; a nested answering call would clear it
// too early for the outer one.
bool g_answering = false;

std::string Plain(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char('&'));
  return plain.toStdString();
}

// Must run before Dismiss, while the label still has its on-screen size. If no label matches the
// text, the label fields keep their defaults, such as width 0.
SeenBox Read(QMessageBox* box, const Snapshot& snapshot) {
  SeenBox seen;
  seen.title = box->windowTitle().toStdString();
  seen.text = box->text().toStdString();
  // The label on screen that shows the box's text, found by what it shows
  // rather than by Qt's inner names.
  QLabel* label = nullptr;
  for (QLabel* candidate : box->findChildren<QLabel*>()) {
    if (candidate->text() == box->text()) label = candidate;
  }
  if (label != nullptr) {
    seen.labelText = label->text().toStdString();
    seen.wordWrap = label->wordWrap();
    seen.labelWidth = label->width();
    const QFontMetrics metrics(label->font());
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
      seen.lineWidths.push_back(metrics.horizontalAdvance(line));
    }
  }
  seen.icon = box->icon();
  const QList<QAbstractButton*> buttons = box->buttons();
  for (QAbstractButton* button : buttons) seen.buttons.push_back(Plain(button->text()));
  // The size is tested first, so buttons[0] is never read from an empty list.
  seen.okIsTheOnlyButton =
      buttons.size() == 1 && box->standardButton(buttons[0]) == QMessageBox::Ok;
  seen.modal = box->isModal();
  if (snapshot) seen.fieldsAtBox = snapshot();
  return seen;
}

void Dismiss(QWidget* modal) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
      return;
    }
  }
  modal->close();
}

void AwaitTheLastBox() {
  if (!AwaitNoModalBox()) {
    ADD_FAILURE() << "a modal box still up 30 s after the action: \""
                  << QApplication::activeModalWidget()->windowTitle().toStdString() << "\"";
  }
}

}  // namespace

bool AwaitNoModalBox() {
  // qWaitFor keeps processing events, so the caller's poll goes on answering boxes during the
  // wait.
  return QTest::qWaitFor(
      [] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal == nullptr || !modal->isVisible();
      },
      30000);
}

std::vector<SeenBox> AnswerBoxes(const std::function<void()>& action, const Snapshot& snapshot) {
  std::vector<SeenBox> seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back(Read(box, snapshot));
    } else {
      // Such a window fails the test and gets no entry in the result, but is still dismissed so
      // that the action can go on.
      ADD_FAILURE() << "a modal window that is not a message box: "
                    << modal->metaObject()->className();
    }
    Dismiss(modal);
  });
  g_answering = true;
  poll.start();
  action();
  AwaitTheLastBox();
  poll.stop();
  g_answering = false;
  return seen;
}

std::vector<KeyAnswer> AnswerBoxesWithKey(const std::function<void()>& action, Qt::Key key,
                                          Qt::KeyboardModifiers modifiers) {
  std::vector<KeyAnswer> answers;
  // Becomes null when its box is destroyed, so a later box at the same address still counts as
  // new.
  QPointer<QMessageBox> current;
  int ticksSinceKey = 0;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (box != current) {
      current = box;
      ticksSinceKey = 0;
      KeyAnswer answer;
      answer.title = box->windowTitle().toStdString();
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      answer.okIsDefault = ok != nullptr && box->defaultButton() == ok;
      answer.okIsEscape = ok != nullptr && box->escapeButton() == ok;
      answer.closedByTheKey = true;  // unless it outlives the key
      answers.push_back(answer);
      QTest::keyClick(box, key, modifiers);
      return;
    }
    // At 5 ms a tick, the 101st tick after the key gives up, after about 505 ms.
    if (++ticksSinceKey > 100) {
      answers.back().closedByTheKey = false;
      Dismiss(box);
    }
  });
  g_answering = true;
  poll.start();
  action();
  AwaitTheLastBox();
  poll.stop();
  g_answering = false;
  return answers;
}

void InstallModalWatchdog() {
  // Owned by the application object, which must therefore exist before this call.
  auto* watchdog = new QTimer(qApp);
  watchdog->setInterval(20);
  QObject::connect(watchdog, &QTimer::timeout, [] {
    if (g_answering) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    ADD_FAILURE() << "unexpected modal box \"" << modal->windowTitle().toStdString() << "\"";
    Dismiss(modal);
  });
  watchdog->start();
}
