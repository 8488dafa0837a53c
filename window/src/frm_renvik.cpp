#include "frm_renvik.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <vector>

#include "accessibility.h"
#include "box_flow.h"
#include "build_info.h"
#include "control_layout.h"
#include "fixed_size.h"
#include "help_texts.h"
#include "message_box.h"
#include "number_box.h"
#include "platform.h"
#include "png_image.h"
#include "stair_diagram.h"
#include "window_fonts.h"
#include "window_style.h"
#include "window_support.h"

namespace renvik {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The icon in each size the build rendered (window/CMakeLists.txt); the
// window manager picks. Sizes go up to 128 px, for a 64 px task switcher at
// scale 2: each is decoded and sent to the X server at start, and a 256 px
// one cost more than all the others together. Menus and launchers use the
// installed SVG. Read as pixmaps through ReadPng: QIcon::addFile would read
// them through Qt's plugin-probing reader (png_image.h).
QIcon WindowIcon() {
  QIcon icon;
  const QString folder = QStringLiteral(":/renvik/icons/");
  for (const QString& name : QDir(folder).entryList(QDir::Files))
    icon.addPixmap(QPixmap::fromImage(ReadPng(folder + name)));
  return icon;
}

QRect TwipsRect(const ControlEntry& entry) {
  return QRect(TwipsToPixels(entry.left), TwipsToPixels(entry.top), TwipsToPixels(entry.width),
               TwipsToPixels(entry.height));
}

// A control's place and font in the classic window; a dialog-font control
// takes its window's.
void PlaceClassic(const ControlEntry& entry, QWidget& control) {
  control.setGeometry(TwipsRect(entry));
  control.setFont(entry.font != ControlFont::Dialog ? WindowFont(entry.font) : QFont());
}

QWidget* CreateControl(const ControlEntry& entry, QWidget* parent) {
  const QString caption = ToQString(entry.caption);
  switch (entry.kind) {
    case ControlKind::Picture: {
      auto* picture = new StairDiagram(parent);
      picture->setFocusPolicy(Qt::NoFocus);
      return picture;
    }
    case ControlKind::TextBox: {
      // The text goes in once the box has its font: given to the constructor,
      // it is laid out in the application's font first, for nothing.
      QLineEdit* box = entry.readOnly ? new QLineEdit(parent) : new NumberBox(parent);
      // Read-only before its first text, so that a screen reader never
      // meets a result box that calls itself editable.
      box->setReadOnly(entry.readOnly);
      box->setText(caption);
      // Field texts may be of any length.
      box->setMaxLength(std::numeric_limits<int>::max());
      return box;
    }
    case ControlKind::Frame:
      return new QGroupBox(caption, parent);
    case ControlKind::OptionButton:
      return new QRadioButton(caption, parent);
    case ControlKind::ListBox: {
      auto* list = new QListWidget(parent);
      for (std::size_t i = 0; i < kFractionLineCount; ++i)
        list->addItem(ToQString(kFractionLines[i]));
      // A reference table: nothing to tab to, nothing reacts to a selection.
      list->setFocusPolicy(Qt::NoFocus);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // Every line is one line of the same font: the list measures the first
      // and lays out the rest by it, instead of shaping each line to measure it.
      list->setUniformItemSizes(true);
      // A fixed grey under fixed black text: a colour scheme's own text
      // colour, light in a dark scheme, would not show on it.
      QPalette palette = list->palette();
      palette.setColor(QPalette::Base, QColor(192, 192, 192));
      palette.setColor(QPalette::Text, Qt::black);
      list->setPalette(palette);
      return list;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(caption, parent);
      // Enter on the focused button presses it, as Space does; the window has
      // no default button, so Enter elsewhere does nothing.
      button->setAutoDefault(true);
      return button;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(caption, parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
  }
  return nullptr;
}

// A window of this size centred on the available area. Should the area be
// smaller, its top-left corner (and so the title bar) stays on the screen.
QRect CentredIn(const QRect& available, const QSize& size) {
  QRect area(QPoint(0, 0), size);
  area.moveCenter(available.center());
  area.moveTopLeft(
      QPoint(std::max(area.left(), available.left()), std::max(area.top(), available.top())));
  return area;
}

// The virtual key code of a Qt key: F1 is 112 (kKeyF1), F2 113 ... F24 135;
// 0 for keys the window does not dispatch.
std::int16_t VirtualKeyCode(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return static_cast<std::int16_t>(kKeyF1 + (qtKey - Qt::Key_F1));
  }
  return 0;
}

}  // namespace

void PrepareApplication(QApplication& application) {
  // The layout is fixed in twips; one compact style on every desktop, where a
  // desktop style's wider frames and indicators would clip the texts.
  application.setStyle(new WindowStyle);
  // The layout and its texts are drawn left to right, and stay so under a
  // right-to-left language or -reverse: tooltips and menus too.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  QApplication::setApplicationName(QStringLiteral("Renvik"));
  QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
  // Lets the desktop match the window to its entry and icon (Wayland's app id).
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
  PreparePlatform(application, WindowIcon());
}

namespace {

// A title and a close box, no minimise or maximise button.
constexpr Qt::WindowFlags kFramedFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;
// No frame at all: a title hint would still bring the browser's title bar.
constexpr Qt::WindowFlags kBareFlags = Qt::Window | Qt::FramelessWindowHint;

}  // namespace

frmRenvik::frmRenvik(QWidget* parent)
    : QWidget(parent, kFramedFlags), m_arrangement(Arrangement::Classic) {
  InstallAccessibleInterfaces();
  setObjectName(QStringLiteral("frmRenvik"));
  // Fixed left to right whatever the application's direction; the controls follow.
  setLayoutDirection(Qt::LeftToRight);
  setWindowTitle(QStringLiteral("Renvik"));
  setWindowIcon(WindowIcon());
  setFont(WindowFont(ControlFont::Dialog));
  setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
  buildControls();
  connectEvents();
}

void frmRenvik::buildControls() {
  FieldCaptions captions;
  for (const ControlEntry& entry : kControls) {
    QWidget* parent = entry.frame ? control(*entry.frame) : this;
    QWidget* widget = CreateControl(entry, parent);
    widget->setObjectName(ToQString(entry.name));
    PlaceClassic(entry, *widget);
    widget->setAccessibleName(ToQString(entry.accessibleName));
    if (!entry.tooltip.empty()) widget->setToolTip(ToQString(entry.tooltip));
    if (entry.field) {
      if (auto* box = qobject_cast<QLineEdit*>(widget))
        m_fields[static_cast<std::size_t>(*entry.field)] = box;
      if (auto* label = qobject_cast<QLabel*>(widget)) captions.emplace_back(*entry.field, label);
    }
    m_controls.emplace_back(&entry, widget);
  }
  m_optResidential = qobject_cast<QRadioButton*>(control(ControlId::optResidential));
  m_optCommercial = qobject_cast<QRadioButton*>(control(ControlId::optCommercial));
  m_cmdCalculate = qobject_cast<QPushButton*>(control(ControlId::cmdCalculate));
  m_cmdExit = qobject_cast<QPushButton*>(control(ControlId::cmdExit));
  m_picture = qobject_cast<StairDiagram*>(control(ControlId::Picture1));

  restack();
  ConnectAccessibility(m_fields, captions, *m_picture);
}

QWidget* frmRenvik::control(ControlId id) const { return m_controls[RowOf(id)].second; }

// The text boxes over the frames, not under them, and the table's tab order;
// again after the controls have changed containers, so that it never rests
// on how a Qt release keeps the chain on a move.
void frmRenvik::restack() {
  for (FieldId id : kAllFields) field(id)->raise();
  std::vector<QWidget*> tabOrder(kControlCount, nullptr);
  for (const auto& [entry, control] : m_controls)
    tabOrder[static_cast<std::size_t>(entry->tab)] = control;
  QWidget* previous = nullptr;
  for (QWidget* control : tabOrder) {
    if (control == nullptr || control->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) setTabOrder(previous, control);
    previous = control;
  }
}

void frmRenvik::connectEvents() {
  // An option runs its procedure when it becomes selected; clicking the one
  // already selected keeps the Max Rise the user typed.
  connect(m_optResidential, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) optResidential_Click();
  });
  connect(m_optCommercial, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) optCommercial_Click();
  });
  connect(m_cmdCalculate, &QPushButton::clicked, this, &frmRenvik::cmdCalculate_Click);
  connect(m_cmdExit, &QPushButton::clicked, this, &frmRenvik::cmdExit_Click);
  m_cmdCalculate->installEventFilter(this);
}

