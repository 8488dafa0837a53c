// The window's style against plain Fusion where it takes over Fusion's
// drawing, and what the start leaves out: no image-format plugin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <memory>

#include "frm_renvik.h"

namespace {

struct FrameCase {
  const char* name;
  const char* title;
  bool checkable;
  qreal pointSize;  // the title font: smaller and larger than an indicator
  QSize size;
};

QImage DrawFrame(QStyle& style, const QGroupBox& box) {
  QStyleOptionFrame option;
  option.initFrom(&box);
  QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  style.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, &box);
  return image;
}

// The window's style draws a group box's frame without Fusion's image
// loading; the pixels must stay Fusion's, titled or not, checkable or not.
TEST(WindowStyleTest, GroupBoxFrameIsFusions) {
  const FrameCase cases[] = {
      {"the window's frames", "Input", false, 7.8, QSize(162, 110)},
      {"a large title", "Input", false, 20.0, QSize(162, 110)},
      {"no title", "", false, 7.8, QSize(124, 54)},
      {"checkable", "Type of Stairs", true, 7.8, QSize(124, 54)},
  };
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  ASSERT_NE(fusion, nullptr);
  for (const FrameCase& c : cases) {
    QGroupBox box(QString::fromLatin1(c.title));
    box.setCheckable(c.checkable);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(c.pointSize);
    box.setFont(font);
    box.resize(c.size);
    // Each style reads the image its own way, from an empty cache.
    QPixmapCache::clear();
    const QImage expected = DrawFrame(*fusion, box);
    QPixmapCache::clear();
    const QImage drawn = DrawFrame(*QApplication::style(), box);
    EXPECT_EQ(drawn, expected) << c.name;
    // And once the image is at hand.
    EXPECT_EQ(DrawFrame(*QApplication::style(), box), expected) << c.name;
  }
}

bool ImagePluginLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains("/imageformats/");
}

// Qt loads every image-format plugin (and libjpeg and Qt SVG with them) the
// first time it reads an image file by its name; the window's icon and
// frames are PNG, which Qt reads itself, and are read without that probe.
TEST(WindowStartTest, LoadsNoImageFormatPlugin) {
  if (!QFile::exists(QStringLiteral("/proc/self/maps")))
    GTEST_SKIP() << "no /proc/self/maps to read the loaded libraries from";
  if (ImagePluginLoaded())
    GTEST_SKIP() << "an earlier test in this process loaded an image-format plugin";
  renvik::frmRenvik window;
  window.Form_Load();
  window.ShowCentred();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Every control painted, the three frames among them.
  (void)window.grab();
  EXPECT_FALSE(ImagePluginLoaded());
}

}  // namespace
