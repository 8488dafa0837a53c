// The three boxes of F1, F2 and F12 on the Calculate button: the program's
// whole user documentation.
#ifndef RENVIK_HELP_TEXTS_H
#define RENVIK_HELP_TEXTS_H

#include <string_view>

#include "calc.h"

namespace renvik {

MessageRequest GeneralHelp();        // F1
MessageRequest DesignInformation();  // F2
MessageRequest Notice();             // F12, with the build's contact address
// The notice inviting comments at `contactAddress`; with none, it has no such line.
MessageRequest Notice(std::string_view contactAddress);

}  // namespace renvik

#endif  // RENVIK_HELP_TEXTS_H
