#include "window_fonts.h"

#include "carried_fonts.h"

namespace renvik {

namespace {
// The size the layout was drawn for.
constexpr qreal kPointSize = 7.8;

// Builds that carry their own copies of the fonts register them before the
// first font is made; elsewhere this costs nothing.
void EnsureCarriedFonts() {
  static const bool registered = (RegisterCarriedFonts(), true);
  (void)registered;
}
}  // namespace

QStringList SansFamilies() {
  // Liberation Sans has Arial's metrics: the layout fits either.
  return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
}

QFont WindowFont(ControlFont font) {
  EnsureCarriedFonts();
  if (font == ControlFont::FixedPitch) {
    // Fixed pitch lines up the "=" signs of the fraction table; Liberation
    // Mono has Courier New's metrics, and any monospace face will do.
    QFont mono;
    mono.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
    mono.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    mono.setFixedPitch(true);
    mono.setPointSizeF(kPointSize);
    return mono;
  }
  QFont sans;
  sans.setFamilies(SansFamilies());
  sans.setStyleHint(QFont::SansSerif);
  sans.setPointSizeF(kPointSize);
  sans.setBold(font == ControlFont::DialogBold);
  return sans;
}

QFont WindowFont(ControlFont font, int pixelSize) {
  QFont sized = WindowFont(font);
  sized.setPixelSize(pixelSize);
  return sized;
}

}  // namespace renvik
