// Which arrangement a screen gets, and the window arranging itself again when
// its screen's available area changes: a phone turned, a page resized, a
// panel that came or went.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QTest>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "frm_renvik.h"
#include "open_window.h"
#include "window_support.h"

namespace {

using renvik::Arrangement;
using renvik::FieldId;

// One row of the table below. The size goes to ChooseArrangement as it stands, and the words in
// `what` serve just to name the row when it fails.
struct ScreenCase {
  const char* what;
  QSize available;  // logical pixels
  Arrangement expected;
};

// Where the answer changes, both sides: the classic window and its frame
// (529 x 407 and 16 x 40), and the two columns beside the scroll bar (720 + 28).
// clang-format off
const ScreenCase kScreens[] = {
  {"a usual desktop",                          {1920, 1040}, Arrangement::Classic},
  {"1024 x 768 less a panel",                  {1024, 740},  Arrangement::Classic},
  {"800 x 600",                                {800, 600},   Arrangement::Classic},
  {"640 x 480, the smallest desktop",          {640, 480},   Arrangement::Classic},
  {"the window and a frame, exactly",          {545, 447},   Arrangement::Classic},
  {"a pixel too narrow for the frame",         {544, 447},   Arrangement::Column},
  {"a pixel too low for the frame",            {640, 446},   Arrangement::Column},
  {"the frame's width exactly, very tall",     {545, 2000},  Arrangement::Classic},
  {"a pixel too narrow for it, very tall",     {544, 2000},  Arrangement::Column},
  {"the frame's height exactly, very wide",    {4000, 447},  Arrangement::Classic},
  {"a pixel too low for it, very wide",        {4000, 446},  Arrangement::TwoColumns},
  {"the window alone, with no frame room",     {529, 407},   Arrangement::Column},
  {"a tablet upright",                         {820, 1180},  Arrangement::Classic},
  {"a tablet on its side",                     {1180, 820},  Arrangement::Classic},
  {"a phone upright",                          {390, 844},   Arrangement::Column},
  {"a small phone upright",                    {360, 720},   Arrangement::Column},
  {"an old narrow phone",                      {320, 568},   Arrangement::Column},
  {"a phone on its side",                      {844, 390},   Arrangement::TwoColumns},
  {"a large phone on its side",                {932, 430},   Arrangement::TwoColumns},
  {"two columns and a scroll bar, exactly",    {748, 400},   Arrangement::TwoColumns},
  {"too narrow for two columns",               {747, 400},   Arrangement::Column},
  {"two columns, a pixel too low for a frame", {748, 446},   Arrangement::TwoColumns},
  {"a pixel too narrow for either",            {747, 446},   Arrangement::Column},
  {"as wide, and high enough for the frame",   {748, 447},   Arrangement::Classic},
  {"a small phone on its side",                {640, 360},   Arrangement::Column},
  {"a wide, low browser window",               {1600, 420},  Arrangement::TwoColumns},
  {"a square too small",                       {500, 500},   Arrangement::Column},
  {"nothing at all",                           {0, 0},       Arrangement::Column},
};
// clang-format on

const char* Name(Arrangement arrangement) {
  // The switch has no default, so a compiler that warns about unhandled enumerators can point here
  // when an arrangement is added.
  switch (arrangement) {
    case Arrangement::Classic:
      return "classic";
    case Arrangement::Column:
      return "one column";
    case Arrangement::TwoColumns:
      return "two columns";
  }
  // Reached just by a value that matches none of the cases above; without it such a value would
  // run off the end of the function.
  return "?";
}

// Traced at the edges: the classic window with its frame needs 529 + 16 = 545 by 407 + 40 = 447.
// At 640 x 446 the height is one short and 640 is under 748, so the answer is one column; at 4000
// x 446 the same missing pixel gives two columns. EXPECT rather than ASSERT lets the remaining
// rows run after a failure.
TEST(ArrangementChoiceTest, FollowsTheAvailableSize) {
  for (const ScreenCase& screen : kScreens) {
    EXPECT_STREQ(Name(renvik::ChooseArrangement(screen.available)), Name(screen.expected))
        << screen.what << ", " << screen.available.width() << " x " << screen.available.height();
  }
}

// What a control is in one window, to compare with the same control of another.
struct ControlState {
  // The parent is kept by name, not by pointer, because the states compared come from two windows
  // with different widget objects. The geometry is relative to that parent, so the two have to be
  // compared together.
  std::string parent;
  QRect geometry;
  QFont font;
  // Visibility with respect to the window, not to the screen.
  bool visible;
};

// Collects the named widgets at every depth below the window, keyed by object name. Names have to
// be unique within a window: a second widget of the same name would replace the first in the map.
std::map<std::string, ControlState> States(const QWidget& window) {
  std::map<std::string, ControlState> states;
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    // Unnamed widgets have no key to be matched by, and the "qt_" prefix is what Qt gives its own
    // inner widgets, such as a scroll area's viewport.
    if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
      continue;
    // isVisibleTo tells whether the control would show if the window did, so a window that has not
    // been shown can be compared with one that is on screen.
    states[control->objectName().toStdString()] = {
        control->parentWidget()->objectName().toStdString(), control->geometry(), control->font(),
        control->isVisibleTo(&window)};
  }
  return states;
}

