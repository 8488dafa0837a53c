// The window on desktops set up the way users set them up: large desktop
// fonts, dark and high-contrast colour schemes, text pasted from elsewhere, a
// comma-decimal keypad and a right-to-left language.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frm_renvik.h"
#include "modal_boxes.h"
#include "open_window.h"
#include "window_support.h"

namespace {

using renvik::FieldId;
using renvik::frmRenvik;
using F = FieldId;

// Shared shortcuts over OpenWindowTest for the suites below: read a box's text, select it for
// overwriting, and press Calculate while collecting the message boxes that come up.
class DesktopTest : public OpenWindowTest {
 protected:
  QString Shown(F id) const { return Box(id)->text(); }
  // Focus comes first because keys sent later must land in this box. With the text selected, the
  // next key or paste replaces it instead of adding to it.
  void SelectAll(F id) {
    QLineEdit* box = Box(id);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
  }
  // Clicks the real button with the mouse rather than calling the handler. An empty result means
  // that the calculation raised no message box.
  std::vector<SeenBox> Calculate() {
    return AnswerBoxes([&] { QTest::mouseClick(Control("cmdCalculate"), Qt::LeftButton); });
  }
};

const F kInputs[] = {F::txtTotalRise, F::txtTotalRun, F::txtMaxRise, F::txtTreadThick};

// ---------------------------------------------------------------------------
// Message boxes fit their text at desktop fonts from 8 to 16 points. The box
// label takes the platform theme's message-box font, which is set apart from
// the application font, so both are set, as a desktop's theme sets them.

class DesktopFont {
 public:
  // Both current fonts are saved in the initialiser list, before the body overwrites them, so the
  // destructor can put them back.
  explicit DesktopFont(int points)
      : m_application(QApplication::font()), m_label(QApplication::font("QMessageBoxLabel")) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    // The general font has to be set first: setting it without a class name makes Qt drop its
    // per-class fonts, which would undo the label font. The destructor keeps the same order.
    QApplication::setFont(font);
    QApplication::setFont(font, "QMessageBoxLabel");
  }
  ~DesktopFont() {
    QApplication::setFont(m_application);
    QApplication::setFont(m_label, "QMessageBoxLabel");
  }
  // A copy would restore the fonts a second time, when its own life ends.
  DesktopFont(const DesktopFont&) = delete;
  DesktopFont& operator=(const DesktopFont&) = delete;

 private:
  QFont m_application;
  QFont m_label;
};

// The label showing a box's text, found by what it shows.
QLabel* TextLabel(const QMessageBox& box) {
  for (QLabel* label : box.findChildren<QLabel*>()) {
    // A message box holds other labels too, such as its icon's, and a hidden label shows the user
    // nothing. So both visibility and an exact text match are required.
    if (label->isVisible() && label->text() == box.text()) return label;
  }
  return nullptr;
}

// Climbs the parents and returns the nearest scroll area, or null when the widget lies in none.
// The widget itself is not considered.
QAbstractScrollArea* ScrollAreaAround(QWidget* widget) {
  for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) return area;
  }
  return nullptr;
}

