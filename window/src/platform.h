// What a platform adds to the application before the window is made. Which
// source file defines this is the build's choice.
#ifndef RENVIK_PLATFORM_H
#define RENVIK_PLATFORM_H

#include <QApplication>
#include <QIcon>

namespace renvik {

// `windowIcon` is the window's, for whatever the platform draws around it.
void PreparePlatform(QApplication& application, const QIcon& windowIcon);

}  // namespace renvik

#endif  // RENVIK_PLATFORM_H
