// The real window, driven through QTest: what it shows at start, how its keys
// and buttons behave, and what its message boxes carry to the screen.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "expected_boxes.h"
#include "frm_renvik.h"
#include "modal_boxes.h"
#include "open_window.h"
#include "window_support.h"
#include "worked_cases.h"

namespace {

namespace test = renvik::test;
using renvik::FieldId;
using renvik::frmRenvik;
using F = FieldId;

// The order matters: ShownResults returns the texts in this order, RoadTest compares them one by
// one with a worked case's results, and SelectingATypeAfterAResult reads index 0 as Rise.
const std::vector<F> kResults = {F::txtRise, F::txtRun,      F::txtE,
                                 F::txtF,    F::txtNoRisers, F::txtNoTreads};

// A box shows each '\r' as a line break.
std::string OnScreen(std::string text) {
  // The loop takes each character by reference, so the copy is changed in place and keeps its
  // length: "a\r\rb" becomes "a\n\nb", with the blank line between the two kept.
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  return text;
}

// The fixture reads the widgets themselves instead of asking frmRenvik::text(), because the two
// can differ: LongTextsRoundTrip has a box showing "½ in" while text() gives "1/2 in".
class WindowTest : public OpenWindowTest {
 protected:
  std::string Shown(F id) const { return Box(id)->text().toStdString(); }
  std::vector<std::string> AllFields() const {
    std::vector<std::string> texts;
    // The texts come in the order of kAllFields, the four inputs and then the six results.
    // TheScreenShowsEachWriteWhileABoxIsUp picks entries out by casting a FieldId to an index, so
    // that order has to stay the order of the enum's values.
    for (F id : renvik::kAllFields) texts.push_back(Shown(id));
    return texts;
  }
  std::vector<std::string> ShownResults() const {
    std::vector<std::string> texts;
    for (F id : kResults) texts.push_back(Shown(id));
    return texts;
  }

  // Replaces a text box's text by typing, as a user would.
  void Type(F id, const QString& text) {
    QLineEdit* box = Box(id);
    box->setFocus(Qt::TabFocusReason);
    // Everything is selected so that the first key replaces the old text instead of adding to it:
    // typing "150" over "132" leaves "150".
    box->selectAll();
    // Typing an empty string sends no key at all and would leave the old text standing, so an
    // empty value is entered by deleting the selection.
    if (text.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Delete);
    } else {
      QTest::keyClicks(box, text);
    }
  }
  // With no position given, QTest clicks the middle of the control.
  void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
  QPushButton* Calculate() const { return Control<QPushButton>("cmdCalculate"); }
};

// ---------------------------------------------------------------------------
// The window as it opens.

TEST_F(WindowTest, StartState) {
  // Four inputs with their start values, then six empty results: opening the window does not
  // calculate.
  EXPECT_EQ(AllFields(),
            (std::vector<std::string>{"108", "132", "8", "1.125", "", "", "", "", "", ""}));
  EXPECT_TRUE(m_window->IsResidential());
  EXPECT_TRUE(Control<QRadioButton>("optResidential")->isChecked());
  EXPECT_FALSE(Control<QRadioButton>("optCommercial")->isChecked());
  EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Renvik"));
  EXPECT_EQ(Focused(), QStringLiteral("txtTotalRise"));
}

// This window is only constructed, without the fixture and without Form_Load, so it shows that the
// choice of Residential and the Max Rise of 8 seen in StartState are not the constructor's work.
TEST(WindowBeforeLoadTest, NothingIsSelectedAndMaxRiseIsEmpty) {
  frmRenvik window;
  EXPECT_FALSE(window.IsResidential());
  EXPECT_EQ(window.text(F::txtMaxRise), "");
  EXPECT_FALSE(window.findChild<QRadioButton*>(QStringLiteral("optResidential"))->isChecked());
  EXPECT_FALSE(window.findChild<QRadioButton*>(QStringLiteral("optCommercial"))->isChecked());
}

TEST_F(WindowTest, FixedSizeCentredWithOnlyACloseBox) {
  EXPECT_EQ(m_window->size(), QSize(529, 407));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(m_window->minimumSize(), QSize(529, 407));
  EXPECT_EQ(m_window->maximumSize(), QSize(529, 407));
  const Qt::WindowFlags flags = m_window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  const QPoint screenCentre = m_window->screen()->availableGeometry().center();
  // The distance is the horizontal and the vertical offset added together. One pixel is allowed
  // for rounding halves, while a window one pixel off in both directions gives 2 and fails.
  EXPECT_LE((m_window->geometry().center() - screenCentre).manhattanLength(), 1);
}