// Gives the widget's rectangle in the ancestor's coordinates, so that it can be compared with the
// ancestor's rect(). The second argument must really be a parent at some level, as mapTo requires.
QRect RectIn(const QWidget* widget, const QWidget* ancestor) {
  return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// Everything wrong with the box on screen, one line each; none when it fits.
std::vector<std::string> FitProblems(QMessageBox* box) {
  std::vector<std::string> problems;
  const auto problem = [&](const QString& text) { problems.push_back(text.toStdString()); };
  // Null arrives here when the active modal widget is missing or is not a QMessageBox. It is
  // reported as a problem, since the checks below all dereference the box.
  if (box == nullptr) return {"no message box"};
  const QRect available = box->screen()->availableGeometry();
  // frameGeometry counts the title bar and borders, so a box whose frame alone leaves the screen
  // is reported as well.
  if (!available.contains(box->frameGeometry()))
    problem(QStringLiteral("box %1x%2+%3+%4 past the available area %5x%6")
                .arg(box->frameGeometry().width())
                .arg(box->frameGeometry().height())
                .arg(box->frameGeometry().x())
                .arg(box->frameGeometry().y())
                .arg(available.width())
                .arg(available.height()));
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  if (ok == nullptr || !ok->isVisible() || !box->rect().contains(RectIn(ok, box)))
    problem(QStringLiteral("the OK button is not wholly in view"));

  QLabel* label = TextLabel(*box);
  if (label == nullptr) {
    problem(QStringLiteral("no visible label shows the text"));
    // The remaining checks measure the label, so they end here with the problems found so far.
    return problems;
  }
  const QFontMetrics metrics(label->font());
  const int width = label->contentsRect().width();
  const QStringList lines = box->text().split(QLatin1Char('\n'));
  int widest = 0;
  // Measures the lines as they would be without wrapping. The longest one decides whether the
  // label is wide enough.
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  if (!label->wordWrap() && widest > width)
    problem(QStringLiteral("a line %1 px wide in a label %2 px wide that does not wrap")
                .arg(widest)
                .arg(width));
  if (label->wordWrap()) {
    // heightForWidth tells how tall the wrapped text becomes at the label's present width. More
    // than the label's height means that its last lines are cut off.
    if (label->heightForWidth(label->width()) > label->height())
      problem(QStringLiteral("the wrapped text needs %1 px, the label has %2")
                  .arg(label->heightForWidth(label->width()))
                  .arg(label->height()));
    // A line wraps only where the box could not be wider: it is as wide as a
    // comfortable line, or as the screen.
    const int comfortable = 100 * metrics.averageCharWidth();
    // Say an average character is 7 px, so a comfortable line is 700 px. A 600 px line in a 400 px
    // label, in a box 500 px wide on an 800 px screen, is reported: 400 < 699 and 500 < 792. Were
    // the box 795 px wide, the wrap would be accepted, since the box already fills the screen but
    // for a few pixels.
    if (widest > width && width < comfortable - 1 &&
        box->frameGeometry().width() < available.width() - 8)
      problem(QStringLiteral("lines wrap at %1 px in a box %2 px wide on a %3 px screen")
                  .arg(width)
                  .arg(box->frameGeometry().width())
                  .arg(available.width()));
  }

  // What of the label is in view: the whole of it, or what its scroll area
  // shows, with the rest in reach of the scroll bar.
  QRect inView = RectIn(label, box);
  // Inside a scroll area the label may rightly be larger than the box, so the viewport takes its
  // place in the edge check at the end.
  if (QAbstractScrollArea* area = ScrollAreaAround(label)) {
    inView = RectIn(area->viewport(), box);
    // With a label 900 px tall in a viewport of 600 px, 300 px are hidden. The bar must be visible
    // and scroll at least 300 px, for with a maximum of 250 the last 50 px could never be reached.
    // Zero or less means that the text fits.
    const int hidden = label->height() - area->viewport()->height();
    if (hidden > 0 &&
        (!area->verticalScrollBar()->isVisible() || area->verticalScrollBar()->maximum() < hidden))
      problem(QStringLiteral("%1 px of text out of view and out of reach").arg(hidden));
    if (label->width() > area->viewport()->width() && !area->horizontalScrollBar()->isVisible())
      problem(QStringLiteral("the text is wider than its area"));
  }
  if (!box->rect().contains(inView)) problem(QStringLiteral("the text runs past the box's edge"));
  return problems;
}

// One way to bring up a message box: the three entries to set, then a key or Calculate, and the
// title expected on the box.
struct BoxRoad {
  const char* name;
  const char* totalRise;
  const char* totalRun;
  const char* maxRise;
  std::int16_t key;  // 0: the box comes from Calculate
  const char* title;
};

// The first three rows open a help box by key over acceptable entries. The other four go through
// Calculate, and each departs from 108, 132 and 8 in a single entry, so that entry alone accounts
// for the box.
const BoxRoad kBoxRoads[] = {
    {"general help", "108", "132", "8", renvik::kKeyF1, "RENVIK: General Help"},
    {"design information", "108", "132", "8", renvik::kKeyF2, "RENVIK: Stair Design Information"},
    {"notice", "108", "132", "8", renvik::kKeyF12, "RENVIK: Freeware Notice"},
    {"invalid entry", "abc", "132", "8", 0, "ERROR: Invalid Entry!"},
    {"run below the minimum", "108", "100", "8", 0, "Code Violation!"},
    {"max rise below 4", "108", "132", "3", 0, "Code Violation!"},
    {"rise plus run above 18", "108", "150", "8", 0, "Design Violation!"},
};

// The parameter is the desktop font's size in points.
class MessageBoxFitTest : public DesktopTest, public ::testing::WithParamInterface<int> {};

TEST_P(MessageBoxFitTest, EveryBoxShowsAllItsTextOnTheScreen) {
  const DesktopFont font(GetParam());
  for (const BoxRoad& road : kBoxRoads) {
    // The rows share one window, so each sets all three entries. Otherwise the "abc" or the short
    // run of one row would still be there in the next.
    m_window->setText(F::txtTotalRise, road.totalRise);
    m_window->setText(F::txtTotalRun, road.totalRun);
    m_window->setText(F::txtMaxRise, road.maxRise);
    // Runs while the box is still up, when it is the active modal widget. What it returns comes
    // back in fieldsAtBox, so an empty list there means that the box fits.
    const auto problems = [] {
      return FitProblems(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
    };
    const auto seen = AnswerBoxes(
        [&] {
          if (road.key != 0) {
            m_window->cmdCalculate_KeyDown(road.key);
          } else {
            m_window->cmdCalculate_Click();
          }
        },
        problems);
    // Exactly one box is demanded before seen[0] is read. An empty result would otherwise be
    // indexed out of range.
    ASSERT_EQ(seen.size(), 1u) << road.name;
    EXPECT_EQ(seen[0].title, road.title) << road.name;
    EXPECT_EQ(seen[0].fieldsAtBox, std::vector<std::string>{})
        << road.name << " at " << GetParam() << " pt";
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, MessageBoxFitTest, ::testing::Values(8, 11, 14, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Gives test names such as "8pt", which keep to the letters and digits
                           // that GoogleTest allows.
                           return std::to_string(info.param) + "pt";
                         });

// A text taller than any screen scrolls inside the box, above the OK button.
TEST_F(DesktopTest, ATextTallerThanTheScreenScrolls) {
  const DesktopFont font(16);
  std::string text;
  // With the closing line this makes 121 lines. At 16 points and 96 dpi a line takes at least some
  // 21 px, so the text needs over 2500 px.
  for (int line = 1; line <= 120; ++line) text += "Line " + std::to_string(line) + "\r";
  text += "The last line.";
  const auto seen = AnswerBoxes(
      [&] {
        m_window->ShowMessageBox({"Long", text, renvik::MessageStyle::Information});
      },
      [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        std::vector<std::string> problems = FitProblems(box);
        // FitProblems copes with a null box, but TextLabel takes a reference, so null is ruled out
        // before the dereference.
        QLabel* label = box == nullptr ? nullptr : TextLabel(*box);
        // FitProblems accepts a label without a scroll area as long as it fits, so the missing
        // area is checked for here.
        if (label != nullptr && ScrollAreaAround(label) == nullptr)
          problems.push_back("the text does not scroll");
        return problems;
      });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fieldsAtBox, std::vector<std::string>{});
}

// A desktop that changes its style while a box is up: Qt rebuilds the box's
// layout, and the box still fits.
TEST_F(DesktopTest, ABoxStillFitsAfterAStyleChange) {
  const DesktopFont font(14);
  // QWidget::setStyle does not take ownership. The style is declared outside the callbacks so that
  // it outlives the box that uses it.
  std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
  const auto seen = AnswerBoxes([&] { m_window->cmdCalculate_KeyDown(renvik::kKeyF1); },
                                [&] {
                                  QWidget* box = QApplication::activeModalWidget();
                                  box->setStyle(style.get());
                                  // Qt rebuilds the layout from posted events.
                                  QCoreApplication::sendPostedEvents();
                                  return FitProblems(qobject_cast<QMessageBox*>(box));
                                });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fieldsAtBox, std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// Pasted and dropped text is read as it is shown.

struct Paste {
  // The name labels a failure; the other two are the text put in and the text the box must then
  // show.
  const char* name;
  QString pasted;
  QString shown;
};

// Breaks and tabs at the ends go, while those inside become one blank per character. "10\r\n8\n"
// loses its last break, and its inner CR and LF turn into two blanks: "10  8". Ordinary blanks at
// the ends are kept, as the last row shows.
const Paste kPastes[] = {
    {"line break", QStringLiteral("108\n"), QStringLiteral("108")},
    {"CRLF", QStringLiteral("108\r\n"), QStringLiteral("108")},
    {"tab", QStringLiteral("108\t"), QStringLiteral("108")},
    {"tab before", QStringLiteral("\t108"), QStringLiteral("108")},
    {"line separators", QStringLiteral("\u2029108\u2028"), QStringLiteral("108")},
    {"inner tab", QStringLiteral("10\t8"), QStringLiteral("10 8")},
    {"inner CRLF", QStringLiteral("10\r\n8\n"), QStringLiteral("10  8")},
    {"blanks stay", QStringLiteral(" 108 "), QStringLiteral(" 108 ")},
};

TEST_F(DesktopTest, PastedTextLosesItsLineBreaksAndTabs) {
  for (const Paste& paste : kPastes) {
    QGuiApplication::clipboard()->setText(paste.pasted);
    // Selecting first makes the paste replace the previous row's text. Without it the pastes would
    // pile up in the box.
    SelectAll(F::txtTotalRise);
    QTest::keyClick(Box(F::txtTotalRise), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(F::txtTotalRise), paste.shown) << paste.name;
  }
}

TEST_F(DesktopTest, WhatIsPastedIsWhatCalculateReads) {
  QGuiApplication::clipboard()->setText(QStringLiteral("108\r\n"));
  SelectAll(F::txtTotalRise);
  QTest::keyClick(Box(F::txtTotalRise), Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(Calculate().empty());
  // 108 divided by 14 risers is 7.714, shown as 7.71. The result proves that the pasted line end
  // did not reach the calculation.
  EXPECT_EQ(Shown(F::txtRise), QStringLiteral("7.71"));

  // An inner tab shows as a blank, and a blank inside a number is refused.
  QGuiApplication::clipboard()->setText(QStringLiteral("10\t8"));
  SelectAll(F::txtTotalRise);
  QTest::keyClick(Box(F::txtTotalRise), Qt::Key_V, Qt::ControlModifier);
  const auto seen = Calculate();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "ERROR: Invalid Entry!");
}

TEST_F(DesktopTest, EveryNumberBoxTakesPastesAlike) {
  for (F id : kInputs) {
    QGuiApplication::clipboard()->setText(QStringLiteral("\t2.5\r\n"));
    SelectAll(id);
    // Shift+Insert must go the same way as Ctrl+V, so this loop covers the second shortcut along
    // with all four input boxes.
    QTest::keyClick(Box(id), Qt::Key_Insert, Qt::ShiftModifier);  // the other paste key
    EXPECT_EQ(Shown(id), QStringLiteral("2.5")) << renvik::FieldName(id);
  }
}

// A paste goes in where the cursor is; only the pasted text is trimmed.
TEST_F(DesktopTest, APasteInsideTheTextIsTrimmedAlone) {
  m_window->setText(F::txtTotalRun, "1");
  Box(F::txtTotalRun)->setFocus();
  // Moving the cursor also clears any selection, so the paste inserts before the "1" instead of
  // replacing it.
  Box(F::txtTotalRun)->setCursorPosition(0);
  QGuiApplication::clipboard()->setText(QStringLiteral("13\n"));
  QTest::keyClick(Box(F::txtTotalRun), Qt::Key_V, Qt::ControlModifier);
  // "13" goes in ahead of "1". A break kept as a blank would give "13 1", and replacing the whole
  // text would give "13".
  EXPECT_EQ(Shown(F::txtTotalRun), QStringLiteral("131"));
}

TEST_F(DesktopTest, TheContextMenusPasteTrimsToo) {
  QLineEdit* box = Box(F::txtMaxRise);
  SelectAll(F::txtMaxRise);
  QGuiApplication::clipboard()->setText(QStringLiteral("6.5\t\r\n"));
  QContextMenuEvent event(QContextMenuEvent::Mouse, box->rect().center(),
                          box->mapToGlobal(box->rect().center()));
  QApplication::sendEvent(box, &event);
  // QLineEdit pops its menu up without waiting for a choice, so sendEvent has returned and the
  // open menu can be found as the active popup.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions()) {
    // Only the start is compared, because the action's text may go on with its shortcut after the
    // mnemonic and the word.
    if (action->text().startsWith(QLatin1String("&Paste"))) paste = action;
  }
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  // Triggering the action directly leaves the menu open. It is closed so that it does not remain
  // the active popup.
  menu->close();
  EXPECT_EQ(Shown(F::txtMaxRise), QStringLiteral("6.5"));
}

TEST_F(DesktopTest, DroppedTextLosesItsLineBreaksAndTabs) {
  for (const Paste& paste : kPastes) {
    QLineEdit* box = Box(F::txtTotalRun);
    // A drop inserts into the text that is there, so the previous row's result is cleared first.
    box->clear();
    // The drag events hold just a pointer to this data, so it has to outlive both of them.
    QMimeData data;
    data.setText(paste.pasted);
    // As a drag arrives: it enters the box, which takes it, then drops.
    const QPoint middle = box->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    ASSERT_TRUE(enter.isAccepted()) << paste.name;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    EXPECT_TRUE(drop.isAccepted()) << paste.name;
    EXPECT_EQ(box->text(), paste.shown) << paste.name;
  }
}

// The counterpart of the paste tests: blanks typed at the ends and in the middle all stay, so the
// clean-up must not touch ordinary typing.
TEST_F(DesktopTest, TypedTextIsTakenAsTyped) {
  SelectAll(F::txtTotalRise);
  QTest::keyClicks(Box(F::txtTotalRise), QStringLiteral(" 10 8 "));
  EXPECT_EQ(Shown(F::txtTotalRise), QStringLiteral(" 10 8 "));
}

// ---------------------------------------------------------------------------
// The keypad's decimal key enters "." under any layout.

struct KeyPress {
  // Key code, text and modifiers are given separately, as a real key event carries them; entered
  // is what the box must add for them.
  const char* name;
  Qt::Key key;
  const char* text;
  Qt::KeyboardModifiers modifiers;
  const char* entered;
};

// The comma rows differ in the keypad modifier: with it a comma becomes a point, even when Shift
// is held, and without it the comma stays. The other keypad rows guard against changing keys that
// are not the decimal key.
const KeyPress kKeys[] = {
    {"keypad comma", Qt::Key_Comma, ",", Qt::KeypadModifier, "."},
    {"keypad comma with NumLock's shift", Qt::Key_Comma, ",",
     Qt::KeypadModifier | Qt::ShiftModifier, "."},
    {"keypad point", Qt::Key_Period, ".", Qt::KeypadModifier, "."},
    {"keypad 5", Qt::Key_5, "5", Qt::KeypadModifier, "5"},
    {"keypad plus", Qt::Key_Plus, "+", Qt::KeypadModifier, "+"},
    {"main comma", Qt::Key_Comma, ",", Qt::NoModifier, ","},
    {"main point", Qt::Key_Period, ".", Qt::NoModifier, "."},
};

TEST_F(DesktopTest, TheKeypadDecimalKeyEntersAPoint) {
  for (F id : kInputs) {
    for (const KeyPress& press : kKeys) {
      SelectAll(id);
      // The "1" replaces the selected text, so what follows it is exactly what the tested key
      // entered.
      QTest::keyClick(Box(id), Qt::Key_1);
      // sendKeyEvent takes the event's text as given, where keyClick would work it out from the
      // key code.
      QTest::sendKeyEvent(QTest::Click, Box(id), press.key, QString::fromLatin1(press.text),
                          press.modifiers);
      EXPECT_EQ(Shown(id), QStringLiteral("1") + QLatin1String(press.entered))
          << renvik::FieldName(id) << ", " << press.name;
    }
  }
}

// ---------------------------------------------------------------------------
// Colour schemes.

qreal Luminance(QRgb rgb) {
  // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. The
  // weights add up to 1, so black gives 0 and white gives 1.
  const auto linear = [](int channel) {
    const qreal c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// The WCAG contrast ratio, the same whichever colour comes first. It runs from 1 for equal colours
// to (1 + 0.05) / (0 + 0.05) = 21 for black and white. The 0.05 also keeps the divisor above zero.
qreal Contrast(QRgb a, QRgb b) {
  const qreal la = Luminance(a);
  const qreal lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A rendering's background (its commonest colour) and ink (the colour that
// stands out from it most).
struct Rendered {
  QRgb background = 0;
  QRgb ink = 0;
  qreal contrast() const { return Contrast(background, ink); }
};

Rendered Render(QWidget* widget, const QRect& area) {
  const QImage image = widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    // The mask drops the alpha byte, as Rgb() does, so that the colours found here compare equal
    // to a scheme's.
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFFu];
  }
  Rendered rendered;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      rendered.background = it.key();
    }
  }
  qreal best = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const qreal contrast = Contrast(rendered.background, it.key());
    // The background is among the colours compared and scores 1 against itself. A rendering in a
    // single colour therefore ends with ink equal to background and a contrast of 1, which fails
    // the 4.5 checks.
    if (contrast > best) {
      best = contrast;
      rendered.ink = it.key();
    }
  }
  return rendered;
}

