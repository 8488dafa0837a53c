/*
 * Supplies the rows from which frmRenvik::buildControls makes the window, one control per row, in
 * row order. A frame has to stand before the rows placed in it, because its widget becomes their
 * parent: Frame1 precedes optCommercial. Names are matched as strings to pick out frames, fields
 * and buttons, so renaming a row breaks that link. The tab value indexes a vector of kControlCount
 * entries: keep it unique and below the count, as a duplicate overwrites the earlier control's
 * slot. Result boxes use window coordinates but their captions use Frame2's: Label5 lands at
 * 192+264, 4224+360 = 456, 4584, just above txtRise at 528, 4824.
 */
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

const std::size_t kControlCount = std::size(kControls);
// Both counts are taken here because the header declares the arrays without a bound, so std::size
// works only where the initialisers are visible. They follow added or removed rows by themselves.
// The header's extern declarations must come first: without them a const at namespace scope would
// be local to this source file, and the window's loops would fail to link.
const std::size_t kFractionLineCount = std::size(kFractionLines);

}  // namespace renvik