// Each control of `actual` as it is in `expected`.
void ExpectSame(const std::map<std::string, ControlState>& expected,
                const std::map<std::string, ControlState>& actual, const std::string& at) {
  // The loop below walks the expected names alone, so a control that is extra in `actual` shows up
  // through this count.
  EXPECT_EQ(actual.size(), expected.size()) << at;
  for (const auto& [name, want] : expected) {
    const auto found = actual.find(name);
    // A failed ASSERT leaves this helper, not the test that called it: the remaining names go
    // unchecked, but the caller carries on.
    ASSERT_NE(found, actual.end()) << name << " at " << at;
    const ControlState& have = found->second;
    EXPECT_EQ(have.parent, want.parent) << name << " at " << at;
    EXPECT_EQ(have.geometry, want.geometry) << name << " at " << at;
    // Fonts are compared through their text description, which also makes a failure readable.
    EXPECT_EQ(have.font.toString().toStdString(), want.font.toString().toStdString())
        << name << " at " << at;
    EXPECT_EQ(have.visible, want.visible) << name << " at " << at;
  }
}

// The focus chain's tab stops from Total Rise once round.
std::vector<std::string> TabChain(QWidget& window) {
  std::vector<std::string> chain;
  // The window must have a control of this name, since the walk starts from it and ends when it
  // comes round to it.
  QWidget* start = window.findChild<QWidget*>(QStringLiteral("txtTotalRise"));
  QWidget* widget = start;
  do {
    // Hidden tab stops are left out, as Tab would pass them by. A scroll area that accepted Tab
    // would add an entry here, and the chain would no longer equal that of the classic window.
    if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(&window))
      chain.push_back(widget->objectName().toStdString());
    // The step comes before the test because the walk begins at `start`. The limit of 100
    // collected stops ends a walk that keeps passing tab stops without meeting `start` again.
    widget = widget->nextInFocusChain();
  } while (widget != start && chain.size() < 100);
  return chain;
}

class ScreenChangeTest : public OpenWindowTest {
 protected:
  // As the screen reports a new available area: the window is told, whatever
  // the test platform's own screen is.
  void Turn(const QRect& available) {
    QScreen* screen = m_window->screen();
    ASSERT_NE(screen, nullptr);
    // The signal is emitted by hand, so the screen's own availableGeometry() stays as it was, and
    // the window has to work from the signal's argument. Callers look at the window straight after
    // this call, so the new arrangement must be in place by the time the emit returns.
    emit screen->availableGeometryChanged(available);
  }
};

