// The window's modal message box. Qt caps a message box at the screen width
// less 480 pixels and never caps its height, so with a large desktop font the
// help text ran past the box's edge. This box sizes itself to its text within
// the screen's available area, and scrolls the text when even that is too small.
#ifndef RENVIK_MESSAGE_BOX_H
#define RENVIK_MESSAGE_BOX_H

#include <QMargins>
#include <QMessageBox>
#include <memory>

#include "calc.h"

class QLabel;
class QScrollArea;

namespace renvik {

class MessageBox : public QMessageBox {
  Q_OBJECT

 public:
  explicit MessageBox(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void holdTextInScrollArea();
  void fitTheScreen();
  QMargins expectedFrame() const;
  void keepFrameOnScreen();

  QLabel* m_label = nullptr;
  QScrollArea* m_textArea = nullptr;
  bool m_fitting = false;
};

// The box for the request, over owner, with one OK button, not yet shown.
std::unique_ptr<MessageBox> MakeMessageBox(QWidget* owner, const MessageRequest& request);

// Shows the request modally over owner, with one OK button; returns when it is closed.
void ShowMessageBox(QWidget* owner, const MessageRequest& request);

}  // namespace renvik

#endif  // RENVIK_MESSAGE_BOX_H
