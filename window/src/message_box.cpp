#include "message_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>
#include <memory>

#include "window_support.h"

namespace renvik {

namespace {

// Lines up to this many average characters stay whole where the screen has
// room: the texts' lines run to about 85 characters, their paragraphs to 250
// and more, and only a paragraph wraps.
constexpr int kWidestBoxLine = 100;

// Large enough that the text is the widest and tallest thing in the box.
constexpr int kProbe = 100000;

// Holds the box's text label. Its size hint is what the box decided for the
// text; its minimum is nothing, so that Qt's own sizing, which runs first and
// caps the box, never takes it as too wide and breaks words anywhere.
class TextArea : public QScrollArea {
 public:
  explicit TextArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    // The text sits on the box's own background, as a bare label would.
    viewport()->setAutoFillBackground(false);
  }

  void setWanted(const QSize& size) {
    if (size == m_wanted) return;
    m_wanted = size;
    updateGeometry();
    if (parentWidget() != nullptr && parentWidget()->layout() != nullptr)
      parentWidget()->layout()->invalidate();
  }
  QSize sizeHint() const override { return m_wanted; }
  QSize minimumSizeHint() const override { return QSize(0, 0); }

 private:
  QSize m_wanted{0, 0};
};

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inside = window.geometry();
  return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                  frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

QMargins Larger(const QMargins& a, const QMargins& b) {
  return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()),
                  std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()));
}

}  // namespace

MessageBox::MessageBox(QWidget* parent) : QMessageBox(parent) {
  // The texts are laid out with blanks, left to right, in every language.
  setLayoutDirection(Qt::LeftToRight);
}

bool MessageBox::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) {
    // In place of QMessageBox's own sizing, whose size would reach the
    // screen first and show for a moment.
    const bool handled = QDialog::event(event);
    if (isVisible()) fitTheScreen();
    return handled;
  }
  return QMessageBox::event(event);
}

void MessageBox::showEvent(QShowEvent* event) {
  holdTextInScrollArea();
  // Qt's own sizing, then placing the box over its owner.
  QMessageBox::showEvent(event);
  fitTheScreen();
  // Placed again for the final size, as Qt places a dialog on its first show.
  if (!event->spontaneous() && !testAttribute(Qt::WA_Moved)) {
    adjustPosition(parentWidget());
    keepFrameOnScreen();
    setAttribute(Qt::WA_Moved, false);
  }
}

QMargins MessageBox::expectedFrame() const {
  // The window manager's frame: the box's own once it has one, until then
  // its owner's.
  QMargins frame = FrameMargins(*this);
  if (parentWidget() != nullptr) frame = Larger(frame, FrameMargins(*parentWidget()->window()));
  return frame;
}

void MessageBox::keepFrameOnScreen() {
  QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QMargins frame = expectedFrame();
  QRect outer = geometry().marginsAdded(frame);
  outer.moveLeft(
      std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width())));
  outer.moveTop(
      std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height())));
  // Before the window manager has framed the box, Qt takes a position as the
  // client area's, so a box as tall as the screen would have its title bar
  // above the top; once framed, as the frame's.
  const bool framed = !FrameMargins(*this).isNull();
  const QPoint target =
      framed ? outer.topLeft() : outer.topLeft() + QPoint(frame.left(), frame.top());
  if (target != (framed ? pos() : geometry().topLeft())) move(target);
}

void MessageBox::changeEvent(QEvent* event) {
  QMessageBox::changeEvent(event);
  switch (event->type()) {
    case QEvent::StyleChange:
      // Qt rebuilds its layout on a style change, taking the label back.
      holdTextInScrollArea();
      [[fallthrough]];
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
      if (isVisible()) fitTheScreen();
      break;
    default:
      break;
  }
}

