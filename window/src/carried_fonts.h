// The fonts some builds carry beside the program, so that the window never
// depends on what the system has installed. Which source file defines this
// is the build's choice.
#ifndef RENVIK_CARRIED_FONTS_H
#define RENVIK_CARRIED_FONTS_H

namespace renvik {

// Makes the carried fonts known to the application; needs the application.
void RegisterCarriedFonts();

}  // namespace renvik

#endif  // RENVIK_CARRIED_FONTS_H
