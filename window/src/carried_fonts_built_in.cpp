// Builds that carry the window's fonts built into the program, for a
// platform whose only fonts are those it is given (the browser's Qt).
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include "carried_fonts.h"
#include "window_fonts.h"

namespace renvik {

void RegisterCarriedFonts() {
  const QDir folder(QStringLiteral(":/renvik/fonts"));
  const QStringList files = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
  for (const QString& file : files) QFontDatabase::addApplicationFont(folder.filePath(file));
  // The message boxes take the application's font: the carried sans face,
  // at the size the platform gives.
  QFont font = QGuiApplication::font();
  font.setFamilies(SansFamilies());
  QGuiApplication::setFont(font);
}

}  // namespace renvik
