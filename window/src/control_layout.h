// The window's controls as data: kind, frame, place and size in twips, start
// text, tooltip, font, tab position and field, and their places in the compact
// arrangements. The window builds itself from these tables, and finds a
// control by its row.
#ifndef RENVIK_CONTROL_LAYOUT_H
#define RENVIK_CONTROL_LAYOUT_H

#include <QRect>
#include <cstddef>
#include <optional>
#include <string_view>

#include "calc.h"
#include "window_support.h"

namespace renvik {

// Each control by its row of kControls; the enumerators are the controls' names.
// clang-format off
enum class ControlId {
  Picture1, txtTotalRise, txtTotalRun, txtMaxRise, txtTreadThick, Frame1, optCommercial,
  optResidential, List2, cmdCalculate, cmdExit, txtRise, txtRun, txtE, txtF, txtNoRisers,
  txtNoTreads, Frame2, Label5, Label6, Label9, Label10, Label11, Label12, Frame3, lblMaxRise,
  Label3, Label2, Label1
};
// clang-format on
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::Label1) + 1;

constexpr std::size_t RowOf(ControlId id) { return static_cast<std::size_t>(id); }

enum class ControlKind { Picture, TextBox, Frame, OptionButton, ListBox, Button, Label };

enum class ControlFont { Dialog, DialogBold, FixedPitch };

struct ControlEntry {
  ControlId id;           // its own row
  std::string_view name;  // objectName, the control's name
  ControlKind kind;
  // The frame it lies in and is placed relative to; none: the window's
  // client area. A frame comes before what lies in it.
  std::optional<ControlId> frame;
  int left, top, width, height;  // twips
  std::string_view caption;      // caption, or the text at start
  std::string_view tooltip;
  std::string_view accessibleName;
  ControlFont font;
  bool readOnly;
  int tab;  // position in the tab order, 0 first
  // The field a text box shows, or the one whose box a label captions.
  std::optional<FieldId> field;
};

extern const ControlEntry kControls[kControlCount];

// The groups of controls that the compact arrangements move as one.
enum class Block { Inputs, Types, Buttons, Results, Diagram, Table };
inline constexpr std::size_t kBlockCount = static_cast<std::size_t>(Block::Table) + 1;

// A control's place in the compact arrangements, in logical pixels: from
// the top-left corner of its block, or, in a frame, from the frame's.
struct CompactPlace {
  ControlId control;
  Block block;
  int left, top, width, height;
};

extern const CompactPlace kCompactPlaces[kControlCount];

struct BlockCorner {
  Block block;
  int left, top;
};

// A compact arrangement: where each block goes on a canvas `width` wide. A
// wider canvas stretches every left and width by the same factor, and tops
// and heights stay, so that text and targets keep their sizes.
struct CompactLayout {
  int width, height;  // the canvas the places are drawn for
  // The narrowest canvas it is squeezed into before it scrolls sideways: a
  // 320 px phone beside its scroll bar, or the two columns' screen.
  int narrowest;
  BlockCorner corners[kBlockCount];  // by Block
};

// The places of Column or TwoColumns (not Classic, which is kControls).
const CompactLayout& CompactLayoutOf(Arrangement arrangement);

// A control's place in a compact arrangement on a canvas of the layout's
// width, relative to its container as in kControls.
QRect CompactRect(const CompactLayout& layout, const CompactPlace& place);

// The fraction table in List2, one line per item.
extern const std::string_view kFractionLines[];
extern const std::size_t kFractionLineCount;

}  // namespace renvik

#endif  // RENVIK_CONTROL_LAYOUT_H
