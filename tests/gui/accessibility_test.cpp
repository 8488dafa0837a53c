// The window as a screen reader sees it: through the interfaces Qt hands to
// AT-SPI, and the events it passes on while a screen reader is active.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Qt passes events on only while its platform says a screen reader listens;
// the platform's switch is declared in its private headers alone.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "frm_renvik.h"
#include "modal_boxes.h"
#include "open_window.h"
#include "window_support.h"

namespace {

using renvik::FieldId;
using renvik::frmRenvik;
using F = FieldId;

// An event as the screen reader got it.
struct Heard {
  QAccessible::Event type;
  QObject* object;
  QString text;        // an announcement's message, or a changed value
  bool boxUp = false;  // a modal box was on screen
};

std::vector<Heard> g_heard;

void Listen(QAccessibleEvent* event) {
  Heard heard{event->type(), event->object(), QString(),
              QApplication::activeModalWidget() != nullptr};
  if (event->type() == QAccessible::ValueChanged)
    heard.text = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  if (event->type() == QAccessible::Announcement)
    heard.text = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
  g_heard.push_back(heard);
}

QAccessibleInterface* Interface(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// The interfaces that `from` names under `relation`.
std::vector<QObject*> Related(QAccessibleInterface* from, QAccessible::Relation relation) {
  std::vector<QObject*> objects;
  for (const auto& [other, kind] : from->relations(relation)) {
    if (kind & relation) objects.push_back(other->object());
  }
  return objects;
}

std::string Text(QAccessibleInterface* iface, QAccessible::Text which) {
  return iface->text(which).toStdString();
}

class AccessibilityTest : public OpenWindowTest {
 protected:
  static void SetUpTestSuite() {
    QAccessible::installUpdateHandler(&Listen);
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    platform->setActive(true);
    ASSERT_TRUE(QAccessible::isActive());
  }

  void SetUp() override {
    OpenWindowTest::SetUp();
    g_heard.clear();
  }
  void Type(F id, const char* text) {
    QLineEdit* box = Box(id);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QString::fromLatin1(text));
  }
  // Presses Calculate, answering its boxes; the role of each box while it is up.
  std::vector<std::string> Calculate() {
    g_heard.clear();
    const auto seen = AnswerBoxes(
        [&] { QTest::mouseClick(Control("cmdCalculate"), Qt::LeftButton); },
        [] {
          QAccessibleInterface* box = Interface(QApplication::activeModalWidget());
          return std::vector<std::string>{box != nullptr && box->role() == QAccessible::AlertMessage
                                              ? "alert"
                                              : "not an alert"};
        });
    std::vector<std::string> roles;
    for (const SeenBox& box : seen) roles.push_back(box.fieldsAtBox.at(0));
    return roles;
  }

  // What the screen reader was told of the results since the last press:
  // the announcements, or before Qt 6.8 the changed values read one after the
  // other, each with its box's caption.
  std::vector<std::string> Told() const {
    std::vector<std::string> told;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    for (const Heard& heard : g_heard) {
      if (heard.type == QAccessible::Announcement) told.push_back(heard.text.toStdString());
    }
#else
    QStringList values;
    for (const Heard& heard : g_heard) {
      if (heard.type != QAccessible::ValueChanged) continue;
      const std::vector<QObject*> captions = Related(Interface(heard.object), QAccessible::Label);
      const auto* caption = captions.empty() ? nullptr : qobject_cast<QLabel*>(captions[0]);
      values.append((caption != nullptr ? caption->text() : QStringLiteral("?")) +
                    QLatin1Char(' ') + heard.text);
    }
    if (!values.isEmpty()) told.push_back(values.join(QStringLiteral(", ")).toStdString());
#endif
    return told;
  }
  // Whether everything told of the results came after the last box had closed.
  bool ToldAfterTheLastBox() const {
    bool alertSeen = false;
    bool toldSinceAlert = false;
    for (const Heard& heard : g_heard) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
      const bool telling = heard.type == QAccessible::Announcement;
#else
      const bool telling = heard.type == QAccessible::ValueChanged;
#endif
      if (heard.type == QAccessible::Alert) {
        alertSeen = true;
        toldSinceAlert = false;
      }
      if (telling) {
        if (heard.boxUp) return false;
        toldSinceAlert = true;
      }
    }
    return !alertSeen || toldSinceAlert || Told().empty();
  }
};

