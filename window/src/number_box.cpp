#include "number_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>

namespace renvik {

namespace {

bool BreaksLine(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
         c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Controls and format characters: drawn as nothing or as a blank, yet read,
// and a screen reader stops at a NUL.
bool IsHidden(char32_t c) {
  const QChar::Category category = QChar::category(c);
  return category == QChar::Other_Control || category == QChar::Other_Format;
}

// The code point at `at` and how many UTF-16 units it takes; a lone
// surrogate is taken as it stands.
char32_t CodePointAt(const QString& text, qsizetype at, qsizetype& units) {
  const QChar c = text.at(at);
  if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
    units = 2;
    return QChar::surrogateToUcs4(c, text.at(at + 1));
  }
  units = 1;
  return c.unicode();
}

// `text` without its hidden characters, line breaks and tabs aside; `cursor`,
// when given, moves back over the ones dropped before it.
QString WithoutHidden(const QString& text, int* cursor = nullptr) {
  QString kept;
  kept.reserve(text.size());
  qsizetype units = 1;
  for (qsizetype at = 0; at < text.size(); at += units) {
    const char32_t c = CodePointAt(text, at, units);
    if (IsHidden(c) && !BreaksLine(text.at(at))) {
      if (cursor != nullptr && at < *cursor) *cursor -= static_cast<int>(units);
      continue;
    }
    kept.append(text.constData() + at, units);
  }
  return kept;
}

// Whatever way text gets into the box (keys, the input method, a paste, a
// drop, the screen reader's interface), the box ends up holding no hidden
// character: a line break or tab left there by a way that does not trim it
// shows as the blank it would be drawn as.
class HiddenCharacterFilter final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    input = WithoutHidden(input, &pos);
    for (QChar& c : input) {
      if (BreaksLine(c)) c = QLatin1Char(' ');
    }
    return Acceptable;
  }
};

// A vulgar fraction's numerator "/" denominator; empty for any other character.
QString VulgarFraction(char32_t c) {
  const bool vulgar = (c >= 0xBC && c <= 0xBE) || (c >= 0x2150 && c <= 0x215E);
  if (!vulgar || QChar::decompositionTag(c) != QChar::Fraction) return {};
  // "1⁄8": ASCII digits around U+2044, the fraction slash.
  return QChar::decomposition(c).replace(QChar(0x2044), QLatin1Char('/'));
}

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString PastedNumberText(const QString& text) {
  const QString visible = WithoutHidden(text);
  qsizetype first = 0;
  qsizetype end = visible.size();
  while (first < end && BreaksLine(visible.at(first))) ++first;
  while (end > first && BreaksLine(visible.at(end - 1))) --end;
  QString kept = visible.mid(first, end - first);
  for (QChar& c : kept) {
    if (BreaksLine(c)) c = QLatin1Char(' ');
  }
  return kept;
}

std::string NumberTextAsRead(const QString& shown) {
  // Most texts are plain ASCII, which the rules read as it stands.
  const bool ascii =
      std::all_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.unicode() < 0x80; });
  if (ascii) return shown.toStdString();
  QString read;
  read.reserve(shown.size() + 4);
  qsizetype units = 1;
  for (qsizetype at = 0; at < shown.size(); at += units) {
    const char32_t c = CodePointAt(shown, at, units);
    if (QChar::category(c) == QChar::Number_DecimalDigit && QChar::digitValue(c) >= 0) {
      read += QLatin1Char(static_cast<char>('0' + QChar::digitValue(c)));
    } else if (QChar::category(c) == QChar::Separator_Space) {
      read += QLatin1Char(' ');
    } else if (c == 0x2212 || (c >= 0x2010 && c <= 0x2013)) {
      read += QLatin1Char('-');
    } else if (c == 0x2044 || c == 0x2215) {
      read += QLatin1Char('/');
    } else if (const QString fraction = VulgarFraction(c); !fraction.isEmpty()) {
      // Straight after a digit it is the fraction of a mixed number.
      if (!read.isEmpty() && IsAsciiDigit(read.back())) read += QLatin1Char(' ');
      read += fraction;
    } else {
      read.append(shown.constData() + at, units);
    }
  }
  return read.toStdString();
}

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent) {
  setValidator(new HiddenCharacterFilter(this));
  // A number is what the box takes: an on-screen keyboard shows its digits
  // and point (the browser's decimal keyboard).
  setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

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

void NumberBox::inputMethodEvent(QInputMethodEvent* event) {
  // A commit is taken as a paste is.
  const QString commit = PastedNumberText(event->commitString());
  if (commit == event->commitString()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent cleaned(event->preeditString(), event->attributes());
  cleaned.setCommitString(commit, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&cleaned);
  event->setAccepted(cleaned.isAccepted());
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
