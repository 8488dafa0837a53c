// Fusion, with the radio-button metrics of the classic dialogs the layout was
// drawn for: a 13-pixel indicator and 4 pixels before the text.
#ifndef RENVIK_WINDOW_STYLE_H
#define RENVIK_WINDOW_STYLE_H

#include <QPixmap>
#include <QProxyStyle>

namespace renvik {

// A widget with this property true is sized for touch: its option indicator
// grows with its text, and the whole option takes a press, not only its
// indicator and text.
inline constexpr char kTouchSizedProperty[] = "renvikTouchSized";

class WindowStyle : public QProxyStyle {
  Q_OBJECT

 public:
  WindowStyle();
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

 private:
  void drawGroupBoxFrame(const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const;

  // Fusion's group-box image, once read (Qt before 6.8).
  mutable QPixmap m_groupBoxImage;
};

}  // namespace renvik

#endif  // RENVIK_WINDOW_STYLE_H
