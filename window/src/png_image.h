// Reads a PNG image of the program's or Qt's resources. Given a file, Qt's
// image reader first loads every image-format plugin installed (gif, ico,
// jpeg, svg, and libjpeg and Qt SVG with them) to ask each whether it reads
// the format, even PNG, which Qt reads itself. This reader asks none of them.
#ifndef RENVIK_PNG_IMAGE_H
#define RENVIK_PNG_IMAGE_H

#include <QImage>
#include <QString>

namespace renvik {

// The image, or a null image where the file is missing or no PNG.
QImage ReadPng(const QString& path);

}  // namespace renvik

#endif  // RENVIK_PNG_IMAGE_H
