#include "control_layout.h"

#include <iterator>

namespace renvik {

namespace {
using I = ControlId;
using K = ControlKind;
using F = ControlFont;
using B = Block;
// In the window's client area, in no frame.
constexpr std::optional<ControlId> W;
}  // namespace

// clang-format off
constexpr ControlEntry kControls[kControlCount] = {
  // id               name              kind             frame      left  top   width height
  //  caption or text, tooltip, accessible name, font, read-only, tab, field
  {I::Picture1,       "Picture1",       K::Picture,      W,         192,  216,  5508, 3840,
   "", "", "Stair diagram", F::Dialog, false, 0, {}},
  {I::txtTotalRise,   "txtTotalRise",   K::TextBox,      W,         4464, 4776, 732,  288,
   "108", "Vertical Distance from Lower to Upper Floor in Inches",
   "Total Rise", F::Dialog, false, 1, FieldId::txtTotalRise},
  {I::txtTotalRun,    "txtTotalRun",    K::TextBox,      W,         4488, 5424, 732,  288,
   "132", "Horizontal Distance from Top Riser to Bottom Riser",
   "Total Run", F::Dialog, false, 2, FieldId::txtTotalRun},
  {I::txtMaxRise,     "txtMaxRise",     K::TextBox,      W,         5688, 4776, 612,  288,
   "", "", "Max Rise", F::Dialog, false, 3, FieldId::txtMaxRise},
  {I::txtTreadThick,  "txtTreadThick",  K::TextBox,      W,         5688, 5424, 612,  288,
   "1.125", "", "Tread Thick. (D)", F::Dialog, false, 4, FieldId::txtTreadThick},
  {I::Frame1,         "Frame1",         K::Frame,        W,         5880, 3264, 1860, 804,
   "Type of Stairs", "", "Type of Stairs", F::Dialog, false, 5, {}},
  {I::optCommercial,  "optCommercial",  K::OptionButton, I::Frame1, 216,  288,  1140, 192,
   "Commercial", "", "Commercial", F::Dialog, false, 6, {}},
  {I::optResidential, "optResidential", K::OptionButton, I::Frame1, 216,  504,  1092, 276,
   "Residential", "", "Residential", F::Dialog, false, 7, {}},
  {I::List2,          "List2",          K::ListBox,      W,         5880, 216,  1860, 2928,
   "", "", "Sixteenths of an inch in decimals", F::FixedPitch, false, 8, {}},
  {I::cmdCalculate,   "cmdCalculate",   K::Button,       W,         6864, 4320, 876,  804,
   "&Calculate", "For Help, Press Calculate, then F1, F2, or F12.",
   "Calculate", F::Dialog, false, 9, {}},
  {I::cmdExit,        "cmdExit",        K::Button,       W,         6864, 5472, 876,  396,
   "E&xit", "", "Exit", F::Dialog, false, 10, {}},
  {I::txtRise,        "txtRise",        K::TextBox,      W,         528,  4824, 732,  288,
   "", "", "Rise (A)", F::DialogBold, true, 11, FieldId::txtRise},
  {I::txtRun,         "txtRun",         K::TextBox,      W,         528,  5448, 732,  288,
   "", "", "Run (B)", F::DialogBold, true, 12, FieldId::txtRun},
  {I::txtE,           "txtE",           K::TextBox,      W,         1800, 4824, 636,  288,
   "", "", "E (A + D)", F::Dialog, true, 13, FieldId::txtE},
  {I::txtF,           "txtF",           K::TextBox,      W,         1800, 5448, 636,  288,
   "", "", "F (A - D)", F::Dialog, true, 14, FieldId::txtF},
  {I::txtNoRisers,    "txtNoRisers",    K::TextBox,      W,         3000, 4824, 372,  288,
   "", "", "No. of Risers", F::Dialog, true, 15, FieldId::txtNoRisers},
  {I::txtNoTreads,    "txtNoTreads",    K::TextBox,      W,         3000, 5448, 372,  288,
   "", "", "No. of Treads", F::Dialog, true, 16, FieldId::txtNoTreads},
  {I::Frame2,         "Frame2",         K::Frame,        W,         192,  4224, 3924, 1644,
   "Results", "", "Results", F::Dialog, false, 17, {}},
  {I::Label5,         "Label5",         K::Label,        I::Frame2, 264,  360,  636,  228,
   "Rise (A)", "", "Rise (A)", F::Dialog, false, 18, FieldId::txtRise},
  {I::Label6,         "Label6",         K::Label,        I::Frame2, 264,  984,  612,  180,
   "Run (B)", "", "Run (B)", F::Dialog, false, 19, FieldId::txtRun},
  {I::Label9,         "Label9",         K::Label,        I::Frame2, 1512, 384,  684,  228,
   "E (A + D)", "", "E (A + D)", F::Dialog, false, 20, FieldId::txtE},
  {I::Label10,        "Label10",        K::Label,        I::Frame2, 1536, 1008, 636,  228,
   "F (A - D)", "", "F (A - D)", F::Dialog, false, 21, FieldId::txtF},
  {I::Label11,        "Label11",        K::Label,        I::Frame2, 2640, 384,  972,  228,
   "No. of Risers", "", "No. of Risers", F::Dialog, false, 22, FieldId::txtNoRisers},
  {I::Label12,        "Label12",        K::Label,        I::Frame2, 2640, 1008, 1044, 180,
   "No. of Treads", "", "No. of Treads", F::Dialog, false, 23, FieldId::txtNoTreads},
  {I::Frame3,         "Frame3",         K::Frame,        W,         4272, 4224, 2436, 1644,
   "Input", "", "Input", F::Dialog, false, 24, {}},
  {I::lblMaxRise,     "lblMaxRise",     K::Label,        I::Frame3, 1416, 336,  684,  252,
   "Max Rise", "", "Max Rise", F::Dialog, false, 25, FieldId::txtMaxRise},
  {I::Label3,         "Label3",         K::Label,        I::Frame3, 1200, 984,  1188, 252,
   "Tread Thick. (D)", "", "Tread Thick. (D)", F::Dialog, false, 26, FieldId::txtTreadThick},
  {I::Label2,         "Label2",         K::Label,        I::Frame3, 192,  984,  780,  228,
   "Total Run", "", "Total Run", F::Dialog, false, 27, FieldId::txtTotalRun},
  {I::Label1,         "Label1",         K::Label,        I::Frame3, 192,  336,  780,  228,
   "Total Rise", "", "Total Rise", F::Dialog, false, 28, FieldId::txtTotalRise},
};

// Entry i holds (i + 1)/16 in lowest terms: i = 5 gives 6/16, shown as 3/8 = 0.375. Whole inches
// are left out at both ends. The spaces are part of the layout: they put each equals sign in the
// seventh column, which lines up on screen only because List2 has the FixedPitch font. Keep each
// entry to a single line, since the list takes the first item's size for the rest.
const std::string_view kFractionLines[] = {
  " 1/16 = 0.0625",
  " 1/8  = 0.125",
  " 3/16 = 0.1875",
  " 1/4  = 0.25",
  " 5/16 = 0.3125",
  " 3/8  = 0.375",
  " 7/16 = 0.4375",
  " 1/2  = 0.5",
  " 9/16 = 0.5625",
  " 5/8  = 0.625",
  "11/16 = 0.6875",
  " 3/4  = 0.75",
  "13/16 = 0.8125",
  " 7/8  = 0.875",
  "15/16 = 0.9375",
};
// clang-format on

// clang-format off
// The compact arrangements' places, a block for each group of controls, each
// from its block's corner (in a frame, from the frame's). Every box and
// button is at least 44 px high, and so is each option, for a fingertip. The
// options stay one above the other, as the arrow keys expect.
constexpr CompactPlace kCompactPlaces[kControlCount] = {
  // control            block        left  top   width height
  {I::Frame3,           B::Inputs,   0,    0,    344,  168},
  {I::Label1,           B::Inputs,   12,   24,   156,  20},
  {I::lblMaxRise,       B::Inputs,   176,  24,   156,  20},
  {I::Label2,           B::Inputs,   12,   96,   156,  20},
  {I::Label3,           B::Inputs,   176,  96,   156,  20},
  {I::txtTotalRise,     B::Inputs,   12,   44,   156,  44},
  {I::txtMaxRise,       B::Inputs,   176,  44,   156,  44},
  {I::txtTotalRun,      B::Inputs,   12,   116,  156,  44},
  {I::txtTreadThick,    B::Inputs,   176,  116,  156,  44},
  {I::Frame1,           B::Types,    0,    0,    168,  120},
  {I::optCommercial,    B::Types,    12,   24,   148,  44},
  {I::optResidential,   B::Types,    12,   70,   148,  44},
  {I::cmdCalculate,     B::Buttons,  0,    0,    168,  52},
  {I::cmdExit,          B::Buttons,  0,    60,   168,  52},
  {I::Frame2,           B::Results,  0,    0,    344,  168},
  {I::Label5,           B::Results,  12,   24,   100,  20},
  {I::Label9,           B::Results,  120,  24,   100,  20},
  {I::Label11,          B::Results,  228,  24,   104,  20},
  {I::Label6,           B::Results,  12,   96,   100,  20},
  {I::Label10,          B::Results,  120,  96,   100,  20},
  {I::Label12,          B::Results,  228,  96,   104,  20},
  {I::txtRise,          B::Results,  12,   44,   100,  44},
  {I::txtE,             B::Results,  120,  44,   100,  44},
  {I::txtNoRisers,      B::Results,  228,  44,   104,  44},
  {I::txtRun,           B::Results,  12,   116,  100,  44},
  {I::txtF,             B::Results,  120,  116,  100,  44},
  {I::txtNoTreads,      B::Results,  228,  116,  104,  44},
  {I::Picture1,         B::Diagram,  0,    0,    344,  239},
  {I::List2,            B::Table,    0,    0,    344,  292},
};
// clang-format on

namespace {

// clang-format off
// One column, the working controls first, in the order Tab takes them, so
// that the inputs, the types, Calculate and the results show together on a
// phone held upright (they end at 480 px); the diagram and the table follow.
constexpr CompactLayout kColumn{360, 1035, 300, {
  {B::Inputs,  8,   8},   {B::Types,   8,   184}, {B::Buttons, 184, 192},
  {B::Results, 8,   312}, {B::Diagram, 8,   488}, {B::Table,   8,   735}}};
// Two columns for a screen on its side: the inputs, the types and the
// buttons on the left with the table below them; the results on the right
// with the diagram below them. All but the table and the diagram end at 304 px.
constexpr CompactLayout kTwoColumns{720, 612, 700, {
  {B::Inputs,  8,   8},   {B::Types,   8,   184}, {B::Buttons, 184, 192},
  {B::Results, 368, 8},   {B::Diagram, 368, 184}, {B::Table,   8,   312}}};
// clang-format on

// The joins are indices, checked here once: each row of kControls is its
// own control, a frame comes before what lies in it, a label names a field,
// each control has one compact place, in its frame's block, and each
// layout's corners go by block.
constexpr bool RowsAreTheirControls() {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlEntry& entry = kControls[i];
    if (RowOf(entry.id) != i) return false;
    if (entry.frame &&
        (RowOf(*entry.frame) >= i || kControls[RowOf(*entry.frame)].kind != K::Frame))
      return false;
    if (entry.kind == K::Label && !entry.field) return false;
    if (entry.field && entry.kind != K::Label && entry.kind != K::TextBox) return false;
  }
  return true;
}
static_assert(RowsAreTheirControls());

constexpr const CompactPlace* CompactPlaceOf(ControlId id) {
  for (const CompactPlace& place : kCompactPlaces) {
    if (place.control == id) return &place;
  }
  return nullptr;
}

constexpr bool EachControlPlacedOnceWithItsFrame() {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    int found = 0;
    for (const CompactPlace& place : kCompactPlaces) found += RowOf(place.control) == i ? 1 : 0;
    if (found != 1) return false;
    const std::optional<ControlId> frame = kControls[i].frame;
    if (frame && CompactPlaceOf(*frame)->block != CompactPlaceOf(kControls[i].id)->block)
      return false;
  }
  return true;
}
static_assert(EachControlPlacedOnceWithItsFrame());

