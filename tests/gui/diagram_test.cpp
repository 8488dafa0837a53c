// The diagram's drawing against reference images, at scales 1 and 2: a change
// to any line of it (a riser's height, a tread, a dimension) fails here. The
// letters and captions are left out, and the colours fixed, because text and
// a colour scheme render differently from one Qt release and desktop to the
// next; the lines render the same within a small tolerance.
//
// To accept a change to the drawing on purpose, run the test once with
// RENVIK_UPDATE_REFERENCE_IMAGES=1: it writes tests/gui/reference/ anew.
// Look at the new pictures before committing them.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "frm_renvik.h"
#include "window_support.h"

namespace {

// A pixel differs when its grey level is further than this from the
// reference's (of 255); antialiased edges move by less between Qt releases.
constexpr int kGreyTolerance = 48;
// And the drawing differs when more than this share of its pixels do.
constexpr double kMostDifferingShare = 0.002;

int Grey(QRgb pixel) { return qGray(pixel); }

// The picture box's contents as drawn at `scale` device pixels a pixel,
// without text, black on white. Its frame is left out: the style draws that,
// in the scheme's colours.
QImage DrawDiagram(qreal scale) {
  renvik::frmRenvik window;
  QWidget* picture = window.findChild<QWidget*>(QStringLiteral("Picture1"));
  if (picture == nullptr) return {};
  QPalette palette = picture->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, Qt::white);
    palette.setColor(group, QPalette::Text, Qt::black);
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  picture->setPalette(palette);
  renvik::support::SetDiagramTextShown(*picture, false);
  QImage image(picture->size() * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  picture->render(&image);
  const QRect inside(QPoint(0, 0), picture->size());
  auto* frame = qobject_cast<QFrame*>(picture);
  const QRect contents = frame != nullptr ? frame->contentsRect() : inside;
  QImage cropped = image.copy(QRect(contents.topLeft() * scale, contents.size() * scale));
  return cropped;
}

QString ReferencePath(qreal scale) {
  return QStringLiteral(RENVIK_REFERENCE_DIR "/diagram-%1x.png").arg(static_cast<int>(scale));
}

class DiagramTest : public ::testing::TestWithParam<qreal> {};

TEST_P(DiagramTest, DrawsItsReferenceLines) {
  const qreal scale = GetParam();
  const QImage drawn = DrawDiagram(scale);
  ASSERT_FALSE(drawn.isNull()) << "no Picture1 in the window";
  const QString path = ReferencePath(scale);

  if (std::getenv("RENVIK_UPDATE_REFERENCE_IMAGES") != nullptr) {
    QDir().mkpath(QStringLiteral(RENVIK_REFERENCE_DIR));
    QImage grey = drawn.convertToFormat(QImage::Format_Grayscale8);
    grey.setDevicePixelRatio(1.0);
    ASSERT_TRUE(grey.save(path)) << path.toStdString();
    GTEST_SKIP() << "wrote " << path.toStdString();
  }

  const QImage reference(path);
  ASSERT_FALSE(reference.isNull()) << "no reference image " << path.toStdString();
  ASSERT_EQ(drawn.size(), reference.size());
  long differing = 0;
  int worst = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const int difference = std::abs(Grey(drawn.pixel(x, y)) - Grey(reference.pixel(x, y)));
      worst = std::max(worst, difference);
      if (difference > kGreyTolerance) ++differing;
    }
  }
  const long pixels = static_cast<long>(drawn.width()) * drawn.height();
  EXPECT_LE(static_cast<double>(differing) / static_cast<double>(pixels), kMostDifferingShare)
      << differing << " of " << pixels << " pixels differ by more than " << kGreyTolerance
      << " grey levels from " << path.toStdString() << " (the worst by " << worst << ")";

  // The drawing is there at all: a blank box would match a blank reference.
  long ink = 0;
  for (int y = 0; y < reference.height(); ++y) {
    for (int x = 0; x < reference.width(); ++x) ink += Grey(reference.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(ink, pixels / 50) << "the reference holds almost no lines";
}

INSTANTIATE_TEST_SUITE_P(Scales, DiagramTest, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<qreal>& info) {
                           return info.param == 1.0 ? std::string("scale1") : std::string("scale2");
                         });

}  // namespace