// The desktop matches the window to its entry by this id, and shows the icon
// the build rendered, in every size it rendered.
TEST_F(WindowTest, DesktopIdAndIcon) {
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), renvik::support::AppId());
  const QIcon icon = m_window->windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int side : {16, 24, 32, 48, 64, 128}) {
    // pixmap() may scale a larger image down to the size asked for, so the list of available sizes
    // is checked as well: it shows that this size was itself supplied.
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    const QImage image = icon.pixmap(QSize(side, side)).toImage();
    EXPECT_EQ(image.size(), QSize(side, side)) << side;
    // Drawn, not blank: the centre shows the flight or its background.
    EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
  }
  // A message box takes its icon from its parent window. Equal cache keys mean it is the very same
  // icon, not just one that looks alike. The box is never shown, so nothing has to answer it.
  QMessageBox box(m_window.get());
  EXPECT_EQ(box.windowIcon().cacheKey(), icon.cacheKey());
}

TEST_F(WindowTest, ControlsSitWhereTheLayoutPutsThem) {
  struct Place {
    const char* name;
    const char* parent;
    QRect geometry;  // logical pixels
  };
  // A sample across kinds and containers, worked out by hand from twips.
  const Place places[] = {
      {"Picture1", "frmRenvik", QRect(13, 14, 367, 256)},
      {"txtTotalRise", "frmRenvik", QRect(298, 318, 49, 19)},
      {"Frame1", "frmRenvik", QRect(392, 218, 124, 54)},
      {"optResidential", "Frame1", QRect(14, 34, 73, 18)},
      {"List2", "frmRenvik", QRect(392, 14, 124, 195)},
      {"cmdCalculate", "frmRenvik", QRect(458, 288, 58, 54)},
      {"Label12", "Frame2", QRect(176, 67, 70, 12)},
      {"Label1", "Frame3", QRect(13, 22, 52, 15)},
  };
  for (const Place& place : places) {
    QWidget* control = Control(place.name);
    ASSERT_NE(control, nullptr);
    // The parent is checked along with the geometry because the rectangle counts from the parent's
    // corner. Label1's 13,22 is inside Frame3, but the text box txtTotalRise is a child of the
    // form, so its 298,318 counts from the window's corner.
    EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(place.parent))
        << place.name;
    EXPECT_EQ(control->geometry(), place.geometry) << place.name;
  }
}

TEST_F(WindowTest, TooltipsAndAccessibleNames) {
  EXPECT_EQ(Box(F::txtTotalRise)->toolTip(),
            QStringLiteral("Vertical Distance from Lower to Upper Floor in Inches"));
  EXPECT_EQ(Box(F::txtTotalRun)->toolTip(),
            QStringLiteral("Horizontal Distance from Top Riser to Bottom Riser"));
  EXPECT_EQ(Calculate()->toolTip(),
            QStringLiteral("For Help, Press Calculate, then F1, F2, or F12."));
  for (const char* name :
       {"Picture1", "List2", "cmdCalculate", "cmdExit", "optCommercial", "optResidential",
        "txtTotalRise", "txtTotalRun", "txtMaxRise", "txtTreadThick", "txtRise", "txtRun", "txtE",
        "txtF", "txtNoRisers", "txtNoTreads"}) {
    // accessibleName() returns only a name that was set on the widget. A button's caption does not
    // stand in for it here, so each control listed needs a name of its own.
    EXPECT_FALSE(Control(name)->accessibleName().isEmpty()) << name;
  }
  EXPECT_EQ(Box(F::txtF)->accessibleName(), QStringLiteral("F (A - D)"));
}

TEST_F(WindowTest, TheFractionListIsFixedPitchGreyAndComplete) {
  auto* list = Control<QListWidget>("List2");
  ASSERT_NE(list, nullptr);
  // QFontInfo describes the font that was really found, where QFont would repeat the request. The
  // lines are padded with spaces to put their equals signs under each other, which works only if
  // every character is equally wide.
  EXPECT_TRUE(QFontInfo(list->font()).fixedPitch())
      << QFontInfo(list->font()).family().toStdString();
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(192, 192, 192));
  const char* lines[] = {" 1/16 = 0.0625", " 1/8  = 0.125", " 3/16 = 0.1875", " 1/4  = 0.25",
                         " 5/16 = 0.3125", " 3/8  = 0.375", " 7/16 = 0.4375", " 1/2  = 0.5",
                         " 9/16 = 0.5625", " 5/8  = 0.625", "11/16 = 0.6875", " 3/4  = 0.75",
                         "13/16 = 0.8125", " 7/8  = 0.875", "15/16 = 0.9375"};
  // The count is asserted before the loop because item() returns null past the end, and the loop
  // dereferences it.
  ASSERT_EQ(list->count(), 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(list->item(i)->text().toStdString(), lines[i]);
  // All fifteen lines fit: nothing to scroll.
  EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
}