TEST_F(ScreenChangeTest, ArrangesAgainAndComesBackToTheFixedWindowExactly) {
  ASSERT_EQ(m_window->arrangement(), Arrangement::Classic);
  // A second window that is never turned gives the reference. Comparing it with the fixture's
  // window before the first step shows that later differences come from the changes of area.
  renvik::frmRenvik fresh;
  fresh.Form_Load();
  const auto classic = States(fresh);
  const auto classicTabs = TabChain(fresh);
  ExpectSame(classic, States(*m_window), "the start");

  // What the user has typed and where the focus is go through every change.
  QLineEdit* rise = Box(FieldId::txtTotalRise);
  rise->setText(QStringLiteral("120"));
  // The focus goes to a different box from the one with the changed text. Moving a widget to
  // another parent hides it and so costs it the focus; the rearranging has to give it back.
  Box(FieldId::txtTreadThick)->setFocus(Qt::TabFocusReason);

  struct Step {
    QRect available;
    Arrangement expected;
  };
  // The six steps, starting from Classic, go through the six possible changes between two
  // different arrangements, once each. Reordering or dropping a step loses one of them. The last
  // area starts at y = 24, so centring has to count the area's origin and not just its size.
  const Step steps[] = {
      {QRect(0, 0, 390, 844), Arrangement::Column},
      {QRect(0, 0, 844, 390), Arrangement::TwoColumns},
      {QRect(0, 0, 360, 720), Arrangement::Column},
      {QRect(0, 0, 1024, 768), Arrangement::Classic},
      {QRect(0, 0, 844, 390), Arrangement::TwoColumns},
      {QRect(0, 24, 1280, 776), Arrangement::Classic},
  };
  for (const Step& step : steps) {
    Turn(step.available);
    const std::string at =
        std::to_string(step.available.width()) + " x " + std::to_string(step.available.height());
    EXPECT_STREQ(Name(m_window->arrangement()), Name(step.expected)) << at;
    EXPECT_EQ(rise->text(), QStringLiteral("120")) << at;
    EXPECT_EQ(Focused(), QStringLiteral("txtTreadThick")) << at;
    EXPECT_EQ(TabChain(*m_window), classicTabs) << at;
    // Searched for again after each step, since a pointer from an earlier step may be to a deleted
    // area. Back in Classic, the area must no longer be among the window's children when Turn
    // returns; a deleteLater on its own would leave it to be found here.
    auto* area = m_window->findChild<QScrollArea*>();
    if (step.expected == Arrangement::Classic) {
      EXPECT_EQ(area, nullptr) << at;
      EXPECT_EQ(m_window->minimumSize(), QSize(529, 407)) << at;
      EXPECT_EQ(m_window->maximumSize(), QSize(529, 407)) << at;
      // Centres are whole pixels, so one pixel of rounding is allowed, x and y taken together. For
      // the area 1280 x 776 at y = 24 the centre is (639, 411).
      EXPECT_LE((m_window->geometry().center() - step.available.center()).manhattanLength(), 1)
          << at;
      // Every control back in its container, at its place, in its font.
      ExpectSame(classic, States(*m_window), at);
    } else {
      ASSERT_NE(area, nullptr) << at;
      // Equal limits would mean a window of fixed size, as in Classic.
      EXPECT_NE(m_window->minimumSize(), m_window->maximumSize()) << at;
      // Every control of the table lives in the scrolled canvas, at the
      // compact text sizes.
      for (const auto& [name, state] : classic) {
        QWidget* control = m_window->findChild<QWidget*>(QString::fromStdString(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(area->widget()->isAncestorOf(control)) << name << " at " << at;
        const bool box = qobject_cast<QLineEdit*>(control) != nullptr;
        // QFontInfo gives the size of the font really in use, in pixels, even where the font was
        // set in points.
        EXPECT_GE(QFontInfo(control->font()).pixelSize(), box ? 16 : 14) << name << " at " << at;
      }
    }
  }
}

// Where each control goes in the compact arrangements, relative to its
// container, on a canvas of the width each is drawn for (360 and 720 px,
// beside the 28 px scroll bar), and on the phones' canvases, which stretch
// the lefts and widths and round the edges.
TEST_F(ScreenChangeTest, CompactPlacesAreWhereTheTablePutsThem) {
  // Geometry is relative to the named parent. The labels sit inside their frames but the text
  // boxes are children of the canvas: Label1 at (12, 24) in Frame3 at (8, 8) ends at y = 8 + 24 +
  // 20 = 52 on the canvas, where txtTotalRise begins.
  struct Place {
    const char* name;
    const char* parent;
    // From one column to two, Frame2 moves from (8, 312) to (368, 8). Its labels go with it and
    // keep their numbers, while the result boxes need the same shift of their own: txtRise goes
    // from (20, 356) to (380, 52).
    QRect column, twoColumns;
  };
  // clang-format off
  const Place kPlaces[] = {
  {"Frame3",         "compactCanvas", {8, 8, 344, 168},     {8, 8, 344, 168}},
  {"Label1",         "Frame3",        {12, 24, 156, 20},    {12, 24, 156, 20}},
  {"lblMaxRise",     "Frame3",        {176, 24, 156, 20},   {176, 24, 156, 20}},
  {"Label2",         "Frame3",        {12, 96, 156, 20},    {12, 96, 156, 20}},
  {"Label3",         "Frame3",        {176, 96, 156, 20},   {176, 96, 156, 20}},
  {"txtTotalRise",   "compactCanvas", {20, 52, 156, 44},    {20, 52, 156, 44}},
  {"txtMaxRise",     "compactCanvas", {184, 52, 156, 44},   {184, 52, 156, 44}},
  {"txtTotalRun",    "compactCanvas", {20, 124, 156, 44},   {20, 124, 156, 44}},
  {"txtTreadThick",  "compactCanvas", {184, 124, 156, 44},  {184, 124, 156, 44}},
  {"Frame1",         "compactCanvas", {8, 184, 168, 120},   {8, 184, 168, 120}},
  {"optCommercial",  "Frame1",        {12, 24, 148, 44},    {12, 24, 148, 44}},
  {"optResidential", "Frame1",        {12, 70, 148, 44},    {12, 70, 148, 44}},
  {"cmdCalculate",   "compactCanvas", {184, 192, 168, 52},  {184, 192, 168, 52}},
  {"cmdExit",        "compactCanvas", {184, 252, 168, 52},  {184, 252, 168, 52}},
  {"Frame2",         "compactCanvas", {8, 312, 344, 168},   {368, 8, 344, 168}},
  {"Label5",         "Frame2",        {12, 24, 100, 20},    {12, 24, 100, 20}},
  {"Label9",         "Frame2",        {120, 24, 100, 20},   {120, 24, 100, 20}},
  {"Label11",        "Frame2",        {228, 24, 104, 20},   {228, 24, 104, 20}},
  {"Label6",         "Frame2",        {12, 96, 100, 20},    {12, 96, 100, 20}},
  {"Label10",        "Frame2",        {120, 96, 100, 20},   {120, 96, 100, 20}},
  {"Label12",        "Frame2",        {228, 96, 104, 20},   {228, 96, 104, 20}},
  {"txtRise",        "compactCanvas", {20, 356, 100, 44},   {380, 52, 100, 44}},
  {"txtE",           "compactCanvas", {128, 356, 100, 44},  {488, 52, 100, 44}},
  {"txtNoRisers",    "compactCanvas", {236, 356, 104, 44},  {596, 52, 104, 44}},
  {"txtRun",         "compactCanvas", {20, 428, 100, 44},   {380, 124, 100, 44}},
  {"txtF",           "compactCanvas", {128, 428, 100, 44},  {488, 124, 100, 44}},
  {"txtNoTreads",    "compactCanvas", {236, 428, 104, 44},  {596, 124, 104, 44}},
  {"Picture1",       "compactCanvas", {8, 488, 344, 239},   {368, 184, 344, 239}},
  {"List2",          "compactCanvas", {8, 735, 344, 292},   {8, 312, 344, 292}},
  };
  // clang-format on
  struct Canvas {
    QRect available;
    Arrangement arrangement;
    int width;
  };
  // The widths are the canvas plus the scroll bar: 360 + 28 = 388 and 720 + 28 = 748.
  const Canvas canvases[] = {{QRect(0, 0, 388, 700), Arrangement::Column, 360},
                             {QRect(0, 0, 748, 400), Arrangement::TwoColumns, 720}};
  for (const Canvas& canvas : canvases) {
    Turn(canvas.available);
    ASSERT_STREQ(Name(m_window->arrangement()), Name(canvas.arrangement));
    auto* area = m_window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // The table holds for this canvas width alone, so a different width stops the test here
    // instead of failing row after row.
    ASSERT_EQ(area->widget()->width(), canvas.width);
    for (const Place& place : kPlaces) {
      const QWidget* control = m_window->findChild<QWidget*>(QString::fromLatin1(place.name));
      ASSERT_NE(control, nullptr) << place.name;
      const std::string at = std::string(place.name) + " in " + Name(canvas.arrangement);
      EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(place.parent)) << at;
      EXPECT_EQ(control->geometry(),
                canvas.arrangement == Arrangement::Column ? place.column : place.twoColumns)
          << at;
    }
  }

  struct Stretched {
    QRect available;
    const char* name;
    QRect geometry;
  };
  // Lefts and rights are scaled by the canvas width over the drawn width. At 390 the canvas is
  // 362: txtNoTreads runs from 236 to 340, which gives 237.3 and 341.9, rounded to 237 and 342, so
  // it is 105 wide. At 844 the canvas is 816: Frame2 runs from 368 to 712, which gives 417.1 and
  // 806.9, so it is 390 wide. Tops and heights stay as drawn.
  const Stretched stretched[] = {
      {QRect(0, 0, 390, 844), "Frame3", QRect(8, 8, 346, 168)},
      {QRect(0, 0, 390, 844), "txtNoTreads", QRect(237, 428, 105, 44)},
      {QRect(0, 0, 390, 844), "Label12", QRect(229, 96, 105, 20)},
      {QRect(0, 0, 844, 390), "Frame2", QRect(417, 8, 390, 168)},
      {QRect(0, 0, 844, 390), "txtNoTreads", QRect(675, 124, 118, 44)},
      {QRect(0, 0, 844, 390), "List2", QRect(9, 312, 390, 292)},
  };
  for (const Stretched& place : stretched) {
    // Neighbouring rows repeat the same area, so arranging again for an unchanged area must not
    // stretch the places a second time.
    Turn(place.available);
    EXPECT_EQ(Control(place.name)->geometry(), place.geometry)
        << place.name << " at " << place.available.width() << " x " << place.available.height();
  }
}

// At the narrowest screen that gets the two columns, they fit beside the
// scroll bar as drawn, not squeezed.
TEST_F(ScreenChangeTest, TwoColumnsFitBesideTheScrollBarWhereTheyStart) {
  int narrowest = 0;
  // Stops at the first width that gets two columns, 748 by the table of screens. A height of 400
  // is below the 447 that Classic needs, so Classic cannot come up at any width tried.
  for (int width = 600; width <= 900 && narrowest == 0; ++width) {
    if (renvik::ChooseArrangement(QSize(width, 400)) == Arrangement::TwoColumns) narrowest = width;
  }
  // Zero means that no width in the range got two columns, and there would be no area to turn to.
  ASSERT_NE(narrowest, 0);
  Turn(QRect(0, 0, narrowest, 400));
  ASSERT_STREQ(Name(m_window->arrangement()), Name(Arrangement::TwoColumns));
  auto* area = m_window->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  // The width check below means something just when the bar takes up its room. It is needed here,
  // as List2 ends at 312 + 292 = 604, well below a height of 400.
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  EXPECT_GE(area->widget()->width(), 720) << "at " << narrowest << " x 400";
}

// A desktop keeps its window where it is when its available area changes
// but still holds it, as when a panel comes or goes.
TEST_F(ScreenChangeTest, AFixedWindowThatStillFitsStaysPut) {
  const QRect before = m_window->geometry();
  // 1024 x 700 still has room for 545 x 447, so the arrangement does not change. The window must
  // not be centred anew here, unlike on its return from a compact arrangement.
  Turn(QRect(0, 0, 1024, 700));
  EXPECT_EQ(m_window->arrangement(), Arrangement::Classic);
  EXPECT_EQ(m_window->geometry(), before);
}

}  // namespace
