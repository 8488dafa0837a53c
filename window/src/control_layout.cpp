#include "control_layout.h"

#include <iterator>

namespace renvik {

namespace {
using K = ControlKind;
using C = Container;
using F = ControlFont;
}  // namespace

// clang-format off
const ControlEntry kControls[] = {
  // name            kind             in         left  top   width height caption or text  tooltip
  {"Picture1",       K::Picture,      C::Window, 192,  216,  5508, 3840, "", "",
   "Stair diagram", F::Dialog, false, 0},
  {"txtTotalRise",   K::TextBox,      C::Window, 4464, 4776, 732,  288,  "108",
   "Vertical Distance from Lower to Upper Floor in Inches", "Total Rise", F::Dialog, false, 1},
  {"txtTotalRun",    K::TextBox,      C::Window, 4488, 5424, 732,  288,  "132",
   "Horizontal Distance from Top Riser to Bottom Riser", "Total Run", F::Dialog, false, 2},
  {"txtMaxRise",     K::TextBox,      C::Window, 5688, 4776, 612,  288,  "", "",
   "Max Rise", F::Dialog, false, 3},
  {"txtTreadThick",  K::TextBox,      C::Window, 5688, 5424, 612,  288,  "1.125", "",
   "Tread Thick. (D)", F::Dialog, false, 4},
  {"Frame1",         K::Frame,        C::Window, 5880, 3264, 1860, 804,  "Type of Stairs", "",
   "Type of Stairs", F::Dialog, false, 5},
  {"optCommercial",  K::OptionButton, C::Frame1, 216,  288,  1140, 192,  "Commercial", "",
   "Commercial", F::Dialog, false, 6},
  {"optResidential", K::OptionButton, C::Frame1, 216,  504,  1092, 276,  "Residential", "",
   "Residential", F::Dialog, false, 7},
  {"List2",          K::ListBox,      C::Window, 5880, 216,  1860, 2928, "", "",
   "Sixteenths of an inch in decimals", F::FixedPitch, false, 8},
  {"cmdCalculate",   K::Button,       C::Window, 6864, 4320, 876,  804,  "&Calculate",
   "For Help, Press Calculate, then F1, F2, or F12.", "Calculate", F::Dialog, false, 9},
  {"cmdExit",        K::Button,       C::Window, 6864, 5472, 876,  396,  "E&xit", "",
   "Exit", F::Dialog, false, 10},
  {"txtRise",        K::TextBox,      C::Window, 528,  4824, 732,  288,  "", "",
   "Rise (A)", F::DialogBold, true, 11},
  {"txtRun",         K::TextBox,      C::Window, 528,  5448, 732,  288,  "", "",
   "Run (B)", F::DialogBold, true, 12},
  {"txtE",           K::TextBox,      C::Window, 1800, 4824, 636,  288,  "", "",
   "E (A + D)", F::Dialog, true, 13},
  {"txtF",           K::TextBox,      C::Window, 1800, 5448, 636,  288,  "", "",
   "F (A - D)", F::Dialog, true, 14},
  {"txtNoRisers",    K::TextBox,      C::Window, 3000, 4824, 372,  288,  "", "",
   "No. of Risers", F::Dialog, true, 15},
  {"txtNoTreads",    K::TextBox,      C::Window, 3000, 5448, 372,  288,  "", "",
   "No. of Treads", F::Dialog, true, 16},
  {"Frame2",         K::Frame,        C::Window, 192,  4224, 3924, 1644, "Results", "",
   "Results", F::Dialog, false, 17},
  {"Label5",         K::Label,        C::Frame2, 264,  360,  636,  228,  "Rise (A)", "",
   "Rise (A)", F::Dialog, false, 18},
  {"Label6",         K::Label,        C::Frame2, 264,  984,  612,  180,  "Run (B)", "",
   "Run (B)", F::Dialog, false, 19},
  {"Label9",         K::Label,        C::Frame2, 1512, 384,  684,  228,  "E (A + D)", "",
   "E (A + D)", F::Dialog, false, 20},
  {"Label10",        K::Label,        C::Frame2, 1536, 1008, 636,  228,  "F (A - D)", "",
   "F (A - D)", F::Dialog, false, 21},
  {"Label11",        K::Label,        C::Frame2, 2640, 384,  972,  228,  "No. of Risers", "",
   "No. of Risers", F::Dialog, false, 22},
  {"Label12",        K::Label,        C::Frame2, 2640, 1008, 1044, 180,  "No. of Treads", "",
   "No. of Treads", F::Dialog, false, 23},
  {"Frame3",         K::Frame,        C::Window, 4272, 4224, 2436, 1644, "Input", "",
   "Input", F::Dialog, false, 24},
  {"lblMaxRise",     K::Label,        C::Frame3, 1416, 336,  684,  252,  "Max Rise", "",
   "Max Rise", F::Dialog, false, 25},
  {"Label3",         K::Label,        C::Frame3, 1200, 984,  1188, 252,  "Tread Thick. (D)", "",
   "Tread Thick. (D)", F::Dialog, false, 26},
  {"Label2",         K::Label,        C::Frame3, 192,  984,  780,  228,  "Total Run", "",
   "Total Run", F::Dialog, false, 27},
  {"Label1",         K::Label,        C::Frame3, 192,  336,  780,  228,  "Total Rise", "",
   "Total Rise", F::Dialog, false, 28},
};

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

namespace {

// clang-format off
// One column, the working controls first, in the order Tab takes them, so
// that the inputs, the types, Calculate and the results show together on a
// phone held upright (they end at 480 px); the diagram and the table follow.
// Every box and button is at least 44 px high, and so is each option, for a
// fingertip. The options stay one above the other, as the arrow keys expect.
const CompactPlace kColumnPlaces[] = {
  // name            left  top   width height
  {"Frame3",         8,    8,    344,  168},
  {"Label1",         12,   24,   156,  20},
  {"lblMaxRise",     176,  24,   156,  20},
  {"Label2",         12,   96,   156,  20},
  {"Label3",         176,  96,   156,  20},
  {"txtTotalRise",   20,   52,   156,  44},
  {"txtMaxRise",     184,  52,   156,  44},
  {"txtTotalRun",    20,   124,  156,  44},
  {"txtTreadThick",  184,  124,  156,  44},
  {"Frame1",         8,    184,  168,  120},
  {"optCommercial",  12,   24,   148,  44},
  {"optResidential", 12,   70,   148,  44},
  {"cmdCalculate",   184,  192,  168,  52},
  {"cmdExit",        184,  252,  168,  52},
  {"Frame2",         8,    312,  344,  168},
  {"Label5",         12,   24,   100,  20},
  {"Label9",         120,  24,   100,  20},
  {"Label11",        228,  24,   104,  20},
  {"Label6",         12,   96,   100,  20},
  {"Label10",        120,  96,   100,  20},
  {"Label12",        228,  96,   104,  20},
  {"txtRise",        20,   356,  100,  44},
  {"txtE",           128,  356,  100,  44},
  {"txtNoRisers",    236,  356,  104,  44},
  {"txtRun",         20,   428,  100,  44},
  {"txtF",           128,  428,  100,  44},
  {"txtNoTreads",    236,  428,  104,  44},
  {"Picture1",       8,    488,  344,  239},
  {"List2",          8,    735,  344,  292},
};

// Two columns for a screen on its side: the inputs, the types and the
// buttons on the left with the table below them; the results on the right
// with the diagram below them. All but the table and the diagram end at 304 px.
const CompactPlace kTwoColumnPlaces[] = {
  // name            left  top   width height
  {"Frame3",         8,    8,    344,  168},
  {"Label1",         12,   24,   156,  20},
  {"lblMaxRise",     176,  24,   156,  20},
  {"Label2",         12,   96,   156,  20},
  {"Label3",         176,  96,   156,  20},
  {"txtTotalRise",   20,   52,   156,  44},
  {"txtMaxRise",     184,  52,   156,  44},
  {"txtTotalRun",    20,   124,  156,  44},
  {"txtTreadThick",  184,  124,  156,  44},
  {"Frame1",         8,    184,  168,  120},
  {"optCommercial",  12,   24,   148,  44},
  {"optResidential", 12,   70,   148,  44},
  {"cmdCalculate",   184,  192,  168,  52},
  {"cmdExit",        184,  252,  168,  52},
  {"List2",          8,    312,  344,  292},
  {"Frame2",         368,  8,    344,  168},
  {"Label5",         12,   24,   100,  20},
  {"Label9",         120,  24,   100,  20},
  {"Label11",        228,  24,   104,  20},
  {"Label6",         12,   96,   100,  20},
  {"Label10",        120,  96,   100,  20},
  {"Label12",        228,  96,   104,  20},
  {"txtRise",        380,  52,   100,  44},
  {"txtE",           488,  52,   100,  44},
  {"txtNoRisers",    596,  52,   104,  44},
  {"txtRun",         380,  124,  100,  44},
  {"txtF",           488,  124,  100,  44},
  {"txtNoTreads",    596,  124,  104,  44},
  {"Picture1",       368,  184,  344,  239},
};
// clang-format on

// clang-format off
const CompactLayout kColumn{360, 1035, 300, kColumnPlaces, std::size(kColumnPlaces)};
const CompactLayout kTwoColumns{720, 612, 700, kTwoColumnPlaces, std::size(kTwoColumnPlaces)};
// clang-format on

}  // namespace

const CompactLayout& CompactLayoutOf(Arrangement arrangement) {
  return arrangement == Arrangement::TwoColumns ? kTwoColumns : kColumn;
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
  // Two columns where they fit beside a vertical scroll bar.
  constexpr int kScrollBar = 24;
  if (available.width() > available.height() && available.width() >= kTwoColumns.width + kScrollBar)
    return Arrangement::TwoColumns;
  return Arrangement::Column;
}

const std::size_t kControlCount = std::size(kControls);
const std::size_t kFractionLineCount = std::size(kFractionLines);

}  // namespace renvik
