// Fusion, with the radio-button metrics of the classic dialogs the layout was
// drawn for: a 13-pixel indicator and 4 pixels before the text.
#ifndef RENVIK_WINDOW_STYLE_H
#define RENVIK_WINDOW_STYLE_H

#include <QProxyStyle>

namespace renvik {

class WindowStyle : public QProxyStyle {
  Q_OBJECT

 public:
  WindowStyle();
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace renvik

#endif  // RENVIK_WINDOW_STYLE_H
