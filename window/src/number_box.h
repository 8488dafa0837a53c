// An input box for a number. Text pasted or dropped into it comes from a
// spreadsheet or a web page with line breaks and tabs around it, which the box
// would show as blanks and Calculate would refuse: they are taken off, so the
// box shows what Calculate reads. The keypad's decimal key enters "." whatever
// the keyboard layout, as calculators and spreadsheets do.
#ifndef RENVIK_NUMBER_BOX_H
#define RENVIK_NUMBER_BOX_H

#include <QClipboard>
#include <QLineEdit>
#include <QString>

namespace renvik {

// Pasted text as it goes into a number box: line breaks, carriage returns,
// tabs and Unicode line and paragraph separators are dropped at either end
// and become a blank inside.
QString PastedNumberText(const QString& text);

class NumberBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumberBox(QWidget* parent = nullptr);

  // Pastes the clipboard (or the selection) as PastedNumberText gives it.
  void pasteFrom(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
#ifndef QT_NO_CONTEXTMENU
  void contextMenuEvent(QContextMenuEvent* event) override;
#endif
};

}  // namespace renvik

#endif  // RENVIK_NUMBER_BOX_H