QLineEdit* frmRenvik::field(FieldId id) const { return m_fields[static_cast<std::size_t>(id)]; }

// The computation reads a box in the forms its rules read; the box keeps what
// the user typed.
std::string frmRenvik::text(FieldId id) const { return NumberTextAsRead(field(id)->text()); }

void frmRenvik::setText(FieldId id, const std::string& text) {
  field(id)->setText(QString::fromStdString(text));
}

bool frmRenvik::IsResidential() const { return m_isResidential; }

void frmRenvik::setIsResidential(bool value) {
  m_isResidential = value;
  // The data and the screen change together; the procedures are already running.
  const QSignalBlocker blockResidential(m_optResidential);
  const QSignalBlocker blockCommercial(m_optCommercial);
  (value ? m_optResidential : m_optCommercial)->setChecked(true);
  // Tab reaches the selected type only; the arrow keys move between the two.
  m_optResidential->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
  m_optCommercial->setFocusPolicy(value ? Qt::ClickFocus : Qt::StrongFocus);
}

void frmRenvik::Form_Load() { optResidential_Click(); }

void frmRenvik::ShowCentred() {
  QScreen* target = QGuiApplication::screenAt(QCursor::pos());
  if (target == nullptr) target = QGuiApplication::primaryScreen();
  if (target != nullptr) {
    fitAvailable(target->availableGeometry());
  } else {
    showNormal();
    RefuseMaximising(*this);
  }
  watchScreen(target);
}

