// The window on the X display it is started on (tests/gui/CMakeLists.txt runs
// each suite on displays of chosen sizes): on a small one the compact
// arrangement, every control on the screen, readable and large enough to
// tap; on a usual one the fixed window; and, on a display whose size xrandr
// changes, the window arranged again each time.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "frm_renvik.h"
#include "modal_boxes.h"
#include "open_window.h"
#include "window_support.h"

namespace {

using renvik::Arrangement;
using renvik::FieldId;
using F = FieldId;

// What each control must be: its frame, if it lies in one, and whether the
// user works with it, which puts it on the screen at once with no scrolling.
struct Expected {
  const char* name;
  const char* frame;  // nullptr: none
  bool working;
  int textPixels;  // at least, in logical (CSS) pixels
  int side;        // each side at least: something tapped; 0 for the rest
};

// clang-format off
const Expected kExpected[] = {
  {"Picture1",       nullptr,  false, 0,  0},
  {"List2",          nullptr,  false, 16, 0},
  {"Frame1",         nullptr,  true,  14, 0},
  {"optCommercial",  "Frame1", true,  14, 44},
  {"optResidential", "Frame1", true,  14, 44},
  {"Frame3",         nullptr,  true,  14, 0},
  {"Label1",         "Frame3", true,  14, 0},
  {"Label2",         "Frame3", true,  14, 0},
  {"lblMaxRise",     "Frame3", true,  14, 0},
  {"Label3",         "Frame3", true,  14, 0},
  {"txtTotalRise",   "Frame3", true,  16, 44},
  {"txtTotalRun",    "Frame3", true,  16, 44},
  {"txtMaxRise",     "Frame3", true,  16, 44},
  {"txtTreadThick",  "Frame3", true,  16, 44},
  {"cmdCalculate",   nullptr,  true,  14, 44},
  {"cmdExit",        nullptr,  true,  14, 44},
  {"Frame2",         nullptr,  true,  14, 0},
  {"Label5",         "Frame2", true,  14, 0},
  {"Label6",         "Frame2", true,  14, 0},
  {"Label9",         "Frame2", true,  14, 0},
  {"Label10",        "Frame2", true,  14, 0},
  {"Label11",        "Frame2", true,  14, 0},
  {"Label12",        "Frame2", true,  14, 0},
  {"txtRise",        "Frame2", true,  16, 0},
  {"txtRun",         "Frame2", true,  16, 0},
  {"txtE",           "Frame2", true,  16, 0},
  {"txtF",           "Frame2", true,  16, 0},
  {"txtNoRisers",    "Frame2", true,  16, 0},
  {"txtNoTreads",    "Frame2", true,  16, 0},
};
// clang-format on

bool IsFrame(const Expected& expected) { return std::string(expected.name).rfind("Frame", 0) == 0; }

// A control's rectangle on the screen.
QRect OnScreen(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

std::string Describe(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
         std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// Whether the text of a caption-bearing control fits inside it.
bool TextFits(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    const QFontMetrics metrics(label->font());
    return metrics.horizontalAdvance(label->text()) <= label->width() &&
           metrics.height() <= label->height();
  }
  if (auto* option = qobject_cast<QRadioButton*>(control)) {
    QStyleOptionButton style;
    style.initFrom(option);
    style.text = option->text();
    const QRect contents =
        option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
    return QFontMetrics(option->font()).horizontalAdvance(option->text()) <= contents.width();
  }
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    return QFontMetrics(button->font())
                   .horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) +
               8 <=
           button->width();
  }
  if (auto* box = qobject_cast<QLineEdit*>(control))
    return QFontMetrics(box->font()).height() + 4 <= box->height();
  if (auto* frame = qobject_cast<QGroupBox*>(control))
    return QFontMetrics(frame->font()).horizontalAdvance(frame->title()) <= frame->width();
  return true;
}

// The start inputs' results, Rise, Run, E, F, risers, treads.
const std::vector<std::string> kStartResults = {"7.71", "10.15", "8.84", "6.59", "14", "13"};
const F kResults[] = {F::txtRise, F::txtRun, F::txtE, F::txtF, F::txtNoRisers, F::txtNoTreads};

class ScreenTest : public OpenWindowTest {
 protected:
  QRect Available() const { return m_window->screen()->availableGeometry(); }
  Arrangement Wanted() const {
    const QRect available = Available();
    return available.width() > available.height() ? Arrangement::TwoColumns : Arrangement::Column;
  }
  std::vector<std::string> Results() const {
    std::vector<std::string> texts;
    for (F id : kResults) texts.push_back(Box(id)->text().toStdString());
    return texts;
  }