// ---------------------------------------------------------------------------
// What each control is.

TEST_F(AccessibilityTest, TheWindowIsAFrame) {
  QAccessibleInterface* window = Interface(m_window.get());
  ASSERT_NE(window, nullptr);
  // AT-SPI calls the Window role a frame; a plain widget's Client is a filler.
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(Text(window, QAccessible::Name), "Renvik");
  EXPECT_FALSE(window->state().sizeable);
  EXPECT_EQ(window->parent()->role(), QAccessible::Application);
}

struct Captioned {
  const char* label;
  F box;
  const char* caption;
  bool readOnly;
};

// clang-format off
const Captioned kCaptioned[] = {
    {"Label1", F::txtTotalRise, "Total Rise", false},
    {"Label2", F::txtTotalRun, "Total Run", false},
    {"lblMaxRise", F::txtMaxRise, "Max Rise", false},
    {"Label3", F::txtTreadThick, "Tread Thick. (D)", false},
    {"Label5", F::txtRise, "Rise (A)", true},
    {"Label6", F::txtRun, "Run (B)", true},
    {"Label9", F::txtE, "E (A + D)", true},
    {"Label10", F::txtF, "F (A - D)", true},
    {"Label11", F::txtNoRisers, "No. of Risers", true},
    {"Label12", F::txtNoTreads, "No. of Treads", true},
};
// clang-format on

TEST_F(AccessibilityTest, EachBoxIsLabelledByItsCaption) {
  for (const Captioned& c : kCaptioned) {
    SCOPED_TRACE(c.caption);
    auto* label = Control<QLabel>(c.label);
    QLineEdit* box = Box(c.box);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), box);
    EXPECT_EQ(Related(Interface(box), QAccessible::Label), std::vector<QObject*>{label});
    EXPECT_EQ(Related(Interface(label), QAccessible::Labelled), std::vector<QObject*>{box});
    // The caption stays as it was, and gives no access key.
    EXPECT_EQ(label->text().toStdString(), c.caption);
    EXPECT_EQ(Text(Interface(box), QAccessible::Accelerator), "");
    EXPECT_EQ(Text(Interface(label), QAccessible::Name), c.caption);
  }
}

// An access key would be Alt with the caption's first letter: none moves the focus.
TEST_F(AccessibilityTest, CaptionsTakeNoAccessKeys) {
  for (Qt::Key key : {Qt::Key_T, Qt::Key_M, Qt::Key_R, Qt::Key_E, Qt::Key_F, Qt::Key_N}) {
    Box(F::txtTotalRise)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window->windowHandle(), key, Qt::AltModifier);
    EXPECT_EQ(m_window->focusWidget(), Box(F::txtTotalRise))
        << QKeySequence(key).toString().toStdString();
  }
}

TEST_F(AccessibilityTest, ResultBoxesAreReadOnlyAndNotEditable) {
  Calculate();
  for (const Captioned& c : kCaptioned) {
    SCOPED_TRACE(c.caption);
    QAccessibleInterface* box = Interface(Box(c.box));
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_EQ(bool(box->state().readOnly), c.readOnly);
    EXPECT_EQ(bool(box->state().editable), !c.readOnly);
    EXPECT_EQ(box->editableTextInterface() == nullptr, c.readOnly);
    EXPECT_EQ(Text(box, QAccessible::Name), c.caption);
    // Every box still reads out its text.
    QAccessibleTextInterface* text = box->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), Box(c.box)->text());
    EXPECT_EQ(box->text(QAccessible::Value), Box(c.box)->text());
  }
  // A screen reader cannot write into a result either.
  QAccessibleInterface* rise = Interface(Box(F::txtRise));
  rise->setText(QAccessible::Value, QStringLiteral("1"));
  EXPECT_EQ(Box(F::txtRise)->text(), QStringLiteral("7.71"));
}