Arrangement frmRenvik::arrangement() const { return m_arrangement; }

void frmRenvik::watchScreen(QScreen* screen) {
  QWindow* handle = windowHandle();
  if (handle == nullptr) return;
  if (!m_watchingScreens) {
    m_watchingScreens = true;
    // The window moved to another screen: arranged for that one.
    connect(handle, &QWindow::screenChanged, this, [this](QScreen* moved) {
      watchScreen(moved);
      if (moved != nullptr) fitAvailable(moved->availableGeometry());
    });
  }
  if (screen == m_watchedScreen) return;
  if (m_watchedScreen != nullptr) disconnect(m_watchedScreen, nullptr, this, nullptr);
  m_watchedScreen = screen;
  // A turned phone, a resized page, a panel that came or went.
  if (screen != nullptr)
    connect(screen, &QScreen::availableGeometryChanged, this, &frmRenvik::fitAvailable);
}

void frmRenvik::fitAvailable(const QRect& available) {
  const Arrangement wanted = ChooseArrangement(available.size());
  if (wanted == Arrangement::Classic) {
    // On the screen already, or about to open there.
    const bool shown = isVisible();
    // A desktop's window stays where it was put while the screen still holds
    // it; a turned tablet's page puts it back in the middle.
    if (shown && m_arrangement == Arrangement::Classic && available.contains(frameGeometry()))
      return;
    arrange(wanted);
    frameFilled(true);
    // A window about to open is placed first, so that it opens there; one on
    // the screen is made normal first, as a platform may put a maximised
    // window back where it was before as it becomes normal (the browser's does).
    if (!shown) setGeometry(CentredIn(available, size()));
    // Shown as a normal window, which show() is not where the platform shows
    // windows full screen by default (a browser's Qt does): it keeps its size.
    showNormal();
    if (shown) setGeometry(CentredIn(available, size()));
    RefuseMaximising(*this);
    return;
  }
  arrange(wanted);
  frameFilled(FramesFilledWindow());
  // The whole area; a window manager that frames the window makes room for
  // the frame as it maximises it.
  setGeometry(available);
  showMaximized();
}

void frmRenvik::frameFilled(bool framed) {
  // A change of flags hides the window until it is shown again, as the
  // callers then do; the same flags change nothing.
  const Qt::WindowFlags flags = framed ? kFramedFlags : kBareFlags;
  if (windowFlags() == flags) return;
  setWindowFlags(flags);
}