// Windows' palette gives an inactive window grey selections with text-coloured
// highlight text (Qt's qwindowstheme.cpp): the diagram looks the same while a
// box or another program has the focus.
TEST_F(WindowTest, TheDiagramIsTheSameWhileTheWindowIsInactive) {
  QWidget* picture = Control("Picture1");
  ASSERT_NE(picture, nullptr);
  QPalette palette = picture->palette();
  // Only the Inactive colours are changed. A diagram that picked its highlight colours by the
  // window's state would therefore come out differently once the window is inactive, and the
  // comparison at the end would catch it.
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Inactive, QPalette::Window));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Inactive, QPalette::Text));
  picture->setPalette(palette);
  // grab() paints the widget into a pixmap of its own, so a window lying over the diagram cannot
  // spoil either picture.
  const QImage active = picture->grab().toImage();

  QWidget other;
  other.show();
  // Showing and activating a window are requests that the window system answers later, so each is
  // waited for. The second picture means something only once the main window has really lost its
  // active state.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_FALSE(m_window->isActiveWindow());
  EXPECT_TRUE(picture->grab().toImage() == active);
}

TEST_F(WindowTest, TheFontsAreTheChosenFallbacks) {
  const QFontInfo dialog(m_window->font());
  EXPECT_EQ(dialog.family(), QStringLiteral("Liberation Sans"));
  EXPECT_FALSE(dialog.fixedPitch());
  EXPECT_EQ(QFontInfo(Control("List2")->font()).family(), QStringLiteral("Liberation Mono"));
  // These three ask the QFont, that is the weight requested, while the family checks above ask
  // which font was found for the request.
  EXPECT_TRUE(Box(F::txtRise)->font().bold());
  EXPECT_TRUE(Box(F::txtRun)->font().bold());
  EXPECT_FALSE(Box(F::txtE)->font().bold());
}

TEST_F(WindowTest, SelectingAFractionDoesNothing) {
  auto* list = Control<QListWidget>("List2");
  const auto before = AllFields();
  const auto seen = AnswerBoxes([&] {
    // The click goes to the viewport, not to the list, because visualItemRect() gives its
    // rectangle in viewport coordinates. Item 3 is the line " 1/4  = 0.25".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
  });
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(AllFields(), before);
}

// Every caption fits its control in the window's fonts: the check behind the
// screenshots, at the scale the layout is drawn for.
TEST_F(WindowTest, NoCaptionIsClipped) {
  for (QLabel* label : m_window->findChildren<QLabel*>()) {
    const QFontMetrics metrics(label->font());
    // The whole text is measured as one line, so a label that relied on wrapping would fail here.
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
        << label->objectName().toStdString();
    EXPECT_LE(metrics.height(), label->height()) << label->objectName().toStdString();
  }
  for (QRadioButton* option : m_window->findChildren<QRadioButton*>()) {
    QStyleOptionButton style;
    style.initFrom(option);
    style.text = option->text();
    // The contents rectangle is what the style leaves for the text beside the round indicator.
    // Comparing with the full width of the control would miss text cut off by the space the
    // indicator takes.
    const QRect contents =
        option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
    const QFontMetrics metrics(option->font());
    EXPECT_LE(metrics.horizontalAdvance(option->text()), contents.width())
        << option->objectName().toStdString();
    // The indicator is measured on its own: the caption could fit while the circle was cut off at
    // the top or bottom.
    EXPECT_LE(option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &style, option),
              option->height())
        << option->objectName().toStdString();
  }
  for (QPushButton* button : m_window->findChildren<QPushButton*>()) {
    const QFontMetrics metrics(button->font());
    // The ampersand marks the Alt key's letter and is not drawn as a character, so it is taken out
    // before measuring. The 8 pixels are room that must remain beyond the text.
    EXPECT_LE(metrics.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) + 8,
              button->width())
        << button->objectName().toStdString();
  }
  for (QLineEdit* box : m_window->findChildren<QLineEdit*>()) {
    // Four pixels must be left over the font's height. A box 19 pixels high, as txtTotalRise is,
    // can hold a font at most 15 pixels high.
    EXPECT_LE(QFontMetrics(box->font()).height() + 4, box->height())
        << box->objectName().toStdString();
  }
}