  // Every check of the compact arrangement on the screen as it is now.
  void ExpectCompactOnTheScreen(const std::string& at) {
    const QRect available = Available();
    EXPECT_EQ(m_window->geometry(), available) << at;
    auto* area = m_window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr) << at;
    const QRect seen = OnScreen(area->viewport());
    EXPECT_TRUE(available.contains(seen)) << Describe(seen) << " at " << at;
    const QRect canvas = OnScreen(area->widget());

    std::vector<std::pair<const Expected*, QRect>> placed;
    for (const Expected& expected : kExpected) {
      QWidget* control = Control(expected.name);
      ASSERT_NE(control, nullptr);
      const QRect rect = OnScreen(control);
      const std::string what = std::string(expected.name) + " " + Describe(rect) + " at " + at;
      EXPECT_TRUE(control->isVisible()) << what;
      // Reached by scrolling down at most, never sideways.
      EXPECT_TRUE(canvas.contains(rect)) << what;
      EXPECT_GE(rect.left(), available.left()) << what;
      EXPECT_LE(rect.right(), available.right()) << what;
      if (expected.working) {
        EXPECT_TRUE(seen.contains(rect)) << what << " is off the screen " << Describe(seen);
        // A screen reader finds it on the screen, where it is drawn, and a
        // finger exploring the screen finds all of what it may tap.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(iface, nullptr) << what;
        const QRect told = iface->rect();
        EXPECT_TRUE(rect.contains(told) && !told.isEmpty()) << what << ", told " << Describe(told);
        EXPECT_GE(told.width(), expected.side) << what << ", told " << Describe(told);
        EXPECT_GE(told.height(), expected.side) << what << ", told " << Describe(told);
      }
      if (expected.textPixels > 0) {
        EXPECT_GE(QFontInfo(control->font()).pixelSize(), expected.textPixels) << what;
      }
      EXPECT_GE(rect.width(), expected.side) << what;
      EXPECT_GE(rect.height(), expected.side) << what;
      EXPECT_TRUE(TextFits(control)) << what << " clips its text";
      placed.emplace_back(&expected, rect);
    }
    // No two overlap, but a control and the frame it lies in.
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        const auto& [a, aRect] = placed[i];
        const auto& [b, bRect] = placed[j];
        const bool nested = (a->frame != nullptr && std::string(a->frame) == b->name) ||
                            (b->frame != nullptr && std::string(b->frame) == a->name);
        if (nested) {
          const QRect& outer = IsFrame(*a) ? aRect : bRect;
          const QRect& inner = IsFrame(*a) ? bRect : aRect;
          EXPECT_TRUE(outer.contains(inner)) << a->name << " and " << b->name << " at " << at;
        } else {
          EXPECT_FALSE(aRect.intersects(bRect))
              << a->name << " " << Describe(aRect) << " overlaps " << b->name << " "
              << Describe(bRect) << " at " << at;
        }
      }
    }
  }
};

// ---------------------------------------------------------------------------
// A small screen: a phone's, upright or on its side.

using SmallScreenTest = ScreenTest;

TEST_F(SmallScreenTest, TheCompactArrangementFillsTheScreen) {
  ASSERT_STREQ(m_window->arrangement() == Arrangement::Classic ? "classic" : "compact", "compact");
  EXPECT_EQ(m_window->arrangement(), Wanted());
  ExpectCompactOnTheScreen("the start");
}

TEST_F(SmallScreenTest, CalculateShowsTheResultsOnTheScreen) {
  QTest::mouseClick(Control("cmdCalculate"), Qt::LeftButton);
  EXPECT_EQ(Results(), kStartResults);
  Control<QLineEdit>("txtTotalRise")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Box(F::txtTotalRise), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Box(F::txtTotalRise), QStringLiteral("120"));
  QTest::mouseClick(Control("cmdCalculate"), Qt::LeftButton);
  EXPECT_EQ(Box(F::txtRise)->text(), QStringLiteral("8.0"));
  EXPECT_EQ(Box(F::txtNoRisers)->text(), QStringLiteral("15"));
}

