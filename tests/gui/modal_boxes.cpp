#include "modal_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

namespace {

bool g_answering = false;

std::string Plain(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char('&'));
  return plain.toStdString();
}

SeenBox Read(QMessageBox* box, const Snapshot& snapshot) {
  SeenBox seen;
  seen.title = box->windowTitle().toStdString();
  seen.text = box->text().toStdString();
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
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

}  // namespace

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
      ADD_FAILURE() << "a modal window that is not a message box: "
                    << modal->metaObject()->className();
    }
    Dismiss(modal);
  });
  g_answering = true;
  poll.start();
  action();
  poll.stop();
  g_answering = false;
  return seen;
}

void InstallModalWatchdog() {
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