TEST_F(AccessibilityTest, AnInputBoxIsEditedThroughItsInterface) {
  QAccessibleInterface* box = Interface(Box(F::txtTotalRun));
  QAccessibleEditableTextInterface* edit = box->editableTextInterface();
  QAccessibleTextInterface* text = box->textInterface();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(text, nullptr);
  edit->replaceText(0, 3, QStringLiteral("150"));
  EXPECT_EQ(Box(F::txtTotalRun)->text(), QStringLiteral("150"));
  edit->insertText(3, QStringLiteral(".5"));
  edit->deleteText(0, 1);
  EXPECT_EQ(Box(F::txtTotalRun)->text(), QStringLiteral("50.5"));
  text->setSelection(0, 1, 3);
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
  EXPECT_EQ(text->selectionCount(), 1);
  EXPECT_EQ(text->text(start, end), QStringLiteral("0."));
  // Each character sits right of the one before it, inside the box.
  const QRect first = text->characterRect(0);
  const QRect second = text->characterRect(1);
  EXPECT_TRUE(
      Box(F::txtTotalRun)->rect().contains(Box(F::txtTotalRun)->mapFromGlobal(first.center())));
  EXPECT_GT(second.left(), first.left());
  EXPECT_EQ(text->offsetAtPoint(second.topLeft() + QPoint(1, 1)), 1);
}

TEST_F(AccessibilityTest, TheDiagramSaysWhatItShows) {
  QAccessibleInterface* diagram = Interface(Control("Picture1"));
  EXPECT_EQ(diagram->role(), QAccessible::Graphic);
  EXPECT_EQ(Text(diagram, QAccessible::Name), "Stair diagram");
  EXPECT_EQ(Text(diagram, QAccessible::Description),
            "Side elevation of a straight stair flight: Total Rise 108, Total Run 132, "
            "Tread Thick. (D) 1.125");

  Calculate();
  EXPECT_EQ(Text(diagram, QAccessible::Description),
            "Side elevation of a straight stair flight: Total Rise 108, Total Run 132, "
            "Rise (A) 7.71, Run (B) 10.15, Tread Thick. (D) 1.125, E (A + D) 8.84, "
            "F (A - D) 6.59");

  // It follows what the user types, and says so.
  g_heard.clear();
  Type(F::txtTotalRise, "120");
  EXPECT_NE(Text(diagram, QAccessible::Description).find("Total Rise 120,"), std::string::npos);
  bool changed = false;
  for (const Heard& heard : g_heard) {
    changed |= heard.type == QAccessible::DescriptionChanged && heard.object == Control("Picture1");
  }
  EXPECT_TRUE(changed);
}

// A NUL ends the text that reaches a screen reader (AT-SPI carries it as a C
// string): pasted into a box, it must not get in, so that the whole text is read.
TEST_F(AccessibilityTest, AScreenReaderReadsAllOfAPastedText) {
  QLineEdit* box = Box(F::txtTreadThick);
  box->setFocus(Qt::TabFocusReason);
  box->selectAll();
  QGuiApplication::clipboard()->setText(QStringLiteral("1") + QChar(0) + QStringLiteral(".125"));
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QAccessibleInterface* iface = Interface(box);
  QAccessibleTextInterface* text = iface->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 5);
  EXPECT_EQ(text->text(0, text->characterCount()).toUtf8().constData(), std::string("1.125"));
  EXPECT_EQ(iface->text(QAccessible::Value).toUtf8().constData(), std::string("1.125"));
  const std::string described = Text(Interface(Control("Picture1")), QAccessible::Description);
  EXPECT_NE(std::string(described.c_str()).find("Tread Thick. (D) 1.125"), std::string::npos);
  // And it calculates as it reads.
  EXPECT_TRUE(Calculate().empty());
  EXPECT_EQ(Box(F::txtE)->text(), QStringLiteral("8.84"));
}