// A touch screen's user taps a button, a box and an option, and drags the
// column's scroll bar to reach the diagram and the table.
TEST_F(SmallScreenTest, TapsPressAndTheScrollBarScrolls) {
  static QPointingDevice* const finger = QTest::createTouchDevice();
  QWindow* window = m_window->windowHandle();
  QWidget* calculate = Control("cmdCalculate");
  const QPoint button = calculate->mapTo(m_window.get(), calculate->rect().center());
  QTest::touchEvent(window, finger).press(0, button);
  QTest::touchEvent(window, finger).release(0, button);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Results() == kStartResults; }, 5000))
      << "the tap did not press Calculate";
  // And one on a box puts the focus there, to type into.
  QWidget* run = Box(F::txtTotalRun);
  const QPoint box = run->mapTo(m_window.get(), run->rect().center());
  QTest::touchEvent(window, finger).press(0, box);
  QTest::touchEvent(window, finger).release(0, box);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Focused() == QStringLiteral("txtTotalRun"); }, 5000))
      << "the tap left the focus on " << Focused().toStdString();

  // A tap on an option's row beside its text, away from its indicator,
  // selects it: the whole row is the target.
  auto* commercial = Control<QRadioButton>("optCommercial");
  ASSERT_FALSE(commercial->isChecked());
  const QPoint beside =
      commercial->mapTo(m_window.get(), QPoint(commercial->width() - 4, commercial->height() - 4));
  QTest::touchEvent(window, finger).press(0, beside);
  QTest::touchEvent(window, finger).release(0, beside);
  EXPECT_TRUE(QTest::qWaitFor([&] { return commercial->isChecked(); }, 5000))
      << "a tap beside the option's text did not select it";

  auto* area = m_window->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  QScrollBar* bar = area->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "nothing to scroll";
  ASSERT_EQ(bar->value(), 0);
  EXPECT_GE(bar->width(), 28) << "a scroll bar too narrow for a finger";
  // The thumb, dragged down by a finger.
  QStyleOptionSlider thumbOption;
  thumbOption.initFrom(bar);
  thumbOption.subControls = QStyle::SC_All;
  thumbOption.orientation = bar->orientation();
  thumbOption.minimum = bar->minimum();
  thumbOption.maximum = bar->maximum();
  thumbOption.sliderPosition = bar->sliderPosition();
  thumbOption.sliderValue = bar->value();
  thumbOption.singleStep = bar->singleStep();
  thumbOption.pageStep = bar->pageStep();
  const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &thumbOption,
                                                   QStyle::SC_ScrollBarSlider, bar);
  ASSERT_FALSE(thumb.isEmpty());
  QPoint finger_at = bar->mapTo(m_window.get(), thumb.center());
  QTest::touchEvent(window, finger).press(0, finger_at);
  for (int step = 0; step < 12; ++step) {
    finger_at.ry() += 20;
    QTest::touchEvent(window, finger).move(0, finger_at);
  }
  QTest::touchEvent(window, finger).release(0, finger_at);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 5000)) << "the drag did not scroll";
  // The drag pressed nothing on its way.
  EXPECT_EQ(Results(), kStartResults);
}

// The order a keyboard user meets is the fixed window's.
TEST_F(SmallScreenTest, TabWalksTheSameOrder) {
  const std::vector<QString> order = {
      "txtTotalRise", "txtTotalRun", "txtMaxRise", "txtTreadThick", "optResidential",
      "cmdCalculate", "cmdExit",     "txtRise",    "txtRun",        "txtE",
      "txtF",         "txtNoRisers", "txtNoTreads"};
  Box(F::txtTotalRise)->setFocus(Qt::TabFocusReason);
  for (std::size_t i = 1; i <= order.size(); ++i) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), order[i % order.size()]) << "Tab " << i;
  }
}

TEST_F(SmallScreenTest, TheHelpBoxFitsTheScreenWithATappableOk) {
  QTest::mouseClick(Control("cmdCalculate"), Qt::LeftButton);
  ASSERT_EQ(Focused(), QStringLiteral("cmdCalculate"));
  const QRect available = Available();
  for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F12}) {
    QRect boxRect, okRect;
    int textPixels = 0;
    const auto seen =
        AnswerBoxes([&] { Key(key); },
                    [&] {
                      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                      boxRect = box->frameGeometry();
                      okRect = OnScreen(box->button(QMessageBox::Ok));
                      textPixels = QFontInfo(box->font()).pixelSize();
                      return std::vector<std::string>{Describe(boxRect), Describe(okRect),
                                                      std::to_string(textPixels)};
                    });
    ASSERT_EQ(seen.size(), 1u) << key;
    const SeenBox& box = seen[0];
    const std::string what = box.title + ": box " + box.fieldsAtBox[0] + ", OK " +
                             box.fieldsAtBox[1] + ", text " + box.fieldsAtBox[2] + " px";
    // Inside the screen's width, with any line longer than that wrapped.
    for (int width : box.lineWidths) {
      if (width > box.labelWidth) {
        EXPECT_TRUE(box.wordWrap) << what;
      }
    }
    EXPECT_TRUE(available.contains(boxRect)) << what;
    EXPECT_TRUE(okRect.width() >= 44 && okRect.height() >= 44) << what;
    EXPECT_GE(textPixels, 16) << what;
  }
}

