// The window's fonts. The layout was drawn for MS Sans Serif and Courier New,
// which Linux lacks: Liberation Sans and Liberation Mono take their places,
// with Arial and Courier New, their metric twins, next.
#ifndef RENVIK_WINDOW_FONTS_H
#define RENVIK_WINDOW_FONTS_H

#include <QFont>
#include <QStringList>

#include "control_layout.h"

namespace renvik {

QFont WindowFont(ControlFont font);
// The same face at a size in logical pixels, for the compact arrangements,
// whose text keeps its size on screens of any density.
QFont WindowFont(ControlFont font, int pixelSize);

// The sans faces, most wanted first, for whatever draws its own texts.
QStringList SansFamilies();

}  // namespace renvik

#endif  // RENVIK_WINDOW_FONTS_H