// ---------------------------------------------------------------------------
// What a press of Calculate tells the screen reader.

struct Press {
  const char* name;
  bool calculateFirst;  // a press with the start inputs before this one
  const char* totalRun;
  const char* maxRise;
  const char* treadThick;
  std::vector<std::string> boxes;  // the role of each box the press shows
  std::vector<std::string> told;
};

const std::string kStartResults =
    "Rise (A) 7.71, Run (B) 10.15, E (A + D) 8.84, F (A - D) 6.59, No. of Risers 14, "
    "No. of Treads 13";

// clang-format off
const Press kPresses[] = {
    {"start inputs", false, "132", "8", "1.125", {}, {kStartResults}},
    {"design violation", false, "150", "8", "1.125", {"alert"},
     {"Rise (A) 7.71, E (A + D) 8.84, F (A - D) 6.59, No. of Risers 14, No. of Treads 13"}},
    {"run below the minimum", false, "100", "8", "1.125", {"alert"}, {}},
    {"invalid entry after a result", true, "132", "8", "1e999", {"alert"}, {}},
    {"two boxes in one press", false, "150", "8", "1e999", {"alert", "alert"}, {}},
    {"the same results again", true, "132", "8", "1.125", {}, {kStartResults}},
};
// clang-format on

void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }

class PressTest : public AccessibilityTest, public ::testing::WithParamInterface<Press> {};

TEST_P(PressTest, ResultsAreToldOnceTheBoxesAreClosed) {
  const Press& press = GetParam();
  if (press.calculateFirst) {
    ASSERT_TRUE(Calculate().empty());
  }
  Type(F::txtTotalRun, press.totalRun);
  Type(F::txtMaxRise, press.maxRise);
  Type(F::txtTreadThick, press.treadThick);
  EXPECT_EQ(Calculate(), press.boxes);
  EXPECT_EQ(Told(), press.told);
  EXPECT_TRUE(ToldAfterTheLastBox());
  // Each box reached the screen reader as an alert.
  std::size_t alerts = 0;
  for (const Heard& heard : g_heard) alerts += heard.type == QAccessible::Alert ? 1 : 0;
  EXPECT_EQ(alerts, press.boxes.size());
}

INSTANTIATE_TEST_SUITE_P(Presses, PressTest, ::testing::ValuesIn(kPresses),
                         [](const ::testing::TestParamInfo<Press>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The help keys tell nothing of the results.
TEST_F(AccessibilityTest, TheHelpBoxesTellNoResults) {
  Calculate();
  g_heard.clear();
  const auto seen = AnswerBoxes([&] { m_window->cmdCalculate_KeyDown(renvik::kKeyF1); });
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(Told(), std::vector<std::string>{});
}

TEST(CaptionedValuesTest, JoinsEachCaptionAndValueAndLeavesOutEmptyValues) {
  using Pairs = std::vector<std::pair<QString, QString>>;
  const struct {
    Pairs pairs;
    const char* expected;
  } cases[] = {
      {{}, ""},
      {{{"Rise (A)", ""}, {"Run (B)", ""}}, ""},
      {{{"Rise (A)", "7.71"}}, "Rise (A) 7.71"},
      {{{"Rise (A)", "7.71"}, {"Run (B)", ""}, {"E (A + D)", "8.84"}},
       "Rise (A) 7.71, E (A + D) 8.84"},
      {{{"No. of Risers", "14"}, {"Rise (A)", "7.71"}}, "No. of Risers 14, Rise (A) 7.71"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(renvik::support::CaptionedValues(c.pairs).toStdString(), c.expected);
  }
}

}  // namespace
