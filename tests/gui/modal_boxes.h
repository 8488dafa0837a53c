// Reading and answering the window's modal boxes from a timer, the way a user
// would, and a watchdog that fails a test which meets a box nobody expected.
#ifndef RENVIK_TESTS_MODAL_BOXES_H
#define RENVIK_TESTS_MODAL_BOXES_H

#include <QMessageBox>
#include <QString>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// What a box showed while it was up.
struct SeenBox {
  std::string title;
  std::string text;       // as set, '\n' between lines
  std::string labelText;  // what the box's text label holds on screen
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  std::vector<std::string> buttons;  // button texts, mnemonics removed
  bool okIsTheOnlyButton = false;
  bool wordWrap = false;
  int labelWidth = 0;           // logical pixels
  std::vector<int> lineWidths;  // each line unwrapped, in the label's font
  bool modal = false;
  std::vector<std::string> fieldsAtBox;  // whatever the snapshot took
};

using Snapshot = std::function<std::vector<std::string>()>;

// Waits until no modal window is up, for up to 30 s; false if one still is.
// Where a box runs its own event loop (box_flow_nested.cpp) an action returns
// once its boxes are answered; where it does not (the browser's
// box_flow_queued.cpp) it returns with its first box up, and the rest follow
// as each is answered: the boxes are over once no modal window is up.
bool AwaitNoModalBox();

// Runs `action`, and answers with OK every modal box that comes up during it,
// recording each, until no box is up. `snapshot`, if given, is taken while
// each box is up.
std::vector<SeenBox> AnswerBoxes(const std::function<void()>& action,
                                 const Snapshot& snapshot = {});

// What a box did with the key it was sent.
struct KeyAnswer {
  std::string title;
  bool okIsDefault = false;
  bool okIsEscape = false;
  bool closedByTheKey = false;
};

// Runs `action`, and sends each modal box that comes up during it one key, as
// a user would answer it from the keyboard. A box the key does not close is
// closed with its OK button after half a second, so that the test goes on
// and reports it.
std::vector<KeyAnswer> AnswerBoxesWithKey(const std::function<void()>& action, Qt::Key key,
                                          Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Starts the watchdog: while no AnswerBoxes is running, a modal box is a test
// failure, and the watchdog closes it so that the test run goes on.
void InstallModalWatchdog();

#endif  // RENVIK_TESTS_MODAL_BOXES_H