void frmRenvik::arrange(Arrangement arrangement) {
  if (arrangement == m_arrangement) {
    placeCompact();
    return;
  }
  QWidget* focus = focusWidget();
  const bool compact = arrangement != Arrangement::Classic;
  if (compact && m_scroll == nullptr) {
    AllowMaximising(*this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("compactArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The canvas takes the viewport's width and the table's height, or more.
    m_scroll->setWidgetResizable(true);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("compactCanvas"));
    m_canvas->installEventFilter(this);
    m_scroll->setWidget(m_canvas);
    m_scroll->setGeometry(rect());
    // Its scroll bar is wide enough for a finger. A finger's drag on the
    // column does not scroll it: Qt 6.8's scroller lost a tap that came soon
    // after another, and with it the focus that typing needs.
    for (QScrollBar* bar : {m_scroll->verticalScrollBar(), m_scroll->horizontalScrollBar()})
      bar->setProperty(kTouchSizedProperty, true);
  }
  m_arrangement = arrangement;
  QWidget* windowLevel = compact ? m_canvas : this;
  for (const auto& [entry, control] : m_controls) {
    if (!entry->frame && control->parentWidget() != windowLevel) {
      control->setParent(windowLevel);
      control->show();
    }
    if (entry->kind == ControlKind::OptionButton)
      control->setProperty(kTouchSizedProperty, compact);
    if (compact) {
      const bool caption = entry->kind == ControlKind::Label || entry->kind == ControlKind::Frame;
      control->setFont(
          WindowFont(entry->font, caption ? kCompactCaptionPixels : kCompactBoxTextPixels));
    } else {
      PlaceClassic(*entry, *control);
    }
  }
  restack();
  if (compact) {
    const CompactLayout& layout = CompactLayoutOf(arrangement);
    m_canvas->setMinimumSize(layout.narrowest, layout.height);
    m_scroll->show();
    placeCompact();
  } else {
    delete m_scroll;  // and the canvas, now empty
    m_scroll = nullptr;
    m_canvas = nullptr;
    setFixedSize(ClientSize());
  }
  if (focus != nullptr) focus->setFocus(Qt::OtherFocusReason);
}

void frmRenvik::placeCompact() {
  if (m_canvas == nullptr) return;
  const CompactLayout& layout = CompactLayoutOf(m_arrangement);
  // Lefts and widths follow the canvas's width; edges are rounded, not sizes,
  // so that neighbours keep their gaps.
  const int width = std::max(m_canvas->width(), layout.narrowest);
  const auto across = [&](int x) { return (2 * x * width + layout.width) / (2 * layout.width); };
  for (const CompactPlace& place : kCompactPlaces) {
    const QRect drawn = CompactRect(layout, place);
    const int left = across(drawn.left());
    const int right = across(drawn.left() + drawn.width());
    control(place.control)->setGeometry(left, drawn.top(), right - left, drawn.height());
  }
}

void frmRenvik::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_scroll != nullptr) m_scroll->setGeometry(rect());
}

void frmRenvik::optResidential_Click() { renvik::optResidential_Click(*this); }

void frmRenvik::optCommercial_Click() { renvik::optCommercial_Click(*this); }

void frmRenvik::cmdCalculate_Click() {
  RunWithBoxes(this, *this, renvik::cmdCalculate_Click,
               // Once the press is over, after any box it showed.
               [this] { AnnounceResults(*this, m_fields); });
}

void frmRenvik::cmdExit_Click() { close(); }

bool frmRenvik::cmdCalculate_KeyDown(std::int16_t KeyCode) {
  switch (KeyCode) {
    case kKeyF1:
      ShowMessageBox(GeneralHelp());
      return true;
    case kKeyF2:
      ShowMessageBox(DesignInformation());
      return true;
    case kKeyF12:
      ShowMessageBox(Notice());
      return true;
    default:
      return false;
  }
}

bool frmRenvik::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_canvas && event->type() == QEvent::Resize) placeCompact();
  if (watched == m_cmdCalculate && event->type() == QEvent::KeyPress &&
      cmdCalculate_KeyDown(VirtualKeyCode(static_cast<QKeyEvent*>(event)->key())))
    return true;
  return QWidget::eventFilter(watched, event);
}

void frmRenvik::ShowMessageBox(const MessageRequest& request) {
  RunWithBoxes(this, *this,
               [&request](StairFields& /*fields*/, const ShowMessage& show) { show(request); }, {});
}

}  // namespace renvik
