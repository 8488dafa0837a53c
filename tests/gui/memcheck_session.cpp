// One whole session of the window, as a user would have it, to run under
// valgrind: the window opens as the program opens it, calculates, shows the
// help, design and notice boxes, then types and calculates every worked case
// with its boxes, each answered with OK, and closes. Exits with 0 when
// every step showed the boxes it should, 1 otherwise, 99 when the window
// would not close.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "frm_renvik.h"
#include "modal_boxes.h"
#include "worked_cases.h"

namespace {

bool g_allAsExpected = true;

// Prints a step and the boxes it showed; each title must begin with the
// expected one, in order.
void Expect(const char* step, const std::vector<SeenBox>& seen,
            const std::vector<std::string>& titles) {
  std::string line = std::string(step) + ":";
  bool asExpected = seen.size() == titles.size();
  for (std::size_t i = 0; i < seen.size(); ++i) {
    line += " [" + seen[i].title + "]";
    asExpected = asExpected && i < titles.size() && seen[i].title.rfind(titles[i], 0) == 0;
  }
  if (seen.empty()) line += " no box";
  if (!asExpected) line += "  (unexpected)";
  g_allAsExpected = g_allAsExpected && asExpected;
  std::puts(line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  renvik::PrepareApplication(application);
  int status = 0;
  {
    renvik::frmRenvik window;
    window.Form_Load();
    window.ShowCentred();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return 1;
    auto* calculate = window.findChild<QPushButton*>(QStringLiteral("cmdCalculate"));
    auto type = [&](renvik::FieldId id, const std::string& text) {
      auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(renvik::FieldName(id).data()));
      box->setFocus(Qt::TabFocusReason);
      box->selectAll();
      if (text.empty()) {
        QTest::keyClick(box, Qt::Key_Delete);
      } else {
        QTest::keyClicks(box, QString::fromStdString(text));
      }
    };
    auto press = [&] { QTest::mouseClick(calculate, Qt::LeftButton); };
    // A key as the window system delivers it: to the control with the focus.
    auto key = [&](Qt::Key k) {
      return [&window, k] { QTest::keyClick(window.windowHandle(), k); };
    };

    Expect("Calculate, start inputs", AnswerBoxes(press), {});
    // The click left the focus on Calculate, where F1, F2 and F12 work.
    Expect("F1", AnswerBoxes(key(Qt::Key_F1)), {"RENVIK: General Help"});
    Expect("F2", AnswerBoxes(key(Qt::Key_F2)), {"RENVIK: Stair Design Information"});
    Expect("F12", AnswerBoxes(key(Qt::Key_F12)), {"RENVIK: "});

    for (const renvik::test::WorkedCase& c : renvik::test::kWorkedCases) {
      QTest::mouseClick(
          window.findChild<QRadioButton*>(c.residential ? QStringLiteral("optResidential")
                                                        : QStringLiteral("optCommercial")),
          Qt::LeftButton);
      type(renvik::FieldId::txtTotalRise, c.totalRise);
      type(renvik::FieldId::txtTotalRun, c.totalRun);
      type(renvik::FieldId::txtMaxRise, c.maxRise);
      type(renvik::FieldId::txtTreadThick, c.treadThick);
      std::vector<std::string> titles;
      for (const renvik::test::WorkedBox& box : c.boxes) titles.push_back(box.title);
      Expect(("Calculate, " + c.name).c_str(), AnswerBoxes(press), titles);
    }

    // The close box, with the event loop running as in the program.
    QTimer::singleShot(0, &window, [&] { window.close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(99); });
    guard.start(120000);
    status = QApplication::exec();
    std::puts(status == 0 ? "closed" : "the window did not close");
  }
  if (status != 0) return status;
  return g_allAsExpected ? 0 : 1;
}