QRgb Rgb(const QColor& colour) { return colour.rgb() & 0xFFFFFFu; }

struct Scheme {
  const char* name;
  QColor window, windowText, base, text, button, buttonText, highlight, highlightedText;
};

// clang-format off
const Scheme kSchemes[] = {
    {"light", QColor("#efefef"), QColor("#000000"), QColor("#ffffff"), QColor("#000000"),
     QColor("#efefef"), QColor("#000000"), QColor("#308cc6"), QColor("#ffffff")},
    {"dark", QColor("#31363b"), QColor("#eff0f1"), QColor("#232629"), QColor("#eff0f1"),
     QColor("#31363b"), QColor("#eff0f1"), QColor("#3daee9"), QColor("#232629")},
    {"high contrast", QColor("#000000"), QColor("#ffffff"), QColor("#000000"), QColor("#ffffff"),
     QColor("#000000"), QColor("#ffffff"), QColor("#ffff00"), QColor("#000000")},
};
// clang-format on

void PrintTo(const Scheme& scheme, std::ostream* out) { *out << scheme.name; }

QPalette PaletteOf(const Scheme& scheme) {
  // This constructor derives a full palette from two colours. The calls below then fix the listed
  // roles for all colour groups, so that no derived shade stands in for them.
  QPalette palette(scheme.button, scheme.window);
  palette.setColor(QPalette::WindowText, scheme.windowText);
  palette.setColor(QPalette::Base, scheme.base);
  palette.setColor(QPalette::AlternateBase, scheme.base);
  palette.setColor(QPalette::Text, scheme.text);
  palette.setColor(QPalette::Button, scheme.button);
  palette.setColor(QPalette::ButtonText, scheme.buttonText);
  palette.setColor(QPalette::Highlight, scheme.highlight);
  palette.setColor(QPalette::HighlightedText, scheme.highlightedText);
  palette.setColor(QPalette::ToolTipBase, scheme.base);
  palette.setColor(QPalette::ToolTipText, scheme.text);
  palette.setColor(QPalette::PlaceholderText, scheme.text);
  return palette;
}

