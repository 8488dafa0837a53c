// What a keyboard user meets: every message box answers Escape and Enter,
// Tab walks the controls in the order the README gives, and each kind of
// control takes the focus the way it should, in each of its states.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "frm_renvik.h"
#include "modal_boxes.h"

namespace {

using renvik::frmRenvik;

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_window = std::make_unique<frmRenvik>();
    m_window->Form_Load();
    m_window->ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
  }

  template <typename T = QWidget>
  T* Control(const char* name) const {
    T* control = m_window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void Type(const char* box, const char* text) {
    auto* edit = Control<QLineEdit>(box);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(m_window->windowHandle(), key, modifiers);
  }
  QString Focused() const {
    QWidget* focus = m_window->focusWidget();
    return focus == nullptr ? QStringLiteral("(none)") : focus->objectName();
  }

  std::unique_ptr<frmRenvik> m_window;
};

// ---------------------------------------------------------------------------
// Every box closes on Escape and on Enter, through its OK button.

struct BoxRoad {
  const char* name;
  const char* totalRise;
  const char* totalRun;
  const char* maxRise;
  Qt::Key helpKey;  // pressed on Calculate; Qt::Key_unknown: Calculate itself
  std::vector<std::string> titles;
};

// One road to each box the program shows.
const BoxRoad kBoxRoads[] = {
    {"F1", "108", "132", "8", Qt::Key_F1, {"RENVIK: General Help"}},
    {"F2", "108", "132", "8", Qt::Key_F2, {"RENVIK: Stair Design Information"}},
    {"F12", "108", "132", "8", Qt::Key_F12, {"RENVIK: Freeware Notice"}},
    {"invalid entry", "abc", "132", "8", Qt::Key_unknown, {"ERROR: Invalid Entry!"}},
    {"max rise below 4", "108", "132", "3", Qt::Key_unknown, {"Code Violation!"}},
    {"run below the minimum", "108", "100", "8", Qt::Key_unknown, {"Code Violation!"}},
    {"design", "108", "150", "8", Qt::Key_unknown, {"Design Violation!"}},
};

struct ClosingKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

const ClosingKey kClosingKeys[] = {
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

TEST_F(KeysTest, EveryBoxClosesOnEscapeAndEnter) {
  for (const BoxRoad& road : kBoxRoads) {
    for (const ClosingKey& closing : kClosingKeys) {
      const std::string what = std::string(road.name) + ", " + closing.name;
      Type("txtTotalRise", road.totalRise);
      Type("txtTotalRun", road.totalRun);
      Type("txtMaxRise", road.maxRise);
      auto* calculate = Control<QPushButton>("cmdCalculate");
      const auto answers = AnswerBoxesWithKey(
          [&] {
            if (road.helpKey == Qt::Key_unknown) {
              QTest::mouseClick(calculate, Qt::LeftButton);
            } else {
              calculate->setFocus(Qt::TabFocusReason);
              Key(road.helpKey);
            }
          },
          closing.key, closing.modifiers);
      ASSERT_EQ(answers.size(), road.titles.size()) << what;
      for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].title, road.titles[i]) << what;
        EXPECT_TRUE(answers[i].okIsDefault) << what << ": OK is not the default button";
        EXPECT_TRUE(answers[i].okIsEscape) << what << ": OK is not the escape button";
        EXPECT_TRUE(answers[i].closedByTheKey) << what << ": the key did not close the box";
      }
      // A key that closed a box did nothing more: the window is still there.
      EXPECT_TRUE(m_window->isVisible()) << what;
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << what;
    }
  }
}

// ---------------------------------------------------------------------------
// Tab and focus.

// The order a keyboard user meets, as the README states it: the four inputs,
// the selected stair type, Calculate, Exit, then the six results, and round.
const std::vector<QString> kTabOrder = {
    "txtTotalRise", "txtTotalRun", "txtMaxRise", "txtTreadThick", "(selected type)",
    "cmdCalculate", "cmdExit",     "txtRise",    "txtRun",        "txtE",
    "txtF",         "txtNoRisers", "txtNoTreads"};

