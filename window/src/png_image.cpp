#include "png_image.h"

#include <QImageReader>

namespace renvik {

QImage ReadPng(const QString& path) {
  QImageReader reader(path, QByteArrayLiteral("png"));
  // With the format given and detection off, Qt's own PNG reader takes it.
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace renvik