// The scheme is the desktop's before the window opens, as a platform theme gives it.
class ColourSchemeTest : public DesktopTest, public ::testing::WithParamInterface<Scheme> {
 protected:
  void SetUp() override {
    m_saved = QApplication::palette();
    // Set before the window is built, so that whatever it takes from the palette while opening
    // comes from the scheme.
    QApplication::setPalette(PaletteOf(GetParam()));
    DesktopTest::SetUp();
    // Calculating once gives result boxes such as txtRise some text. An empty box would leave the
    // contrast checks no glyphs to measure.
    AnswerBoxes([&] { m_window->cmdCalculate_Click(); });
  }
  void TearDown() override {
    // Undoes SetUp in reverse. The palette belongs to the whole application, so leaving it in
    // place would colour the tests that follow.
    DesktopTest::TearDown();
    QApplication::setPalette(m_saved);
  }
  QPalette m_saved;
};

TEST_P(ColourSchemeTest, TheFractionTableIsBlackOnItsGrey) {
  auto* list = Control<QListWidget>("List2");
  const Rendered rendered = Render(list->viewport(), list->viewport()->rect());
  EXPECT_EQ(rendered.background, qRgb(192, 192, 192) & 0xFFFFFFu);
  // Black, to the smoothing of the glyphs' edges.
  EXPECT_LT(qGray(rendered.ink), 32);
  // Pure black on this grey comes to about (0.527 + 0.05) / 0.05, or 11.5. WCAG asks at least 4.5
  // of normal text.
  EXPECT_GE(rendered.contrast(), 4.5);
}

