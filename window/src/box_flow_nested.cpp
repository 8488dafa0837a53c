// Desktops: each box runs its own event loop and returns once answered.
#include "box_flow.h"
#include "message_box.h"

namespace renvik {

void RunWithBoxes(QWidget* owner, StairFields& fields, const BoxProcedure& procedure,
                  const std::function<void()>& done) {
  procedure(fields, [owner](const MessageRequest& request) { ShowMessageBox(owner, request); });
  if (done) done();
}

}  // namespace renvik
