// The window's fonts. The layout was drawn for MS Sans Serif and Courier New,
// which Linux lacks: Liberation Sans and Liberation Mono take their places.
#ifndef RENVIK_WINDOW_FONTS_H
#define RENVIK_WINDOW_FONTS_H

#include <QFont>

#include "control_layout.h"

namespace renvik {

QFont WindowFont(ControlFont font);

}  // namespace renvik

#endif  // RENVIK_WINDOW_FONTS_H