constexpr bool CornersByBlock(const CompactLayout& layout) {
  for (std::size_t i = 0; i < kBlockCount; ++i) {
    if (static_cast<std::size_t>(layout.corners[i].block) != i) return false;
  }
  return true;
}
static_assert(CornersByBlock(kColumn) && CornersByBlock(kTwoColumns));

}  // namespace

const CompactLayout& CompactLayoutOf(Arrangement arrangement) {
  return arrangement == Arrangement::TwoColumns ? kTwoColumns : kColumn;
}

QRect CompactRect(const CompactLayout& layout, const CompactPlace& place) {
  QRect rect(place.left, place.top, place.width, place.height);
  // A control in a frame moves with its frame.
  if (kControls[RowOf(place.control)].frame) return rect;
  const BlockCorner& corner = layout.corners[static_cast<std::size_t>(place.block)];
  return rect.translated(corner.left, corner.top);
}

// The classic window where the screen shows it whole at its size: its client
// area and a window manager's frame around it, allowed for as the common
// themes draw one (up to 8 px of border a side and a 32 px title bar). That
// keeps it on every desktop from 640 x 480 up and on tablets either way up,
// and gives phones, which are under 545 px wide upright and under 447 px high
// on their side, the compact one.
Arrangement ChooseArrangement(QSize available) {
  constexpr int kFrameWidth = 2 * 8;
  constexpr int kFrameHeight = 8 + 32;
  const QSize classic = ClientSize();
  if (available.width() >= classic.width() + kFrameWidth &&
      available.height() >= classic.height() + kFrameHeight) {
    return Arrangement::Classic;
  }
  // Two columns where they fit beside the vertical scroll bar.
  if (available.width() > available.height() &&
      available.width() >= kTwoColumns.width + kTouchScrollBar)
    return Arrangement::TwoColumns;
  return Arrangement::Column;
}

const std::size_t kFractionLineCount = std::size(kFractionLines);

}  // namespace renvik