// ---------------------------------------------------------------------------
// Keys and focus.

TEST_F(WindowTest, TypingIntoAResultBoxChangesNothing) {
  for (F id : kResults) {
    QLineEdit* box = Box(id);
    box->setText(QStringLiteral("7.5"));  // as the computation would write it
    // setText() works on a read-only box, which is how a result gets in at all. With everything
    // selected, a single key that was accepted would replace the whole "7.5" and show up in the
    // check below.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(id), "7.5") << renvik::FieldName(id);
    EXPECT_TRUE(box->isReadOnly());
  }
}

// One key press for HelpKeysOnCalculateAfterAClick, with the box it must open.
struct HelpKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* title;  // nullptr: no box
};

// The rows with Shift, Ctrl and Alt+Shift show that a modifier held down does not stop F1 or F2
// from opening its box. F3, F11 and H show that other keys open none.
const HelpKey kHelpKeys[] = {
    {"F1", Qt::Key_F1, Qt::NoModifier, "RENVIK: General Help"},
    {"F2", Qt::Key_F2, Qt::NoModifier, "RENVIK: Stair Design Information"},
    {"Shift+F2", Qt::Key_F2, Qt::ShiftModifier, "RENVIK: Stair Design Information"},
    {"Ctrl+F2", Qt::Key_F2, Qt::ControlModifier, "RENVIK: Stair Design Information"},
    {"Alt+Shift+F1", Qt::Key_F1, Qt::AltModifier | Qt::ShiftModifier, "RENVIK: General Help"},
    {"F12", Qt::Key_F12, Qt::NoModifier, "RENVIK: Freeware Notice"},
    {"F3", Qt::Key_F3, Qt::NoModifier, nullptr},
    {"F11", Qt::Key_F11, Qt::NoModifier, nullptr},
    {"H", Qt::Key_H, Qt::NoModifier, nullptr},
};

TEST_F(WindowTest, HelpKeysOnCalculateAfterAClick) {
  // The click does two jobs: it moves the focus to Calculate, where the help keys work, and it
  // fills the results, so that a help key that cleared or changed them would be noticed.
  AnswerBoxes([&] { Click(Calculate()); });
  ASSERT_EQ(Focused(), QStringLiteral("cmdCalculate"));
  const auto afterCalculate = AllFields();
  for (const HelpKey& help : kHelpKeys) {
    const auto seen = AnswerBoxes([&] { Key(help.key, help.modifiers); });
    if (help.title == nullptr) {
      EXPECT_TRUE(seen.empty()) << help.name;
    } else {
      // This has to be an assertion that stops the test, since the next line reads seen[0].
      ASSERT_EQ(seen.size(), 1u) << help.name;
      EXPECT_EQ(seen[0].title, help.title) << help.name;
    }
    // The boxes change nothing and hand the focus back to Calculate.
    EXPECT_EQ(AllFields(), afterCalculate) << help.name;
    EXPECT_EQ(Focused(), QStringLiteral("cmdCalculate")) << help.name;
  }
}

TEST_F(WindowTest, HelpKeysDoNothingAnywhereElse) {
  const auto before = AllFields();
  for (const char* name : {"txtTotalRise", "txtTotalRun", "txtMaxRise", "txtTreadThick", "txtRise",
                           "txtNoTreads", "optResidential", "cmdExit"}) {
    Control(name)->setFocus(Qt::TabFocusReason);
    // Without this check, a control that refused the focus would let the test pass while proving
    // nothing about that control.
    ASSERT_EQ(Focused(), QString::fromLatin1(name));
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F12}) {
      const auto seen = AnswerBoxes([&] { Key(key); });
      EXPECT_TRUE(seen.empty()) << name;
    }
  }
  EXPECT_EQ(AllFields(), before);
}

TEST_F(WindowTest, EnterInATextBoxAndEscapeDoNothing) {
  const auto before = AllFields();
  for (F id : {F::txtTotalRise, F::txtTotalRun, F::txtMaxRise, F::txtTreadThick, F::txtRise}) {
    Box(id)->setFocus(Qt::TabFocusReason);
    const auto seen = AnswerBoxes([&] {
      Key(Qt::Key_Return);
      // The keypad's Enter is a different key code from Return in Qt, so both are sent.
      Key(Qt::Key_Enter, Qt::KeypadModifier);
      Key(Qt::Key_Escape);
    });
    EXPECT_TRUE(seen.empty()) << renvik::FieldName(id);
  }
  // Whatever the keys posted is delivered before the window is looked at.
  QCoreApplication::sendPostedEvents();
  // A close that had merely been queued would otherwise come after the checks, and isVisible()
  // would still be true.
  QCoreApplication::processEvents();
  EXPECT_EQ(AllFields(), before);
  EXPECT_TRUE(m_window->isVisible());
}

