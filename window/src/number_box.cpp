#include "number_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace renvik {

namespace {

bool BreaksLine(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
         c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}  // namespace

QString PastedNumberText(const QString& text) {
  qsizetype first = 0;
  qsizetype end = text.size();
  while (first < end && BreaksLine(text.at(first))) ++first;
  while (end > first && BreaksLine(text.at(end - 1))) --end;
  QString kept = text.mid(first, end - first);
  for (QChar& c : kept) {
    if (BreaksLine(c)) c = QLatin1Char(' ');
  }
  return kept;
}

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent) {}

void NumberBox::pasteFrom(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString pasted = PastedNumberText(QGuiApplication::clipboard()->text(mode));
  // As QLineEdit pastes: nothing to paste and nothing selected changes nothing.
  if (pasted.isEmpty() && !hasSelectedText()) return;
  insert(pasted);
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste) {
    pasteFrom(QClipboard::Clipboard);
    event->accept();
    return;
  }
  // The keypad's decimal key types "," under a comma-decimal layout; the
  // program reads only ".".
  if (event->modifiers().testFlag(Qt::KeypadModifier) &&
      (event->text() == QLatin1String(",") || event->text() == QLatin1String("."))) {
    QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), QStringLiteral("."),
                    event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&point);
    event->setAccepted(point.isAccepted());
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumberBox::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection where the system has one (X11).
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    pasteFrom(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void NumberBox::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data == nullptr || !data->hasText() || isReadOnly()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData cleaned;
  cleaned.setText(PastedNumberText(data->text()));
  QDropEvent drop(event->position(), event->possibleActions(), &cleaned, event->buttons(),
                  event->modifiers(), event->type());
  drop.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&drop);
  event->setDropAction(drop.dropAction());
  event->setAccepted(drop.isAccepted());
}

void NumberBox::inputMethodEvent(QInputMethodEvent* event) {
  // Where the system pastes through its input method (a browser pastes into
  // the hidden input that stands for the box), the text comes as one commit
  // string, and is cleaned as a paste is. A typed character is left as it is.
  const QString cleaned = PastedNumberText(event->commitString());
  if (cleaned == event->commitString() || isReadOnly() || !event->preeditString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // Inserted as pasteFrom inserts: in place of the selection.
  insert(cleaned);
  event->accept();
}

#ifndef QT_NO_CONTEXTMENU
void NumberBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  // The menu's Paste pastes as the keys do. Qt names the action from 6.5
  // on; before, it is known by its caption, translated as Qt translates it.
  const QString caption = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste") || action->text().startsWith(caption)) {
      disconnect(action, &QAction::triggered, this, nullptr);
      connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}
#endif

}  // namespace renvik
