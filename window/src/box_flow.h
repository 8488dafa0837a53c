// How the window runs an event whose procedure may show message boxes. On a
// desktop a box runs its own event loop inside the procedure; a browser has
// no nested event loop, so there the procedure runs to its end first and its
// boxes and field changes then follow in the order it made them, each box
// answered before what came after it. Which source file defines this is the
// build's choice (box_flow_nested.cpp, box_flow_queued.cpp).
#ifndef RENVIK_BOX_FLOW_H
#define RENVIK_BOX_FLOW_H

#include <QWidget>
#include <functional>

#include "calc.h"

namespace renvik {

using BoxProcedure = std::function<void(StairFields&, const ShowMessage&)>;

// Runs `procedure` on `fields`, with each box it asks for shown modally over
// `owner`; `done` (if any) runs once the last box has been answered.
void RunWithBoxes(QWidget* owner, StairFields& fields, const BoxProcedure& procedure,
                  const std::function<void()>& done);

}  // namespace renvik

#endif  // RENVIK_BOX_FLOW_H