TEST_F(WindowTest, SpaceAndEnterOnCalculatePressIt) {
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    // The results are emptied before each key, so the second key cannot pass on the 7.71 left by
    // the first.
    for (F id : kResults) Box(id)->clear();
    Calculate()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(AnswerBoxes([&] { Key(key); }).empty());
    // With the start inputs there are 14 risers, and 108 / 14 = 7.714, shown as 7.71.
    EXPECT_EQ(Shown(F::txtRise), "7.71") << key;
  }
}

TEST_F(WindowTest, AltCCalculatesAndAltXExits) {
  Box(F::txtTotalRun)->setFocus(Qt::TabFocusReason);
  bool calculated = false;
  EXPECT_TRUE(AnswerBoxes([&] {
                Key(Qt::Key_C, Qt::AltModifier);
                // An Alt shortcut presses a Qt button with an animated click, which takes effect a
                // moment after the key. The wait stands inside AnswerBoxes so that a box opened by
                // the late click is still seen.
                calculated = QTest::qWaitFor([&] { return Shown(F::txtRise) == "7.71"; });
              }).empty());
  ASSERT_TRUE(calculated) << "Alt+C did not press Calculate";
  Key(Qt::Key_X, Qt::AltModifier);
  // Exit is pressed by the same delayed click, so the window is given time to disappear.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }))
      << "Alt+X did not press Exit";
}

// ---------------------------------------------------------------------------
// Calculate through the window, reading the real boxes.

using renvik::test::WorkedCase;

// Each worked case runs as a test of its own on this fixture, so one failing case does not stop
// the others.
class RoadTest : public WindowTest, public ::testing::WithParamInterface<WorkedCase> {};

TEST_P(RoadTest, CalculateShowsTheRealBoxes) {
  const WorkedCase& road = GetParam();
  // The type has to be chosen before Max Rise is typed: switching type writes 7 or 8 into that box
  // and would overwrite the case's own value.
  Click(Control(road.residential ? "optResidential" : "optCommercial"));
  Type(F::txtTotalRise, QString::fromStdString(road.totalRise));
  Type(F::txtTotalRun, QString::fromStdString(road.totalRun));
  Type(F::txtMaxRise, QString::fromStdString(road.maxRise));
  Type(F::txtTreadThick, QString::fromStdString(road.treadThick));
  const auto seen = AnswerBoxes([&] { Click(Calculate()); });

  // The loop indexes both lists together, so a different number of boxes must end the test here.
  ASSERT_EQ(seen.size(), road.boxes.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].title, road.boxes[i].title);
    // The text given to the box and the text of the label on the screen are checked separately.
    // The expected text passes through OnScreen because the worked cases may hold '\r' where the
    // box shows a line break.
    EXPECT_EQ(seen[i].text, OnScreen(road.boxes[i].text));
    EXPECT_EQ(seen[i].labelText, OnScreen(road.boxes[i].text));
    EXPECT_EQ(seen[i].icon, QMessageBox::NoIcon);
    EXPECT_TRUE(seen[i].okIsTheOnlyButton);
    EXPECT_EQ(seen[i].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(seen[i].modal);
  }
  EXPECT_EQ(ShownResults(), std::vector<std::string>(road.results.begin(), road.results.end()));
  // Calculate can rewrite these two inputs as well as the results.
  // TheScreenShowsEachWriteWhileABoxIsUp has a case where a Total Run of 150 becomes 130.
  EXPECT_EQ(Shown(F::txtTotalRun), road.totalRunAfter);
  EXPECT_EQ(Shown(F::txtMaxRise), road.maxRiseAfter);
}

// The case's name becomes the end of the test's name, so googletest needs it to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Roads, RoadTest, ::testing::ValuesIn(renvik::test::kWorkedCases),
                         [](const ::testing::TestParamInfo<WorkedCase>& info) {
                           return info.param.name;
                         });

