#include "window_style.h"

#include <qdrawutil.h>
#include <QGroupBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>

#include "png_image.h"
#include "window_support.h"

namespace renvik {

namespace {

// Fusion's group-box frame, read as Fusion reads it but through a reader
// that asks no image-format plugin first (png_image.h).
QPixmap FusionGroupBoxImage() {
  return QPixmap::fromImage(
      ReadPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")));
}

bool TouchSized(const QWidget* widget) {
  return widget != nullptr && widget->property(kTouchSizedProperty).toBool();
}

}  // namespace

WindowStyle::WindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int WindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
  switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return TouchSized(widget) ? 20 : 13;
    case PM_RadioButtonLabelSpacing:
      return TouchSized(widget) ? 8 : 4;
    case PM_ScrollBarExtent:
      if (TouchSized(widget)) return kTouchScrollBar;
      return QProxyStyle::pixelMetric(metric, option, widget);
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

// The option's press area is where QRadioButton takes a press and what a
// screen reader (and a finger exploring the screen) is told the option is:
// the indicator and the text alone are too small a target for a finger.
QRect WindowStyle::subElementRect(SubElement element, const QStyleOption* option,
                                  const QWidget* widget) const {
  if (element == SE_RadioButtonClickRect && TouchSized(widget)) return option->rect;
  return QProxyStyle::subElementRect(element, option, widget);
}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  if (element == PE_FrameGroupBox) {
    drawGroupBoxFrame(option, painter, widget);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Fusion draws the frame from an image in Qt's resources, and the first time
// it reads it, Qt's image reader loads every image-format plugin installed
// (and libjpeg and Qt SVG with them) to ask each whether it reads PNG. The
// window needs none of them, so the image is read here without asking.
void WindowStyle::drawGroupBoxFrame(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Fusion keeps the image in the pixmap cache under this key and reads it
  // only when it is missing there; it draws the frame itself.
  const QString key = QStringLiteral("fusion_groupbox");
  QPixmap cached;
  if (!QPixmapCache::find(key, &cached)) QPixmapCache::insert(key, FusionGroupBoxImage());
  QProxyStyle::drawPrimitive(PE_FrameGroupBox, option, painter, widget);
#else
  // Fusion reads the file each time through the pixmap cache's file key,
  // which no public call fills; so the frame is drawn here as Fusion draws
  // it: the image's border, below a margin for the title, which takes
  // Fusion's own indicator height, not this style's.
  if (m_groupBoxImage.isNull()) m_groupBoxImage = FusionGroupBoxImage();
  const int groupBoxTopMargin = 3;
  int topMargin = groupBoxTopMargin;
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  if (box == nullptr || box->isCheckable() || !box->title().isEmpty()) {
    topMargin += std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                          option->fontMetrics.height());
  }
  qDrawBorderPixmap(painter, option->rect.adjusted(0, topMargin, 0, 0), QMargins(6, 6, 6, 6),
                    m_groupBoxImage);
#endif
}

}  // namespace renvik
