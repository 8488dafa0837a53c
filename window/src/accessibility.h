// What a screen reader gets from the window: the window as a frame, each
// text box labelled by its caption, result boxes that are read-only, a
// diagram that says what it shows, and the results read out after Calculate.
#ifndef RENVIK_ACCESSIBILITY_H
#define RENVIK_ACCESSIBILITY_H

#include <QString>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "calc.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace renvik {

class StairDiagram;

// The window's text boxes, by FieldId, as the window holds them.
using FieldBoxes = std::array<QLineEdit*, std::size(kAllFields)>;
// The window's captions, each with the field whose box it names.
using FieldCaptions = std::vector<std::pair<FieldId, QLabel*>>;

// Installs, once, the accessibility interfaces of the window's own controls.
// Runs before the first control exists: Qt keeps the first interface it
// makes for an object.
void InstallAccessibleInterfaces();

// Makes each caption the buddy of its box, and has the diagram's description
// follow the dimensions on screen. Runs once the window's controls exist.
void ConnectAccessibility(const FieldBoxes& boxes, const FieldCaptions& captions,
                          StairDiagram& diagram);

// Each caption and its value, joined by ", " ("Rise (A) 7.71, Run (B) 10.15");
// pairs with an empty value are left out.
QString CaptionedValues(const std::vector<std::pair<QString, QString>>& captionsAndValues);

// Tells the screen reader the results on screen, in the window's order; says
// nothing when every result is empty.
void AnnounceResults(QWidget& window, const FieldBoxes& boxes);

}  // namespace renvik

#endif  // RENVIK_ACCESSIBILITY_H
