#include "window_fonts.h"

namespace renvik {

namespace {
// The size the layout was drawn for.
constexpr qreal kPointSize = 7.8;
}  // namespace

QFont WindowFont(ControlFont font) {
  if (font == ControlFont::FixedPitch) {
    // Fixed pitch lines up the "=" signs of the fraction table; Liberation
    // Mono has Courier New's metrics, and any monospace face will do.
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    mono.setFixedPitch(true);
    mono.setPointSizeF(kPointSize);
    return mono;
  }
  QFont sans(QStringLiteral("Liberation Sans"));
  sans.setStyleHint(QFont::SansSerif);
  sans.setPointSizeF(kPointSize);
  sans.setBold(font == ControlFont::DialogBold);
  return sans;
}

}  // namespace renvik
