// The diagram's drawing against reference images, at scales 1 and 2: a change
// to any line of it (a riser's height, a tread, a dimension) fails here. The
// letters and captions are left out, and the colours fixed, because text and
// a colour scheme render differently from one Qt release and desktop to the
// next. Lines do too, at their antialiased edges: so the drawings are
// compared by their ink, each inked pixel of one needing ink within a pixel
// of it in the other. Edges that shift between releases stay matched, while
// a line left out or moved leaves a run of unmatched ink as long as itself.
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
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "frm_renvik.h"
#include "window_support.h"

namespace {

// A pixel is ink when darker than this grey level (of 255), and matches ink
// of the other drawing when a pixel of that within kReach is at least this
// dark: half-covered edge pixels count on either side.
constexpr int kInk = 128;
constexpr int kMatchingInk = 192;
constexpr int kReach = 1;
// Qt 6.4, 6.8 and 6.11 leave no pixel unmatched, so none may be: a riser
// left out leaves some 60 at scale 1, and a shorter line fewer.
constexpr long kMostUnmatched = 0;
// Where lines are matched within a pixel, their weight is not seen: the
// whole ink is: thin lines at the object lines' weight add some 30 %, and
// a riser left out takes 1.3 % away.
constexpr double kMostInkChange = 0.01;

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

// How many ink pixels of `image` have no ink of `other` near them.
long UnmatchedInk(const QImage& image, const QImage& other) {
  long unmatched = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Grey(image.pixel(x, y)) >= kInk) continue;
      bool matched = false;
      for (int dy = -kReach; dy <= kReach && !matched; ++dy) {
        for (int dx = -kReach; dx <= kReach && !matched; ++dx) {
          const QPoint near(x + dx, y + dy);
          matched = other.valid(near) && Grey(other.pixel(near)) < kMatchingInk;
        }
      }
      if (!matched) ++unmatched;
    }
  }
  return unmatched;
}

// All the ink of an image: how far each pixel is from white, summed. Lines
// drawn heavier or lighter change it by their whole length.
double Ink(const QImage& image) {
  double ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ink += 255 - Grey(image.pixel(x, y));
  }
  return ink;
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
  const long unmatchedDrawn = UnmatchedInk(drawn, reference);
  const long unmatchedReference = UnmatchedInk(reference, drawn);
  const long pixels = static_cast<long>(drawn.width()) * drawn.height();
  const double inkChange = Ink(drawn) / Ink(reference) - 1.0;
  // Printed on a pass too, so that a release's margin can be read off.
  std::cout << "unmatched ink at scale " << scale << ": " << unmatchedDrawn << " drawn, "
            << unmatchedReference << " in the reference; ink " << inkChange * 100.0
            << " % from the reference's\n";
  EXPECT_LE(std::abs(inkChange), kMostInkChange)
      << "the drawing has " << inkChange * 100.0 << " % more ink than " << path.toStdString()
      << ": its lines are heavier or lighter";
  EXPECT_LE(unmatchedDrawn, kMostUnmatched)
      << unmatchedDrawn << " inked pixels have no ink within " << kReach << " pixel in "
      << path.toStdString() << ": a line is drawn that the reference lacks, or moved";
  EXPECT_LE(unmatchedReference, kMostUnmatched)
      << unmatchedReference << " inked pixels of " << path.toStdString() << " have no ink within "
      << kReach << " pixel in the drawing: a line is missing, or moved";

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