TEST_P(ColourSchemeTest, TheDiagramTakesTheSchemesPageAndText) {
  auto* diagram = Control<QFrame>("Picture1");
  // contentsRect leaves out the frame, whose colours are the style's and could be taken for ink.
  const Rendered rendered = Render(diagram, diagram->contentsRect());
  EXPECT_EQ(rendered.background, Rgb(GetParam().base));
  // An exact match is possible because ink is the colour farthest from the background. Blended
  // pixels at the edges of lines contrast less than the full text colour.
  EXPECT_EQ(rendered.ink, Rgb(GetParam().text));
  EXPECT_GE(rendered.contrast(), 4.5);
}

// Whatever follows the scheme is readable in it: captions, boxes, buttons.
TEST_P(ColourSchemeTest, EveryCaptionAndBoxReads) {
  std::vector<QWidget*> controls;
  for (QWidget* control : m_window->findChildren<QWidget*>()) {
    const bool shows = qobject_cast<QLabel*>(control) || qobject_cast<QLineEdit*>(control) ||
                       qobject_cast<QPushButton*>(control) || qobject_cast<QRadioButton*>(control);
    if (shows && control->isVisible()) controls.push_back(control);
  }
  // Without this, finding no controls would let the loop below pass without checking anything.
  ASSERT_FALSE(controls.empty());
  for (QWidget* control : controls) {
    const Rendered rendered = Render(control, control->rect());
    EXPECT_GE(rendered.contrast(), 4.5) << control->objectName().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, ColourSchemeTest, ::testing::ValuesIn(kSchemes),
                         [](const ::testing::TestParamInfo<Scheme>& info) {
                           std::string name = info.param.name;
                           // Turns "high contrast" into "high_contrast", since GoogleTest does not
                           // accept blanks in test names.
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// A scheme whose page and text are too close gets black on white.
TEST(DiagramFallbackTest, TooLittleContrastGivesBlackOnWhite) {
  QPalette palette = QApplication::palette();
  // #777777 and #999999 have luminances of about 0.185 and 0.319, a contrast of 0.369 / 0.235, or
  // some 1.6.
  palette.setColor(QPalette::Base, QColor("#777777"));
  palette.setColor(QPalette::Text, QColor("#999999"));
  frmRenvik window;
  auto* diagram = window.findChild<QFrame*>(QStringLiteral("Picture1"));
  ASSERT_NE(diagram, nullptr);
  // The palette is given to the diagram itself after the window is built, so the fallback has to
  // follow the palette the widget has when it paints.
  diagram->setPalette(palette);
  const Rendered rendered = Render(diagram, diagram->contentsRect());
  EXPECT_EQ(rendered.background, Rgb(Qt::white));
  EXPECT_EQ(rendered.ink, Rgb(Qt::black));
}

// ---------------------------------------------------------------------------
// The layout stays left to right under a right-to-left language.

// Started with -reverse (as one run of these tests is), the program still
// lays out left to right.
TEST(LeftToRightTest, TheProgramRunsLeftToRight) {
  // main hands its arguments to QApplication, which acts on -reverse, and then calls
  // PrepareApplication. This reads the direction that stands after both.
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

class RightToLeftTest : public DesktopTest {
 protected:
  void SetUp() override {
    // Set before the window opens, so that its widgets would take the direction over if nothing
    // held them to left to right.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    DesktopTest::SetUp();
  }
  void TearDown() override {
    DesktopTest::TearDown();
    // The direction is application-wide and LeftToRightTest reads it, so it is put back once the
    // window has been torn down.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  }
};

std::vector<std::string> RightToLeftWidgets(QWidget* top) {
  std::vector<std::string> found;
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  // findChildren leaves out the widget it is called on, so the top one is added by hand.
  widgets.prepend(top);
  for (QWidget* widget : widgets) {
    if (widget->layoutDirection() != Qt::LeftToRight) {
      found.push_back(std::string(widget->metaObject()->className()) + " " +
                      widget->objectName().toStdString());
    }
  }
  return found;
}

TEST_F(RightToLeftTest, TheWindowStaysLeftToRight) {
  EXPECT_EQ(RightToLeftWidgets(m_window.get()), std::vector<std::string>{});
  // The fraction lines start at the left, lined up as in any language.
  auto* list = Control<QListWidget>("List2");
  // visualItemRect is in the viewport's coordinates, so the picture is grabbed from the viewport
  // and not from the list.
  const QRect first = list->visualItemRect(list->item(0));
  const QImage image = list->viewport()->grab(first).toImage();
  // Starts at the full width. If no ink is found it stays there, and the check below fails instead
  // of passing on an empty line.
  int leftmostInk = image.width();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The threshold of 96 takes in dark glyph pixels and leaves out the table's 192 grey.
      if (qGray(image.pixel(x, y)) < 96) leftmostInk = std::min(leftmostInk, x);
    }
  }
  // In a picture 200 px wide the text must begin left of x = 50. Text aligned to the right would
  // normally begin farther in.
  EXPECT_LT(leftmostInk, image.width() / 4);
}

TEST_F(RightToLeftTest, EveryBoxStaysLeftToRight) {
  for (std::int16_t key : {renvik::kKeyF1, renvik::kKeyF2, renvik::kKeyF12}) {
    const auto seen =
        AnswerBoxes([&] { m_window->cmdCalculate_KeyDown(key); },
                    [] { return RightToLeftWidgets(QApplication::activeModalWidget()); });
    ASSERT_EQ(seen.size(), 1u) << key;
    EXPECT_EQ(seen[0].fieldsAtBox, std::vector<std::string>{}) << key;
  }
  // An entry that is not a number makes Calculate raise its error box, which covers a box that
  // does not come from a help key.
  m_window->setText(F::txtTotalRise, "abc");
  const auto seen =
      AnswerBoxes([&] { m_window->cmdCalculate_Click(); },
                  [] { return RightToLeftWidgets(QApplication::activeModalWidget()); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].fieldsAtBox, std::vector<std::string>{});
}

}  // namespace