TEST_F(KeysTest, TabWalksTheOrderTheReadmeGivesForEitherType) {
  for (const char* type : {"optResidential", "optCommercial"}) {
    QTest::mouseClick(Control(type), Qt::LeftButton);
    std::vector<QString> expected = kTabOrder;
    for (QString& name : expected) {
      if (name == QStringLiteral("(selected type)")) name = QString::fromLatin1(type);
    }
    Control(expected.front().toLatin1().constData())->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 1; i <= expected.size(); ++i) {
      Key(Qt::Key_Tab);
      EXPECT_EQ(Focused(), expected[i % expected.size()]) << type << ", Tab " << i;
    }
    for (std::size_t i = expected.size(); i-- > 0;) {
      Key(Qt::Key_Backtab, Qt::ShiftModifier);
      EXPECT_EQ(Focused(), expected[i]) << type << ", Shift+Tab back to " << i;
    }
  }
}

struct FocusRule {
  const char* control;
  const char* state;  // the stair type selected while it is checked
  Qt::FocusPolicy policy;
};

// Text boxes and buttons take the focus from Tab and from a click; the result
// boxes too, so that their text can be selected and copied. Only the selected
// stair type is a Tab stop, the other takes the focus when clicked (and the
// arrow keys move between the two); once the focus is in the pair, Qt moves
// the Tab stop to whichever of the two has it. The picture and the reference list never
// take it, nor do the frames and captions.
const FocusRule kFocusRules[] = {
    {"txtTotalRise", "either", Qt::StrongFocus},
    {"txtTotalRun", "either", Qt::StrongFocus},
    {"txtMaxRise", "either", Qt::StrongFocus},
    {"txtTreadThick", "either", Qt::StrongFocus},
    {"txtRise", "either", Qt::StrongFocus},
    {"txtRun", "either", Qt::StrongFocus},
    {"txtE", "either", Qt::StrongFocus},
    {"txtF", "either", Qt::StrongFocus},
    {"txtNoRisers", "either", Qt::StrongFocus},
    {"txtNoTreads", "either", Qt::StrongFocus},
    {"cmdCalculate", "either", Qt::StrongFocus},
    {"cmdExit", "either", Qt::StrongFocus},
    {"optResidential", "optResidential", Qt::StrongFocus},
    {"optResidential", "optCommercial", Qt::ClickFocus},
    {"optCommercial", "optResidential", Qt::ClickFocus},
    {"optCommercial", "optCommercial", Qt::StrongFocus},
    {"Picture1", "either", Qt::NoFocus},
    {"List2", "either", Qt::NoFocus},
    {"Frame1", "either", Qt::NoFocus},
    {"Frame2", "either", Qt::NoFocus},
    {"Frame3", "either", Qt::NoFocus},
    {"Label1", "either", Qt::NoFocus},
    {"lblMaxRise", "either", Qt::NoFocus},
};

TEST_F(KeysTest, EachControlTakesTheFocusAsItsKindDoes) {
  for (const char* type : {"optResidential", "optCommercial"}) {
    QTest::mouseClick(Control(type), Qt::LeftButton);
    std::vector<const FocusRule*> rules;
    for (const FocusRule& rule : kFocusRules) {
      if (std::string(rule.state) == "either" || std::string(rule.state) == type)
        rules.push_back(&rule);
    }
    for (const FocusRule* rule : rules) {
      EXPECT_EQ(Control(rule->control)->focusPolicy(), rule->policy)
          << rule->control << " with " << type;
    }
    // And as a user finds it: pressing the mouse on a control focuses it if
    // it takes click focus, and leaves the focus where it was otherwise. The
    // button is let go outside, so that nothing is pressed: no calculation,
    // no exit, no change of type.
    for (const FocusRule* rule : rules) {
      QWidget* control = Control(rule->control);
      Control("txtTotalRise")->setFocus(Qt::TabFocusReason);
      QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
      const bool clickFocus = (rule->policy & Qt::ClickFocus) == Qt::ClickFocus;
      EXPECT_EQ(Focused(),
                clickFocus ? QString::fromLatin1(rule->control) : QStringLiteral("txtTotalRise"))
          << "a press on " << rule->control << " with " << type;
      QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
      ASSERT_TRUE(m_window->isVisible());
      ASSERT_TRUE(Control<QRadioButton>(type)->isChecked());
    }
  }
}

}  // namespace