// ---------------------------------------------------------------------------
// A usual screen: the fixed window, as ever.

using UsualScreenTest = ScreenTest;

TEST_F(UsualScreenTest, TheFixedWindowCentred) {
  EXPECT_EQ(m_window->arrangement(), Arrangement::Classic);
  EXPECT_EQ(m_window->size(), QSize(529, 407));
  EXPECT_EQ(m_window->minimumSize(), m_window->maximumSize());
  EXPECT_EQ(m_window->findChild<QScrollArea*>(), nullptr);
  EXPECT_LE((m_window->geometry().center() - Available().center()).manhattanLength(), 1);
  for (const Expected& expected : kExpected) {
    QWidget* control = Control(expected.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget()->objectName(),
              QString::fromLatin1(expected.frame != nullptr && !qobject_cast<QLineEdit*>(control)
                                      ? expected.frame
                                      : "frmRenvik"))
        << expected.name;
  }
  QTest::mouseClick(Control("cmdCalculate"), Qt::LeftButton);
  EXPECT_EQ(Results(), kStartResults);
}

// ---------------------------------------------------------------------------
// A screen that turns and changes size, through xrandr on the X server.

// Runs xrandr with these arguments, keeping what it prints; its exit status.
int Xrandr(const QStringList& arguments) {
  QProcess xrandr;
  xrandr.start(QStringLiteral("xrandr"), arguments);
  if (!xrandr.waitForFinished(10000)) return -1;
  return xrandr.exitStatus() == QProcess::NormalExit ? xrandr.exitCode() : -1;
}

// Makes the display this size. The server has one mode at start; each size
// is added as a mode of its own, once (adding it again fails, harmlessly).
bool SetDisplaySize(const QSize& size) {
  const QString width = QString::fromStdString(std::to_string(size.width()));
  const QString height = QString::fromStdString(std::to_string(size.height()));
  const QString name = width + QLatin1Char('x') + height;
  const QString zero = QStringLiteral("0");
  Xrandr({QStringLiteral("--newmode"), name, zero, width, zero, zero, width, height, zero, zero,
          height});
  Xrandr({QStringLiteral("--addmode"), QStringLiteral("screen"), name});
  return Xrandr({QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"),
                 name, QStringLiteral("--fb"), name}) == 0;
}

using TurningScreenTest = ScreenTest;

TEST_F(TurningScreenTest, TheWindowIsArrangedAgainForEachSize) {
  ASSERT_EQ(m_window->arrangement(), Arrangement::Classic);
  Box(F::txtTotalRise)->setText(QStringLiteral("120"));
  struct Step {
    QSize size;
    Arrangement expected;
  };
  const Step steps[] = {
      {{390, 844}, Arrangement::Column},     {{844, 390}, Arrangement::TwoColumns},
      {{360, 720}, Arrangement::Column},     {{1024, 768}, Arrangement::Classic},
      {{844, 390}, Arrangement::TwoColumns}, {{800, 600}, Arrangement::Classic},
  };
  for (const Step& step : steps) {
    const std::string at =
        std::to_string(step.size.width()) + "x" + std::to_string(step.size.height());
    ASSERT_TRUE(SetDisplaySize(step.size)) << at;
    const bool settled = QTest::qWaitFor(
        [&] {
          if (Available().size() != step.size || m_window->arrangement() != step.expected)
            return false;
          if (step.expected == Arrangement::Classic) return m_window->size() == QSize(529, 407);
          auto* area = m_window->findChild<QScrollArea*>();
          return m_window->geometry() == Available() && area != nullptr &&
                 area->geometry() == m_window->rect();
        },
        10000);
    ASSERT_TRUE(settled) << at << ": the screen is " << Describe(Available()) << ", the window "
                         << Describe(m_window->geometry());
    EXPECT_EQ(Box(F::txtTotalRise)->text(), QStringLiteral("120")) << at;
    if (step.expected == Arrangement::Classic) {
      EXPECT_EQ(m_window->minimumSize(), m_window->maximumSize()) << at;
      EXPECT_LE((m_window->geometry().center() - Available().center()).manhattanLength(), 1) << at;
    } else {
      ExpectCompactOnTheScreen(at);
    }
  }
}

}  // namespace
