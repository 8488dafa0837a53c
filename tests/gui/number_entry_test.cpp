// What comes into a number box, by every route text takes: hidden characters
// never get in, and characters that look like digits, blanks, minus signs,
// slashes or fractions are read as the plain ones, while the box keeps what
// was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <iterator>
#include <string>
#include <vector>

#include "modal_boxes.h"
#include "open_window.h"

namespace {

using renvik::FieldId;
using F = FieldId;

enum class Route { KeyByKey, OneKey, Pasted, Dropped, InputMethod };

const char* Name(Route route) {
  switch (route) {
    case Route::KeyByKey:
      return "typed key by key";
    case Route::OneKey:
      return "one key with several characters";
    case Route::Pasted:
      return "pasted";
    case Route::Dropped:
      return "dropped";
    case Route::InputMethod:
      return "committed by the input method";
  }
  return "?";
}

const Route kRoutes[] = {Route::KeyByKey, Route::OneKey, Route::Pasted, Route::Dropped,
                         Route::InputMethod};

constexpr std::size_t kFieldCount = std::size(renvik::kAllFields);

class NumberEntryTest : public OpenWindowTest {
 protected:
  // Empties the box, then puts `text` into it by `route`.
  void Enter(F id, Route route, const QString& text) {
    QLineEdit* box = Box(id);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    switch (route) {
      case Route::KeyByKey:
        for (qsizetype at = 0; at < text.size(); ++at) {
          // A character beyond U+FFFF comes in one key, both its halves.
          const qsizetype units = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
          QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(at, units),
                              Qt::NoModifier);
          at += units - 1;
        }
        break;
      case Route::OneKey:
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
        break;
      case Route::Pasted:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
      case Route::Dropped: {
        QMimeData data;
        data.setText(text);
        const QPoint middle = box->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        ASSERT_TRUE(drop.isAccepted());
        break;
      }
      case Route::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
      }
    }
  }
  // The start inputs again.
  void Reset() {
    m_window->setText(F::txtTotalRise, "108");
    m_window->setText(F::txtTotalRun, "132");
    m_window->setText(F::txtTreadThick, "1.125");
    m_window->Form_Load();
  }
  // Presses Calculate: the title of each box it showed, then the ten fields
  // as the computation reads them.
  std::vector<std::string> Calculate() {
    std::vector<std::string> seen;
    for (const SeenBox& box : AnswerBoxes(
             [&] { QTest::mouseClick(Control<QPushButton>("cmdCalculate"), Qt::LeftButton); }))
      seen.push_back(box.title);
    for (F id : renvik::kAllFields) seen.push_back(m_window->text(id));
    return seen;
  }
};

// Characters of Unicode's categories Cc and Cf: controls and format characters.
const struct {
  const char* name;
  QString character;
} kHidden[] = {
    {"NUL", QString(QChar(0))},
    {"DEL", QStringLiteral("\x7f")},
    {"a C1 control", QString(QChar(0x9b))},
    {"a zero-width space", QStringLiteral("\u200B")},
    {"a soft hyphen", QStringLiteral("\u00AD")},
    {"a byte-order mark", QStringLiteral("\uFEFF")},
    {"a left-to-right mark", QStringLiteral("\u200E")},
    {"a right-to-left override", QStringLiteral("\u202E")},
    {"a tag character", QString::fromUcs4(U"\U000E0031")},
};

TEST_F(NumberEntryTest, HiddenCharactersNeverGetIntoABox) {
  for (Route route : kRoutes) {
    for (const auto& hidden : kHidden) {
      SCOPED_TRACE(std::string(hidden.name) + ", " + Name(route));
      Enter(F::txtTreadThick, route,
            QStringLiteral("1") + hidden.character + QStringLiteral(".125") + hidden.character);
      EXPECT_EQ(Box(F::txtTreadThick)->text(), QStringLiteral("1.125"));
      const std::vector<std::string> seen = Calculate();
      ASSERT_EQ(seen.size(), kFieldCount);  // no box
      EXPECT_EQ(seen[static_cast<std::size_t>(F::txtE)], "8.84");
      EXPECT_EQ(seen[static_cast<std::size_t>(F::txtF)], "6.59");
    }
  }
}

// Line breaks and tabs keep their rule on every route: off the ends, a blank inside.
TEST_F(NumberEntryTest, LineBreaksInsideAHiddenRunStillBecomeBlanks) {
  Enter(F::txtTotalRise, Route::Pasted, QStringLiteral("\u200B\n10\u00AD\t8\r\n\u200B"));
  EXPECT_EQ(Box(F::txtTotalRise)->text(), QStringLiteral("10 8"));
  Enter(F::txtTotalRise, Route::InputMethod, QStringLiteral("108\n"));
  EXPECT_EQ(Box(F::txtTotalRise)->text(), QStringLiteral("108"));
}