// What the window shows while the design box is up: Run as written, the old E.
TEST_F(WindowTest, TheScreenShowsEachWriteWhileABoxIsUp) {
  // A tread thickness of 1 gives an E that can be told apart later: 7.71 + 1 = 8.71, where the
  // usual 1.125 gives 8.84.
  Type(F::txtTreadThick, QStringLiteral("1"));
  ASSERT_TRUE(AnswerBoxes([&] { Click(Calculate()); }).empty());
  ASSERT_EQ(Shown(F::txtE), "8.71");
  // A Total Run of 150 over 13 treads gives a Run of 11.54. With the Rise of 7.71 that makes
  // 19.25, above the 18 that the design rule allows, so a box comes up.
  Type(F::txtTotalRun, QStringLiteral("150"));
  Type(F::txtTreadThick, QStringLiteral("1.125"));
  // The second function runs while the box is still up, and what it returns is kept in
  // fieldsAtBox.
  const auto seen = AnswerBoxes([&] { Click(Calculate()); }, [&] { return AllFields(); });
  ASSERT_EQ(seen.size(), 1u);
  const auto& atBox = seen[0].fieldsAtBox;
  EXPECT_EQ(atBox[static_cast<std::size_t>(F::txtRun)], "11.54");
  // Run already holds its new value while E still holds the first calculation's, so the box comes
  // between the two writes. Moving the write of E ahead of the box would change what the user sees
  // behind it.
  EXPECT_EQ(atBox[static_cast<std::size_t>(F::txtE)], "8.71");
  // Once the box is answered, Run is emptied and Total Run is lowered to 130, which is 13 treads
  // of 10. E now has the new thickness in it: 7.714 + 1.125 = 8.84.
  EXPECT_EQ(Shown(F::txtRun), "");
  EXPECT_EQ(Shown(F::txtE), "8.84");
  EXPECT_EQ(Shown(F::txtTotalRun), "130");
}

TEST_F(WindowTest, SelectingATypeAfterAResult) {
  AnswerBoxes([&] { Click(Calculate()); });
  const auto results = ShownResults();
  ASSERT_EQ(results[0], "7.71");

  // Changing the type writes that type's Max Rise and leaves the earlier results standing until
  // the next Calculate.
  Click(Control("optCommercial"));
  EXPECT_FALSE(m_window->IsResidential());
  EXPECT_EQ(Shown(F::txtMaxRise), "7");
  EXPECT_EQ(ShownResults(), results);

  // Clicking the type already selected keeps a Max Rise the user typed.
  Type(F::txtMaxRise, QStringLiteral("6.5"));
  Click(Control("optCommercial"));
  EXPECT_EQ(Shown(F::txtMaxRise), "6.5");

  Click(Control("optResidential"));
  EXPECT_TRUE(m_window->IsResidential());
  EXPECT_EQ(Shown(F::txtMaxRise), "8");
  EXPECT_EQ(ShownResults(), results);
  // Of the four inputs, Max Rise is the only one that switching the type back and forth has
  // touched.
  EXPECT_EQ(Shown(F::txtTotalRise), "108");
  EXPECT_EQ(Shown(F::txtTotalRun), "132");
  EXPECT_EQ(Shown(F::txtTreadThick), "1.125");
}

TEST_F(WindowTest, ArrowKeysSelectTheOtherType) {
  Control("optResidential")->setFocus(Qt::TabFocusReason);
  // In a group of radio buttons an arrow key moves to the neighbour and selects it at once, so Max
  // Rise must follow just as it does after a click.
  Key(Qt::Key_Up);
  EXPECT_TRUE(Control<QRadioButton>("optCommercial")->isChecked());
  EXPECT_FALSE(m_window->IsResidential());
  EXPECT_EQ(Shown(F::txtMaxRise), "7");
}

TEST_F(WindowTest, TheComputationsWritesReachTheTypeButtons) {
  // The type is set here as data, not by a click. The button follows, but Max Rise keeps its 8,
  // where a click on Commercial would have written 7.
  m_window->setIsResidential(false);
  EXPECT_TRUE(Control<QRadioButton>("optCommercial")->isChecked());
  // Setting the data does not run the procedure a second time.
  EXPECT_EQ(Shown(F::txtMaxRise), "8");
}

TEST_F(WindowTest, LongTextsRoundTrip) {
  // A QLineEdit holds 32767 characters unless told otherwise and cuts off the rest, so 100000
  // characters come back whole only if the window raises that limit.
  const std::string longText(100000, '9');
  m_window->setText(F::txtTotalRise, longText);
  EXPECT_EQ(m_window->text(F::txtTotalRise), longText);
  m_window->setText(F::txtTreadThick, "\xC2\xBD in");  // "½ in"
  EXPECT_EQ(Box(F::txtTreadThick)->text(), QStringLiteral("\u00BD in"));
  // The computation reads it in the forms its rules read.
  EXPECT_EQ(m_window->text(F::txtTreadThick), "1/2 in");
}

