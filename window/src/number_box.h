// An input box for a number. Text pasted or dropped into it comes from a
// spreadsheet or a web page with line breaks and tabs around it, which the box
// would show as blanks and Calculate would refuse: they are taken off, so the
// box shows what Calculate reads. Controls and format characters (NUL, DEL,
// zero-width spaces, bidirectional marks) never get into the box by any
// route: they show as nothing or as a blank, yet would be read. The keypad's
// decimal key enters "." whatever the keyboard layout, as calculators and
// spreadsheets do.
#ifndef RENVIK_NUMBER_BOX_H
#define RENVIK_NUMBER_BOX_H

#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <string>

namespace renvik {

// Pasted text as it goes into a number box: line breaks, carriage returns,
// tabs and Unicode line and paragraph separators are dropped at either end
// and become a blank inside; every other control or format character
// (Unicode's categories Cc and Cf) is dropped.
QString PastedNumberText(const QString& text);

// A number box's text as the computation reads it: what the user typed, in
// the forms the numeric rules read. A decimal digit of any script is its
// digit 0-9, a space of category Zs a blank, U+2212 and U+2010 to U+2013
// "-", U+2044 and U+2215 "/", and a vulgar fraction its numerator "/"
// denominator, after a blank when it follows a digit: "1⅛" is "1 1/8".
std::string NumberTextAsRead(const QString& shown);

class NumberBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumberBox(QWidget* parent = nullptr);

  // Pastes the clipboard (or the selection) as PastedNumberText gives it.
  void pasteFrom(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
#ifndef QT_NO_CONTEXTMENU
  void contextMenuEvent(QContextMenuEvent* event) override;
#endif
};

}  // namespace renvik

#endif  // RENVIK_NUMBER_BOX_H