TEST_F(NumberEntryTest, TheCursorStaysWhereTheTextWent) {
  QLineEdit* box = Box(F::txtTotalRun);
  Enter(F::txtTotalRun, Route::Pasted, QStringLiteral("12"));
  box->setCursorPosition(1);
  QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("3\u200B"),
                      Qt::NoModifier);
  EXPECT_EQ(box->text(), QStringLiteral("132"));
  EXPECT_EQ(box->cursorPosition(), 2);
}

// Each text against the plain text it looks like.
const struct {
  F box;
  QString typed;
  QString plain;
} kLookAlikes[] = {
    {F::txtTotalRise, QStringLiteral("\u0661\u0660\u0668"), QStringLiteral("108")},  // Arabic-Indic
    {F::txtTotalRise, QStringLiteral("\u06F1\u06F0\u06F8"), QStringLiteral("108")},  // Persian
    {F::txtTotalRun, QStringLiteral("\uFF11\uFF13\uFF12"), QStringLiteral("132")},   // full-width
    {F::txtTotalRise, QString::fromUcs4(U"\U0001D7CF\U0001D7CE\U0001D7D6"),
     QStringLiteral("108")},  // mathematical bold, beyond U+FFFF
    {F::txtTotalRun, QStringLiteral("\uFF11\uFF15\uFF10.\uFF17\uFF15"), QStringLiteral("150.75")},
    {F::txtTreadThick, QStringLiteral("1\u215B"), QStringLiteral("1 1/8")},
    {F::txtTreadThick, QStringLiteral("\uFF11\u215B"), QStringLiteral("1 1/8")},
    {F::txtTreadThick, QStringLiteral("1 \u215B"), QStringLiteral("1 1/8")},
    {F::txtTreadThick, QStringLiteral("\u00BE"), QStringLiteral("3/4")},
    {F::txtTotalRise, QStringLiteral("108\u00BD"), QStringLiteral("108 1/2")},
    {F::txtTreadThick, QStringLiteral("1\u00A01/8"), QStringLiteral("1 1/8")},  // NBSP
    {F::txtTotalRise, QStringLiteral("108\u202F1/2"), QStringLiteral("108 1/2")},
    {F::txtTotalRise, QStringLiteral("\u00A0108\u2003"), QStringLiteral(" 108 ")},
    {F::txtTreadThick, QStringLiteral("1 1\u20448"), QStringLiteral("1 1/8")},
    {F::txtTotalRise, QStringLiteral("108 1\u22152"), QStringLiteral("108 1/2")},
    {F::txtMaxRise, QStringLiteral("\u22128"), QStringLiteral("-8")},  // the Max Rise box
    {F::txtTreadThick, QStringLiteral("\u22121"), QStringLiteral("-1")},
    {F::txtTreadThick, QStringLiteral("1\u20101/8"), QStringLiteral("1-1/8")},
    {F::txtTreadThick, QStringLiteral("1\u20131/8"), QStringLiteral("1-1/8")},
    {F::txtTotalRun, QStringLiteral("\u2212132"), QStringLiteral("-132")},
};

TEST_F(NumberEntryTest, LookAlikesCalculateAsThePlainText) {
  for (Route route : {Route::KeyByKey, Route::Pasted, Route::InputMethod}) {
    for (const auto& c : kLookAlikes) {
      SCOPED_TRACE(renvik::FieldName(c.box));
      SCOPED_TRACE(c.typed.toStdString() + ", " + Name(route));
      Reset();
      Enter(c.box, route, c.plain);
      const std::vector<std::string> plain = Calculate();
      Reset();
      Enter(c.box, route, c.typed);
      EXPECT_EQ(Box(c.box)->text(), c.typed);  // the box keeps what was typed
      EXPECT_EQ(Calculate(), plain);
    }
  }
}

TEST_F(NumberEntryTest, TheMixedNumberOfTheIssueReadsAsItsDecimal) {
  Enter(F::txtTreadThick, Route::InputMethod, QStringLiteral("1\u215B"));
  const std::vector<std::string> seen = Calculate();
  ASSERT_EQ(seen.size(), kFieldCount);
  EXPECT_EQ(seen[static_cast<std::size_t>(F::txtE)], "8.84");
  EXPECT_EQ(seen[static_cast<std::size_t>(F::txtF)], "6.59");
  EXPECT_EQ(m_window->text(F::txtTreadThick), "1 1/8");
  EXPECT_EQ(Box(F::txtTreadThick)->text(), QStringLiteral("1\u215B"));
}

// Only the characters named are read otherwise: a fraction numerator one
// (U+215F) is no vulgar fraction, and a letter stays a letter.
TEST_F(NumberEntryTest, OtherCharactersAreReadAsTheyAre) {
  m_window->setText(F::txtTreadThick, "1\u215F8 in\u00E9");
  EXPECT_EQ(m_window->text(F::txtTreadThick), "1\u215F8 in\u00E9");
}

}  // namespace
