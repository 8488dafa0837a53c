// What a platform adds to the application before the window is made. Which
// source file defines this is the build's choice.
#ifndef RENVIK_PLATFORM_H
#define RENVIK_PLATFORM_H

#include <QApplication>
#include <QIcon>

namespace renvik {

// `windowIcon` is the window's, for whatever the platform draws around it.
void PreparePlatform(QApplication& application, const QIcon& windowIcon);

// Whether a window that fills the screen keeps its frame. A desktop's window
// manager frames it as it maximises it; in the browser the page is its
// frame, and the title bar Qt would draw there has buttons too small for a
// finger (and one that would only restore a window that must fill the page).
bool FramesFilledWindow();

}  // namespace renvik

#endif  // RENVIK_PLATFORM_H