// ---------------------------------------------------------------------------
// The help and notice boxes.

TEST_F(WindowTest, GeneralHelpAndDesignInformationReachTheScreenExactly) {
  const std::string f1 = OnScreen(test::Lines(
      {"How to Use This Program", "", "NOTE: Rise = Height of Riser,  Run = Width of Tread.", "",
       "First, choose the appropriate \"Type of Stairs\".  UBC Section 1003.3.3.3 establishes the "
       "riser and tread criteria, identified as \"Commercial\" in this program, but provides an "
       "exception for occupant loads of less than 10, identified as \"Residential\" in this "
       "program.",
       "", "This program will not allow you to work with an \"out of spec\" riser height.", "",
       "Do not use this program with a \"Total Rise\" of less than 8\".", "",
       "A \"Code Violation\" message will appear if the tread does not meet code requirements.", "",
       "There are specific requirements, in addition to riser height and tread width, which "
       "address variations between min. and max. riser height and thread width (3/8\"), width "
       "(36\"), handrails (continuous at 34\" to 36\"), headroom (6'-8\"), guard rails, fire-code "
       "drywall, and fire blocking.",
       "", "See the ICBO's 1997 Uniform Building Code manual for more specific information.", "",
       "For Stair Design information, click OK and press F2."}));
  const std::string f2 = OnScreen(test::Lines(
      {"Stair Design Criteria", "", "NOTE: Rise = Height of Riser;    Run = Width of Tread.", "",
       "This program uses a very basic design criteria:", "   Rise + Run = 17\" to 18\".",
       "A \"Design Violation\" message will appear if the sum exceeds 18\".", "",
       "This normally requires that the Total Run be decreased.",
       "Try the suggested value, then tweak it to your needs.", "",
       "For Commercial applications, the max. rise is 7\" and the min. run is 11\".",
       "For Residential applications, the max. rise is 8\" and the min. run is 9\".", "",
       "Other design criteria for your consideration are:",
       "   2 Risers + 1 Tread = 24\" to 25\" and,", "   Riser * Tread = 75\"."}));
  AnswerBoxes([&] { Click(Calculate()); });
  // F2 straight after F1, as the help text invites.
  const auto seen = AnswerBoxes([&] {
    Key(Qt::Key_F1);
    Key(Qt::Key_F2);
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].title, "RENVIK: General Help");
  EXPECT_EQ(seen[0].labelText, f1);
  EXPECT_EQ(seen[1].title, "RENVIK: Stair Design Information");
  EXPECT_EQ(seen[1].labelText, f2);
  for (const SeenBox& box : seen) {
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_TRUE(box.okIsTheOnlyButton);
  }
  // The help text's paragraphs wrap; the design text's lines all fit whole.
  EXPECT_TRUE(seen[0].wordWrap);
  // Only the two paragraphs of the help text wrap; every other line stays whole.
  for (std::size_t box = 0; box < seen.size(); ++box) {
    for (std::size_t line = 0; line < seen[box].lineWidths.size(); ++line) {
      // Lines count from 0 and blank ones count too. Index 4 is the paragraph beginning "First,
      // choose" and index 12 the one beginning "There are specific requirements". A line added
      // above either of them shifts these numbers.
      const bool paragraph = box == 0 && (line == 4 || line == 12);
      if (paragraph) {
        // A line's width is its length unwrapped, so being wider than the label means that it
        // wraps, and fitting within the label means that it stays whole.
        EXPECT_GT(seen[box].lineWidths[line], seen[box].labelWidth) << box << " " << line;
      } else {
        EXPECT_LE(seen[box].lineWidths[line], seen[box].labelWidth) << box << " " << line;
      }
    }
  }
}

