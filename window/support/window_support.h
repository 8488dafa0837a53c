// What the window's tests and benchmarks may know of the window beyond its
// class frmRenvik: the facts the build put in, the window's size, the key
// codes it dispatches, and the parts of its texts worth testing on their own.
// The target renvik_window_support exports this folder, and nothing else of
// the window's own sources.
#ifndef RENVIK_WINDOW_SUPPORT_H
#define RENVIK_WINDOW_SUPPORT_H

#include <QSize>
#include <QString>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "calc.h"

class QWidget;

namespace renvik {

// The layout is in twips: 1440 an inch, 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidthTwips = 7932;
inline constexpr int kClientHeightTwips = 6108;

// Twips to logical pixels, rounding halves up; high-DPI scaling does the rest.
constexpr int TwipsToPixels(int twips) {
  return (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel);
}

// The window's client area in logical pixels.
inline QSize ClientSize() {
  return QSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
}

// How the window arranges its controls. Classic is the fixed window of the
// layout in twips; a screen too small to show it whole at its size gets the
// same controls in one scrolling column, or in two when it lies on its side.
enum class Arrangement { Classic, Column, TwoColumns };

// The arrangement for a screen's available area, in logical pixels.
Arrangement ChooseArrangement(QSize available);

// What the compact arrangements and the boxes on their screens keep to, in
// logical pixels (CSS pixels in the browser): the side of anything tapped,
// the text in boxes and in captions, and the scroll bars.
inline constexpr int kTouchTarget = 44;
inline constexpr int kCompactBoxTextPixels = 16;
inline constexpr int kCompactCaptionPixels = 14;
// The width of the compact arrangements' scroll bars, which a finger drags.
inline constexpr int kTouchScrollBar = 28;

// The virtual key codes cmdCalculate_KeyDown dispatches.
inline constexpr std::int16_t kKeyF1 = 112;
inline constexpr std::int16_t kKeyF2 = 113;
inline constexpr std::int16_t kKeyF12 = 123;

namespace support {

// What the build put into the program.
std::string_view AppId();
std::string_view ContactAddress();  // empty when the packager named none
std::string_view ReleaseDate();     // YYYY-MM-DD

// The F12 notice inviting comments at contactAddress; with none, it has no such line.
MessageRequest NoticeWith(std::string_view contactAddress);

// What the screen reader is told after Calculate: each caption and its value,
// joined by ", "; pairs with an empty value are left out.
QString CaptionedValues(const std::vector<std::pair<QString, QString>>& captionsAndValues);

// Shows or leaves out the diagram's letters and captions (Picture1 of a
// frmRenvik); the lines stay. For comparing the drawing with its reference.
void SetDiagramTextShown(QWidget& picture, bool shown);

}  // namespace support
}  // namespace renvik

#endif  // RENVIK_WINDOW_SUPPORT_H
