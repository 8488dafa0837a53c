// Builds whose system provides the window's fonts (Debian's packages depend
// on them) carry none.
#include "carried_fonts.h"

namespace renvik {

void RegisterCarriedFonts() {}

}  // namespace renvik