void MessageBox::holdTextInScrollArea() {
  if (m_label == nullptr && !text().isEmpty()) {
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (label->text() == text()) m_label = label;
    }
  }
  if (m_label == nullptr || layout() == nullptr) return;
  if (m_textArea != nullptr && m_label->parentWidget() == m_textArea->viewport()) return;
  delete m_textArea;
  auto* area = new TextArea(this);
  const std::unique_ptr<QLayoutItem> replaced(layout()->replaceWidget(m_label, area));
  if (replaced == nullptr) {
    delete area;
    m_textArea = nullptr;
    return;
  }
  m_textArea = area;
  area->setWidget(m_label);
  m_label->setAutoFillBackground(false);
  // Shown now, not when the layout gets round to it: a hidden area counts
  // for nothing in the box's size.
  m_label->show();
  area->show();
}

void MessageBox::fitTheScreen() {
  // Should Qt have rebuilt its layout meanwhile, the label goes back first.
  holdTextInScrollArea();
  auto* area = static_cast<TextArea*>(m_textArea);
  QScreen* screen = this->screen();
  if (area == nullptr || layout() == nullptr || screen == nullptr) return;

  // The window manager's frame must fit too.
  const QRect room = screen->availableGeometry() - expectedFrame();

  // What the box takes besides its text: margins, the icon, the button row.
  area->setWanted(QSize(kProbe, kProbe));
  const QSize around = layout()->totalSizeHint() - QSize(kProbe, kProbe);

  const QFontMetrics metrics(m_label->font());
  const int slack = metrics.averageCharWidth();  // the label's layout rounds differently
  const int widthLimit = std::max(slack, room.width() - around.width());
  const int heightLimit = std::max(metrics.height(), room.height() - around.height());

  m_label->setWordWrap(false);
  const QSize whole = m_label->sizeHint() + QSize(slack, 0);
  const int textWidth =
      std::min(whole.width(), std::min(kWidestBoxLine * metrics.averageCharWidth(), widthLimit));
  // Lines that fit keep their breaks; only a longer line wraps.
  const bool wrap = whole.width() > textWidth;
  m_label->setWordWrap(wrap);
  const int textHeight = wrap ? m_label->heightForWidth(textWidth) : whole.height();

  QSize wanted(textWidth, textHeight);
  if (textHeight > heightLimit) {
    // Too tall for the screen: the text scrolls, beside a scroll bar of its
    // own, and the OK button stays in view below it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    wanted = QSize(std::min(textWidth + bar, widthLimit), heightLimit);
    area->setFocusPolicy(Qt::StrongFocus);
  } else {
    area->setFocusPolicy(Qt::NoFocus);
  }
  area->setWanted(wanted);
  setFixedSize(layout()->totalSizeHint().boundedTo(room.size()));
  layout()->activate();
  // As Qt's own sizing does: the changes above asked for a layout that is done.
  QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

std::unique_ptr<MessageBox> MakeMessageBox(QWidget* owner, const MessageRequest& request) {
  auto box = std::make_unique<MessageBox>(owner);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  // The box sizes itself; a platform's own dialog would not.
  box->setOption(QMessageBox::Option::DontUseNativeDialog);
#endif
  box->setWindowTitle(QString::fromStdString(request.title));
  // Plain text: a text is shown as it stands, never as markup.
  box->setTextFormat(Qt::PlainText);
  QString text = QString::fromStdString(request.text);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  box->setText(text);
  box->setIcon(request.style == MessageStyle::Information ? QMessageBox::Information
                                                          : QMessageBox::NoIcon);
  box->setStandardButtons(QMessageBox::Ok);
  box->setDefaultButton(QMessageBox::Ok);
  box->setEscapeButton(QMessageBox::Ok);
  // Where the window takes its compact arrangement, the box is read and
  // answered as it is: text of the boxes' size, an OK for a fingertip. Its
  // width is the screen's at most already, and its paragraphs wrap to it.
  QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr &&
      ChooseArrangement(screen->availableGeometry().size()) != Arrangement::Classic) {
    QFont font = box->font();
    font.setPixelSize(kCompactBoxTextPixels);
    box->setFont(font);
    box->button(QMessageBox::Ok)->setMinimumSize(kTouchTarget, kTouchTarget);
  }
  return box;
}

void ShowMessageBox(QWidget* owner, const MessageRequest& request) {
  MakeMessageBox(owner, request)->exec();
}

}  // namespace renvik
