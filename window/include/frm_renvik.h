// The main window: the reference diagram and fraction table, the four
// inputs, the stair type, the six results, Calculate and Exit. Its text boxes
// are the computation's fields.
#ifndef RENVIK_FRM_RENVIK_H
#define RENVIK_FRM_RENVIK_H

#include <QWidget>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "calc.h"

class QApplication;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScreen;
class QScrollArea;

namespace renvik {

class StairDiagram;
struct ControlEntry;
enum class ControlId;
// How the controls are arranged (window_support.h).
enum class Arrangement;

// Application-wide settings the window's fixed layout is drawn for: call once,
// after constructing the QApplication and before creating the window.
void PrepareApplication(QApplication& application);

class frmRenvik : public QWidget, public StairFields {
  Q_OBJECT

 public:
  explicit frmRenvik(QWidget* parent = nullptr);

  // StairFields over the text boxes: writes show at once, reads return what is on screen
  // in the forms the numeric rules read (NumberTextAsRead).
  std::string text(FieldId id) const override;
  void setText(FieldId id, const std::string& text) override;
  bool IsResidential() const override;
  void setIsResidential(bool value) override;

  // Selects Residential; runs before the window is first shown.
  void Form_Load();
  // Shows the window centred on the available area of the screen it opens on,
  // or, where that area is too small for it, filling the area with the
  // compact arrangement of its controls; arranged again whenever the area
  // changes.
  void ShowCentred();
  Arrangement arrangement() const;

  void optResidential_Click();
  void optCommercial_Click();
  void cmdCalculate_Click();
  void cmdExit_Click();
  // F1, F2 and F12 show the help, design and notice boxes, whatever modifiers
  // are held, and return true; every other key does nothing here.
  bool cmdCalculate_KeyDown(std::int16_t KeyCode);

  // The window's modal message box: the request's title and text, one OK
  // button; shown as a press shows its boxes, so that the browser needs no
  // nested event loop for it either.
  void ShowMessageBox(const MessageRequest& request);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  void restack();
  // Moves the controls to the arrangement's places, fonts and container.
  void arrange(Arrangement arrangement);
  void placeCompact();
  // Arranges and places the window for a screen's available area.
  void fitAvailable(const QRect& available);
  // Frames the window, or leaves it bare, as a window filling the screen is.
  void frameFilled(bool framed);
  void watchScreen(QScreen* screen);
  // The control of a row of the layout table.
  QWidget* control(ControlId id) const;
  void connectEvents();
  QLineEdit* field(FieldId id) const;

  std::array<QLineEdit*, std::size(kAllFields)> m_fields{};
  QRadioButton* m_optResidential = nullptr;
  QRadioButton* m_optCommercial = nullptr;
  QPushButton* m_cmdCalculate = nullptr;
  QPushButton* m_cmdExit = nullptr;
  StairDiagram* m_picture = nullptr;
  bool m_isResidential = false;

  // Every control with its row of the table, in the table's order.
  std::vector<std::pair<const ControlEntry*, QWidget*>> m_controls;
  Arrangement m_arrangement;
  // The compact arrangements scroll their canvas inside the window.
  QScrollArea* m_scroll = nullptr;
  QWidget* m_canvas = nullptr;
  QScreen* m_watchedScreen = nullptr;
  bool m_watchingScreens = false;
};

}  // namespace renvik

#endif  // RENVIK_FRM_RENVIK_H