TEST_F(WindowTest, TheNoticeBox) {
  AnswerBoxes([&] { Click(Calculate()); });
  const auto seen = AnswerBoxes([&] { Key(Qt::Key_F12); });
  ASSERT_EQ(seen.size(), 1u);
  const SeenBox& box = seen[0];
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // title begins with the prefix. The next check asks that something follows it.
  EXPECT_EQ(box.title.rfind("RENVIK: ", 0), 0u);
  EXPECT_GT(box.title.size(), std::string("RENVIK: ").size());
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_TRUE(box.okIsTheOnlyButton);

  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits at each line break and keeps empty lines: "a\n\nb" gives "a", "" and "b". The piece
  // after the last break is added once the loop ends, so n breaks give n + 1 lines.
  for (std::size_t end; (end = box.labelText.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(box.labelText.substr(start, end - start));
  }
  lines.push_back(box.labelText.substr(start));
  // The contact line comes only with a contact address (RENVIK_CONTACT_ADDRESS).
  const bool hasContact = !renvik::support::ContactAddress().empty();
  ASSERT_EQ(lines.size(), hasContact ? 12u : 11u);
  EXPECT_EQ(lines[0].rfind("Renvik", 0), 0u);
  for (std::size_t empty : {1, 3, 5, 7, 10}) EXPECT_EQ(lines[empty], "") << empty;
  // The text on this line is pushed to the right with spaces, so the position of its first other
  // character, 41, is the size of the indent.
  EXPECT_EQ(lines[2].find_first_not_of(' '), 41u);
  EXPECT_EQ(lines[4], std::string(53, ' ') + std::string(renvik::support::ReleaseDate()));
  EXPECT_EQ(lines[6], "                                                        Version 1.0");
  EXPECT_EQ(lines[8], "This program is optimized for 1024 x 768 (or 800 x 600) and 256 colors.");
  EXPECT_NE(lines[9].find("640 x 480"), std::string::npos);
  if (hasContact) {
    EXPECT_NE(lines[11].find(renvik::support::ContactAddress()), std::string::npos);
  }
  for (int width : box.lineWidths) EXPECT_LE(width, box.labelWidth);
}

// The harness itself: a box nobody answers fails the test, and does not hang it.
frmRenvik* g_unanswered = nullptr;

// F1, and whatever the watchdog does with its box; where boxes run no loop of
// their own, the press returns with the box still up.
void PressF1UntilNoBoxIsUp() {
  // The handler is called directly, outside AnswerBoxes, so no test code is waiting to answer the
  // box and it is left to the watchdog.
  g_unanswered->cmdCalculate_KeyDown(renvik::kKeyF1);
  AwaitNoModalBox();
}

TEST_F(WindowTest, TheWatchdogFailsABoxNobodyExpected) {
  g_unanswered = m_window.get();
  // The macro expects exactly one non-fatal failure containing this text and takes it out of the
  // test's own result. No failure, or a second one, fails the test.
  EXPECT_NONFATAL_FAILURE(PressF1UntilNoBoxIsUp(), "unexpected modal box \"RENVIK: General Help\"");
  // Reporting the box is not enough: it must also be gone, or it would still be up when the next
  // test runs.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---------------------------------------------------------------------------
// The end of the program.

// Should the window refuse to close, the event loop ends anyway, with 99.
std::unique_ptr<QTimer> StopLoopAfterFiveSeconds() {
  // The caller owns the timer and must keep it until exec() returns. Dropping the pointer destroys
  // the timer, and with it the limit on the wait.
  auto guard = std::make_unique<QTimer>();
  guard->setSingleShot(true);
  // Any status but 0 would do. Both tests expect 0, so a window that stayed open shows up as a
  // wrong status instead of a hang.
  QObject::connect(guard.get(), &QTimer::timeout, [] { QApplication::exit(99); });
  guard->start(5000);
  return guard;
}

TEST_F(WindowTest, ClosingWhileResultsShowEndsTheProgramWithoutAQuestion) {
  AnswerBoxes([&] { Click(Calculate()); });
  ASSERT_EQ(Shown(F::txtRise), "7.71");
  int status = -1;
  const auto seen = AnswerBoxes([&] {
    // exec() does not return until the program ends, so the close is queued beforehand and runs as
    // soon as the loop starts.
    QTimer::singleShot(0, m_window.get(), [&] { m_window->close(); });
    const auto guard = StopLoopAfterFiveSeconds();
    // Qt ends the loop with 0 when the last window closes. The whole run lies inside AnswerBoxes,
    // so a question asked on closing would appear in seen.
    status = QApplication::exec();
  });
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(m_window->isVisible());
}

TEST_F(WindowTest, ExitEndsTheProgram) {
  int status = -1;
  // Queued for the same reason as the close in the test above, but going through the Exit button,
  // which must end the loop with the same status.
  QTimer::singleShot(0, m_window.get(), [&] { Click(Control("cmdExit")); });
  const auto guard = StopLoopAfterFiveSeconds();
  status = QApplication::exec();
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(m_window->isVisible());
}

}  // namespace
