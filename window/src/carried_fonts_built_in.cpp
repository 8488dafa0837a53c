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
  // The carried faces are subsets, named "Renvik Sans" and "Renvik Mono" as
  // the Liberation licence asks of a modified copy; the window asks for
  // the Liberation names, which lead to them.
  const QString carried = QStringLiteral("Renvik ");
  for (const QString& file : files) {
    const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
    for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
      if (family.startsWith(carried)) {
        QFont::insertSubstitution(QStringLiteral("Liberation ") + family.mid(carried.size()),
                                  family);
      }
    }
  }
  // The message boxes take the application's font: the carried sans face,
  // at the size the platform gives.
  QFont font = QGuiApplication::font();
  font.setFamilies(SansFamilies());
  QGuiApplication::setFont(font);
}

}  // namespace renvik
