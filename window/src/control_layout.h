// The window's controls as data: kind, place and size in twips, start text,
// tooltip, font and tab position. The window builds itself from this table.
#ifndef RENVIK_CONTROL_LAYOUT_H
#define RENVIK_CONTROL_LAYOUT_H

#include <cstddef>
#include <string_view>

#include "window_support.h"

namespace renvik {

enum class ControlKind { Picture, TextBox, Frame, OptionButton, ListBox, Button, Label };

// Controls inside a frame are placed relative to that frame's top-left
// corner; all others relative to the window's client area.
enum class Container { Window, Frame1, Frame2, Frame3 };

enum class ControlFont { Dialog, DialogBold, FixedPitch };

struct ControlEntry {
  std::string_view name;  // objectName, the control's name
  ControlKind kind;
  Container container;
  int left, top, width, height;  // twips
  std::string_view caption;      // caption, or the text at start
  std::string_view tooltip;
  std::string_view accessibleName;
  ControlFont font;
  bool readOnly;
  int tab;  // position in the tab order, 0 first
};

extern const ControlEntry kControls[];
extern const std::size_t kControlCount;

// A control's place in a compact arrangement, in logical pixels, relative to
// its container as in kControls. The table is drawn for a canvas `width`
// wide; a wider canvas stretches every left and width by the same factor,
// and tops and heights stay, so that text and targets keep their sizes.
struct CompactPlace {
  std::string_view name;
  int left, top, width, height;
};

struct CompactLayout {
  int width, height;  // the canvas the places are drawn for
  // The narrowest canvas it is squeezed into before it scrolls sideways: a
  // 320 px phone beside its scroll bar, or the two columns' screen.
  int narrowest;
  const CompactPlace* places;
  std::size_t count;
};

// The places of Column or TwoColumns (not Classic, which is kControls).
const CompactLayout& CompactLayoutOf(Arrangement arrangement);

// The fraction table in List2, one line per item.
extern const std::string_view kFractionLines[];
extern const std::size_t kFractionLineCount;

}  // namespace renvik

#endif  // RENVIK_CONTROL_LAYOUT_H
