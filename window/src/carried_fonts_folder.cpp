// Builds that ship the window's fonts in a "fonts" folder beside the program.
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "carried_fonts.h"

namespace renvik {

void RegisterCarriedFonts() {
  const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  const QStringList files = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
  for (const QString& file : files) QFontDatabase::addApplicationFont(folder.filePath(file));
}

}  // namespace renvik
