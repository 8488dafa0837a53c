// Desktops need nothing more: the program ends when its window has gone.
#include "platform.h"

namespace renvik {

void PreparePlatform(QApplication& /*application*/, const QIcon& /*windowIcon*/) {}

bool FramesFilledWindow() { return true; }

}  // namespace renvik
