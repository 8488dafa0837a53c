#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include "calc.h"
#include "frm_renvik.h"
#include "stair_diagram.h"

namespace renvik {

namespace {

constexpr FieldId kResults[] = {FieldId::txtRise, FieldId::txtRun,      FieldId::txtE,
                                FieldId::txtF,    FieldId::txtNoRisers, FieldId::txtNoTreads};

// The dimensions the diagram letters, in the order it is read.
constexpr FieldId kDiagramDimensions[] = {
    FieldId::txtTotalRise,  FieldId::txtTotalRun, FieldId::txtRise, FieldId::txtRun,
    FieldId::txtTreadThick, FieldId::txtE,        FieldId::txtF};

QLineEdit* Box(const FieldBoxes& boxes, FieldId id) { return boxes[static_cast<std::size_t>(id)]; }

// The caption whose buddy the box is.
QLabel* CaptionOf(const QWidget* box) {
  if (box == nullptr) return nullptr;
  const QList<QLabel*> labels = box->window()->findChildren<QLabel*>();
  for (QLabel* label : labels) {
    if (label->buddy() == box) return label;
  }
  return nullptr;
}

std::vector<std::pair<QString, QString>> CaptionsAndValues(const FieldBoxes& boxes,
                                                           const FieldId* begin,
                                                           const FieldId* end) {
  std::vector<std::pair<QString, QString>> pairs;
  for (const FieldId* id = begin; id != end; ++id) {
    const QLineEdit* box = Box(boxes, *id);
    if (box == nullptr) continue;
    const QLabel* caption = CaptionOf(box);
    pairs.emplace_back(caption != nullptr ? caption->text() : box->accessibleName(), box->text());
  }
  return pairs;
}

QString DiagramDescription(const FieldBoxes& boxes) {
  const QString dimensions = CaptionedValues(
      CaptionsAndValues(boxes, std::begin(kDiagramDimensions), std::end(kDiagramDimensions)));
  QString description = QStringLiteral("Side elevation of a straight stair flight");
  if (!dimensions.isEmpty()) description += QStringLiteral(": ") + dimensions;
  return description;
}

// A text box as a screen reader should see it: labelled by its caption, and
// editable only when the user can type into it. Qt's own line edit
// interface says "editable" of a read-only box too, and is not public to
// derive from, so this one reads and edits through QLineEdit's own API.
class TextBoxInterface : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
 public:
  explicit TextBoxInterface(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return lineEdit()->text();
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) {
      QAccessibleWidget::setText(t, text);
    } else if (!lineEdit()->isReadOnly()) {
      lineEdit()->setText(text);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (lineEdit()->isReadOnly()) {
      state.readOnly = true;
    } else {
      state.editable = true;
    }
    state.selectableText = true;
    return state;
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found =
        QAccessibleWidget::relations(match);
    if (match & QAccessible::Label) {
      if (QLabel* caption = CaptionOf(widget())) {
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(caption);
        const auto pair = qMakePair(label, QAccessible::Relation(QAccessible::Label));
        if (label != nullptr && !found.contains(pair)) found.append(pair);
      }
    }
    return found;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface && !lineEdit()->isReadOnly())
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // QAccessibleTextInterface: one selection at most, as a line edit has.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText()) return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(lineEdit()->selectedText().size());
  }
  int selectionCount() const override { return lineEdit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) lineEdit()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) lineEdit()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return lineEdit()->cursorPosition(); }
  void setCursorPosition(int position) override { lineEdit()->setCursorPosition(position); }
  QString text(int startOffset, int endOffset) const override {
    const QString all = lineEdit()->text();
    if (startOffset < 0 || endOffset < startOffset || startOffset > all.size()) return QString();
    return all.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(lineEdit()->text().size()); }
  // Measured in the box's font from the first character in view; good to the
  // pixel for the short texts these boxes hold.
  QRect characterRect(int offset) const override {
    QLineEdit* box = lineEdit();
    const QString all = box->text();
    if (offset < 0 || offset >= all.size()) return QRect();
    const QRect inside = box->contentsRect().marginsRemoved(box->textMargins());
    constexpr int kLineEditMargin = 2;  // QLineEdit's own margin inside its frame
    const int firstInView = box->cursorPositionAt(QPoint(inside.left() + kLineEditMargin, 0));
    if (offset < firstInView) return QRect();
    const QFontMetrics metrics(box->font());
    const int left = inside.left() + kLineEditMargin +
                     metrics.horizontalAdvance(all.mid(firstInView, offset - firstInView));
    const int top = inside.top() + (inside.height() - metrics.height()) / 2;
    const QRect local(left, top, metrics.horizontalAdvance(all.at(offset)), metrics.height());
    return QRect(box->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = lineEdit()->mapFromGlobal(point);
    if (!lineEdit()->rect().contains(local)) return -1;
    return lineEdit()->cursorPositionAt(local);
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    // A line edit has one format throughout.
    *startOffset = *endOffset = offset;
    return QString();
  }

  // QAccessibleEditableTextInterface, offered only while the box is not read-only.
  void deleteText(int startOffset, int endOffset) override {
    replaceText(startOffset, endOffset, QString());
  }
  void insertText(int offset, const QString& text) override {
    if (lineEdit()->isReadOnly()) return;
    lineEdit()->setCursorPosition(offset);
    lineEdit()->insert(text);
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (lineEdit()->isReadOnly()) return;
    lineEdit()->setSelection(startOffset, endOffset - startOffset);
    lineEdit()->insert(text);
  }

 private:
  QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* WindowInterfaces(const QString& /*className*/, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  // A window with a title bar, which screen readers call a frame; Qt would
  // give a plain widget the role of a filler.
  if (auto* window = qobject_cast<frmRenvik*>(widget))
    return new QAccessibleWidget(window, QAccessible::Window);
  if (qobject_cast<frmRenvik*>(widget->window()) == nullptr) return nullptr;
  if (auto* box = qobject_cast<QLineEdit*>(widget)) return new TextBoxInterface(box);
  // A picture, where Qt would see the frame around it.
  if (auto* diagram = qobject_cast<StairDiagram*>(widget))
    return new QAccessibleWidget(diagram, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(&WindowInterfaces);
    return true;
  }();
  (void)installed;
}

void ConnectAccessibility(const FieldBoxes& boxes, const FieldCaptions& captions,
                          StairDiagram& diagram) {
  // The boxes belong to the window and the captions to the frames, so Qt,
  // which looks for a box's label among its siblings, finds none: the boxes'
  // interfaces name their buddies' instead. None of the captions holds an
  // "&", so a buddy adds no access key.
  for (const auto& [id, label] : captions) label->setBuddy(Box(boxes, id));
  const auto describe = [boxes, &diagram] {
    diagram.setAccessibleDescription(DiagramDescription(boxes));
  };
  for (FieldId id : kDiagramDimensions) {
    if (QLineEdit* box = Box(boxes, id))
      QObject::connect(box, &QLineEdit::textChanged, &diagram, describe);
  }
  describe();
}

QString CaptionedValues(const std::vector<std::pair<QString, QString>>& captionsAndValues) {
  QStringList parts;
  for (const auto& [caption, value] : captionsAndValues) {
    if (!value.isEmpty()) parts.append(caption + QLatin1Char(' ') + value);
  }
  return parts.join(QStringLiteral(", "));
}

void AnnounceResults([[maybe_unused]] QWidget& window, const FieldBoxes& boxes) {
  const auto results = CaptionsAndValues(boxes, std::begin(kResults), std::end(kResults));
  const QString message = CaptionedValues(results);
  if (message.isEmpty()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent announcement(&window, message);
  QAccessible::updateAccessibility(&announcement);
#else
  // Before announcements, a screen reader reads a value as it changes.
  for (FieldId id : kResults) {
    QLineEdit* box = Box(boxes, id);
    if (box == nullptr || box->text().isEmpty()) continue;
    QAccessibleValueChangeEvent change(box, box->text());
    QAccessible::updateAccessibility(&change);
  }
#endif
}

}  // namespace renvik
