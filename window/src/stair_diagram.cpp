#include "stair_diagram.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <cmath>

#include "window_fonts.h"

namespace renvik {

namespace {

// Everything is drawn in this fixed space and scaled uniformly into the
// contents rect, so lines and text stay vectors at any size and pixel ratio.
// Its aspect matches the picture box's contents rect.
constexpr qreal kDesignWidth = 360.0;
constexpr qreal kDesignHeight = 250.0;

// The flight. y grows downwards; the stair rises from left to right.
constexpr int kRiserCount = 5;
constexpr int kTreadCount = kRiserCount - 1;
constexpr qreal kRiserHeight = 38.0;
constexpr qreal kTreadRun = 41.0;
constexpr qreal kNosingOverhang = 6.0;  // nosing front past the riser face below
constexpr qreal kTreadThickness = 7.0;
constexpr qreal kNosingRadius = kTreadThickness / 2.0;
// Depth of the stringer below the inner corners of the steps, measured
// vertically; more than the tread thickness, so the treads sit inside it.
constexpr qreal kStringerDepth = 18.0;
constexpr qreal kUpperFloorY = 24.0;
constexpr qreal kLowerFloorY = kUpperFloorY + kRiserCount * kRiserHeight;
constexpr qreal kBottomRiserX = 106.0;
constexpr qreal kTopRiserX = kBottomRiserX + kTreadCount * kTreadRun;

// Face of riser n, counted from the bottom, 1 to kRiserCount.
constexpr qreal RiserX(int n) { return kBottomRiserX + (n - 1) * kTreadRun; }
// Top of tread n; level 0 is the lower floor and level kRiserCount the upper.
constexpr qreal LevelY(int n) { return kLowerFloorY - n * kRiserHeight; }
constexpr qreal TreadUndersideY(int n) { return LevelY(n) + kTreadThickness; }
constexpr qreal NosingFrontX(int n) { return RiserX(n) - kNosingOverhang; }

// The stringer's underside runs parallel to the pitch of the flight.
constexpr qreal kPitch = kRiserHeight / kTreadRun;
constexpr qreal StringerY(qreal x) {
  return kLowerFloorY + kStringerDepth - (x - kBottomRiserX) * kPitch;
}
constexpr qreal StringerX(qreal y) {
  return kBottomRiserX + (kLowerFloorY + kStringerDepth - y) / kPitch;
}
constexpr qreal kStringerFootX = StringerX(kLowerFloorY);
constexpr qreal kStringerTopY = StringerY(kTopRiserX);

// Where the dimensions sit.
constexpr qreal kRiserChainX = 12.0;                   // the five X along the left edge
constexpr qreal kDimensionFX = NosingFrontX(1) - 8.0;  // left of the first nosing
constexpr qreal kDimensionDX = NosingFrontX(2) - 7.0;  // left of the second nosing
constexpr qreal kDimensionBY = LevelY(2) + 12.5;       // under the second tread
constexpr qreal kDimensionCY = LevelY(3) - 9.0;        // over the third tread
constexpr qreal kDimensionAX = kTopRiserX - 8.0;       // under the flight, near its top
constexpr qreal kDimensionEX = kTopRiserX + 14.0;      // right of the top riser
constexpr qreal kTotalRiseX = 348.0;                   // the right edge
constexpr qreal kTotalRunY = kLowerFloorY + 16.0;      // below the lower floor

constexpr qreal kExtensionOvershoot = 2.5;  // extension lines run on past the dimension line
constexpr qreal kExtensionGap = 1.5;        // and stop short of the object
// The floors run out to the outer dimensions, and serve them as extension lines.
constexpr qreal kFloorLeftX = kRiserChainX - kExtensionOvershoot;
constexpr qreal kFloorRightX = kTotalRiseX + kExtensionOvershoot;

// Drawing style.
constexpr qreal kObjectLineWidth = 1.4;
constexpr qreal kThinLineWidth = 0.8;
constexpr qreal kArrowLength = 5.5;
constexpr qreal kArrowHalfWidth = 1.7;
constexpr qreal kLabelClearance = 2.5;  // between a label and the line it names
constexpr qreal kSmallArrowTail = 7.0;  // outside arrows of a dimension too short for inside ones
constexpr int kLetterPixelSize = 10;    // the single letters
constexpr int kCaptionPixelSize = 9;    // the floor names and totals
constexpr qreal kCaptionLift = 3.0;     // floor names sit this far above their floor line

enum class LabelPlace {
  InGap,   // centred in a break of the dimension line
  Before,  // left of a vertical line, above a horizontal one
  After,   // right of a vertical line, below a horizontal one
};

QFont LabelFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(SansFamilies());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Draws in design units on a painter already mapped to the design space.
class DiagramPainter {
 public:
  DiagramPainter(QPainter& painter, const QColor& ink, bool textShown)
      : m_painter(painter),
        m_ink(ink),
        m_textShown(textShown),
        m_letterFont(LabelFont(kLetterPixelSize, true)),
        m_captionFont(LabelFont(kCaptionPixelSize, false)) {}

  void drawStair();
  void drawLevelLines();
  void drawDimensions();
  void drawFloorNames();

 private:
  void useObjectPen();
  void useThinPen();
  void drawArrowHead(const QPointF& tip, const QPointF& from);
  void drawExtension(const QPointF& from, const QPointF& to);
  QSizeF labelSize(const QString& text, const QFont& font) const;
  void drawLabel(const QPointF& centre, const QString& text, const QFont& font);
  void drawDimension(const QPointF& start, const QPointF& end, const QString& label,
                     LabelPlace place, const QFont& font);
  void drawVerticalDimension(qreal x, qreal yTop, qreal yBottom, const QString& label,
                             LabelPlace place, const QFont& font);
  void drawHorizontalDimension(qreal y, qreal xLeft, qreal xRight, const QString& label,
                               LabelPlace place, const QFont& font);
  void drawShortVerticalDimension(qreal x, qreal yTop, qreal yBottom, const QString& label);
  void drawTread(int n);

  QPainter& m_painter;
  QColor m_ink;
  bool m_textShown;
  QFont m_letterFont;
  QFont m_captionFont;
};

void DiagramPainter::useObjectPen() {
  m_painter.setPen(QPen(m_ink, kObjectLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  m_painter.setBrush(Qt::NoBrush);
}

void DiagramPainter::useThinPen() {
  m_painter.setPen(QPen(m_ink, kThinLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  m_painter.setBrush(Qt::NoBrush);
}

// A filled arrowhead with its point at tip, its shaft coming from the direction of from.
void DiagramPainter::drawArrowHead(const QPointF& tip, const QPointF& from) {
  QLineF shaft(tip, from);
  shaft.setLength(kArrowLength);
  const QPointF back = shaft.p2();
  const QLineF normal = shaft.normalVector().unitVector();
  const QPointF side(normal.dx() * kArrowHalfWidth, normal.dy() * kArrowHalfWidth);
  m_painter.save();
  m_painter.setPen(Qt::NoPen);
  m_painter.setBrush(m_ink);
  m_painter.drawPolygon(QPolygonF({tip, back + side, back - side}));
  m_painter.restore();
}

void DiagramPainter::drawExtension(const QPointF& from, const QPointF& to) {
  useThinPen();
  m_painter.drawLine(from, to);
}

QSizeF DiagramPainter::labelSize(const QString& text, const QFont& font) const {
  const QFontMetricsF metrics(font);
  return QSizeF(metrics.horizontalAdvance(text), metrics.capHeight());
}

// Centres the capitals of text on centre: all labels are capitals.
void DiagramPainter::drawLabel(const QPointF& centre, const QString& text, const QFont& font) {
  if (!m_textShown) return;
  const QSizeF size = labelSize(text, font);
  m_painter.setFont(font);
  m_painter.setPen(m_ink);
  m_painter.drawText(QPointF(centre.x() - size.width() / 2.0, centre.y() + size.height() / 2.0),
                     text);
}

// An axis-aligned dimension from start to end; "before" is to the left of a
// vertical one and above a horizontal one.
void DiagramPainter::drawDimension(const QPointF& start, const QPointF& end, const QString& label,
                                   LabelPlace place, const QFont& font) {
  const QSizeF size = labelSize(label, font);
  const bool vertical = start.x() == end.x();
  const QPointF along = QLineF(start, end).unitVector().p2() - start;
  const QPointF across = vertical ? QPointF(1.0, 0.0) : QPointF(0.0, 1.0);
  const qreal labelAlong = vertical ? size.height() : size.width();
  const qreal labelAcross = vertical ? size.width() : size.height();
  const QPointF middle = (start + end) / 2.0;
  useThinPen();
  if (place == LabelPlace::InGap) {
    const QPointF halfGap = along * (labelAlong / 2.0 + kLabelClearance);
    m_painter.drawLine(start, middle - halfGap);
    m_painter.drawLine(middle + halfGap, end);
  } else {
    m_painter.drawLine(start, end);
  }
  drawArrowHead(start, middle);
  drawArrowHead(end, middle);
  const QPointF offset = across * (kLabelClearance + labelAcross / 2.0);
  QPointF labelCentre = middle;
  if (place == LabelPlace::Before) labelCentre -= offset;
  if (place == LabelPlace::After) labelCentre += offset;
  drawLabel(labelCentre, label, font);
}

void DiagramPainter::drawVerticalDimension(qreal x, qreal yTop, qreal yBottom, const QString& label,
                                           LabelPlace place, const QFont& font) {
  drawDimension(QPointF(x, yTop), QPointF(x, yBottom), label, place, font);
}

void DiagramPainter::drawHorizontalDimension(qreal y, qreal xLeft, qreal xRight,
                                             const QString& label, LabelPlace place,
                                             const QFont& font) {
  drawDimension(QPointF(xLeft, y), QPointF(xRight, y), label, place, font);
}

// Too short for arrows between its ends: the arrows point in from outside,
// and the label hangs below the lower one.
void DiagramPainter::drawShortVerticalDimension(qreal x, qreal yTop, qreal yBottom,
                                                const QString& label) {
  const qreal yHigh = yTop - kSmallArrowTail;
  const qreal yLow = yBottom + kSmallArrowTail;
  useThinPen();
  m_painter.drawLine(QPointF(x, yHigh), QPointF(x, yLow));
  drawArrowHead(QPointF(x, yTop), QPointF(x, yHigh));
  drawArrowHead(QPointF(x, yBottom), QPointF(x, yLow));
  const QSizeF size = labelSize(label, m_letterFont);
  drawLabel(QPointF(x, yLow + kLabelClearance + size.height() / 2.0), label, m_letterFont);
}

// A tread board from its rounded nosing back to the face of the riser above.
void DiagramPainter::drawTread(int n) {
  const qreal front = NosingFrontX(n);
  const qreal back = RiserX(n + 1);
  const qreal top = LevelY(n);
  QPainterPath board;
  board.moveTo(back, top);
  board.lineTo(front + kNosingRadius, top);
  board.arcTo(QRectF(front, top, 2.0 * kNosingRadius, kTreadThickness), 90.0, 180.0);
  board.lineTo(back, top + kTreadThickness);
  board.closeSubpath();
  useObjectPen();
  m_painter.drawPath(board);
}

void DiagramPainter::drawStair() {
  useObjectPen();
  m_painter.drawLine(QPointF(kFloorLeftX, kLowerFloorY), QPointF(kFloorRightX, kLowerFloorY));
  m_painter.drawLine(QPointF(kTopRiserX, kUpperFloorY), QPointF(kFloorRightX, kUpperFloorY));
  for (int n = 1; n <= kTreadCount; ++n) {
    drawTread(n);
  }
  useObjectPen();
  // Each riser stands on the tread below and meets the underside of the one above.
  m_painter.drawLine(QPointF(RiserX(1), kLowerFloorY), QPointF(RiserX(1), TreadUndersideY(1)));
  for (int n = 2; n < kRiserCount; ++n) {
    m_painter.drawLine(QPointF(RiserX(n), LevelY(n - 1)), QPointF(RiserX(n), TreadUndersideY(n)));
  }
  // The top riser runs on down as the end of the stringer.
  m_painter.drawLine(QPointF(kTopRiserX, kStringerTopY), QPointF(kTopRiserX, kUpperFloorY));
  m_painter.drawLine(QPointF(kStringerFootX, kLowerFloorY), QPointF(kTopRiserX, kStringerTopY));
}

// Each tread's level, carried out to the riser heights along the left edge.
void DiagramPainter::drawLevelLines() {
  const qreal end = kRiserChainX - kExtensionOvershoot;
  for (int n = 1; n <= kTreadCount; ++n) {
    drawExtension(QPointF(NosingFrontX(n) - kExtensionGap, LevelY(n)), QPointF(end, LevelY(n)));
  }
  drawExtension(QPointF(kTopRiserX - kExtensionGap, kUpperFloorY), QPointF(end, kUpperFloorY));
}

void DiagramPainter::drawDimensions() {
  const QString riser = QStringLiteral("X");
  for (int n = 0; n < kRiserCount; ++n) {
    drawVerticalDimension(kRiserChainX, LevelY(n + 1), LevelY(n), riser, LabelPlace::InGap,
                          m_letterFont);
  }

  // A: one riser height, from under the flight.
  for (int n : {2, 3}) {
    drawExtension(QPointF(StringerX(LevelY(n)) + kExtensionGap, LevelY(n)),
                  QPointF(kDimensionAX + kExtensionOvershoot, LevelY(n)));
  }
  drawVerticalDimension(kDimensionAX, LevelY(3), LevelY(2), QStringLiteral("A"), LabelPlace::Before,
                        m_letterFont);

  // B: the run of one tread, riser face to riser face.
  drawExtension(QPointF(RiserX(3), TreadUndersideY(2) + kExtensionGap),
                QPointF(RiserX(3), kDimensionBY + kExtensionOvershoot));
  drawHorizontalDimension(kDimensionBY, RiserX(2), RiserX(3), QStringLiteral("B"),
                          LabelPlace::After, m_letterFont);

  // C: the whole depth of a tread, nosing included.
  drawExtension(QPointF(NosingFrontX(3), LevelY(3)),
                QPointF(NosingFrontX(3), kDimensionCY - kExtensionOvershoot));
  drawHorizontalDimension(kDimensionCY, NosingFrontX(3), RiserX(4), QStringLiteral("C"),
                          LabelPlace::Before, m_letterFont);

  // D: the tread thickness; the tread top's level line is its upper extension.
  drawExtension(QPointF(NosingFrontX(2) - kExtensionGap, TreadUndersideY(2)),
                QPointF(kDimensionDX - kExtensionOvershoot, TreadUndersideY(2)));
  drawShortVerticalDimension(kDimensionDX, LevelY(2), TreadUndersideY(2), QStringLiteral("D"));

  // E: upper floor down to the underside of the top tread.
  drawExtension(QPointF(kTopRiserX + kExtensionGap, TreadUndersideY(kTreadCount)),
                QPointF(kDimensionEX + kExtensionOvershoot, TreadUndersideY(kTreadCount)));
  drawVerticalDimension(kDimensionEX, kUpperFloorY, TreadUndersideY(kTreadCount),
                        QStringLiteral("E"), LabelPlace::After, m_letterFont);

  // F: lower floor up to the underside of the first tread.
  drawExtension(QPointF(NosingFrontX(1) - kExtensionGap, TreadUndersideY(1)),
                QPointF(kDimensionFX - kExtensionOvershoot, TreadUndersideY(1)));
  drawVerticalDimension(kDimensionFX, TreadUndersideY(1), kLowerFloorY, QStringLiteral("F"),
                        LabelPlace::InGap, m_letterFont);

  drawVerticalDimension(kTotalRiseX, kUpperFloorY, kLowerFloorY, QStringLiteral("TOTAL RISE"),
                        LabelPlace::Before, m_captionFont);

  drawExtension(QPointF(kBottomRiserX, kLowerFloorY + kExtensionGap),
                QPointF(kBottomRiserX, kTotalRunY + kExtensionOvershoot));
  drawExtension(QPointF(kTopRiserX, kStringerTopY + kExtensionGap),
                QPointF(kTopRiserX, kTotalRunY + kExtensionOvershoot));
  drawHorizontalDimension(kTotalRunY, kBottomRiserX, kTopRiserX, QStringLiteral("TOTAL RUN"),
                          LabelPlace::InGap, m_captionFont);
}

// Each name sits on its own floor, centred in the clear stretch of it.
void DiagramPainter::drawFloorNames() {
  const QString lower = QStringLiteral("LOWER FLOOR");
  const QString upper = QStringLiteral("UPPER FLOOR");
  const qreal lift = kCaptionLift + labelSize(lower, m_captionFont).height() / 2.0;
  drawLabel(QPointF((kRiserChainX + kDimensionFX) / 2.0, kLowerFloorY - lift), lower,
            m_captionFont);
  drawLabel(QPointF((kTopRiserX + kFloorRightX) / 2.0, kUpperFloorY - lift), upper, m_captionFont);
}

// WCAG's relative luminance and contrast ratio.
qreal Luminance(const QColor& colour) {
  const auto linear = [](qreal c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

qreal Contrast(const QColor& a, const QColor& b) {
  const qreal la = Luminance(a);
  const qreal lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text needs 4.5:1 to be read; below that the drawing's letters are lost.
constexpr qreal kLeastContrast = 4.5;

// The diagram's page and ink: the colour scheme's Base and Text, or black on
// white where those two are too close to read.
struct DiagramColours {
  QColor paper;
  QColor ink;
};

DiagramColours DiagramColoursOf(const QPalette& palette) {
  // Base and Text are the scheme's own pair for a document's page and its text.
  const DiagramColours scheme{palette.color(QPalette::Base), palette.color(QPalette::Text)};
  if (Contrast(scheme.paper, scheme.ink) >= kLeastContrast) return scheme;
  return {Qt::white, Qt::black};
}

}  // namespace

void StairDiagram::setTextShown(bool shown) {
  m_textShown = shown;
  update();
}

StairDiagram::StairDiagram(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
}

void StairDiagram::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter painter(this);
  drawFrame(&painter);

  const QRect area = contentsRect();
  if (area.isEmpty()) {
    return;
  }
  const DiagramColours colours = DiagramColoursOf(palette());
  painter.fillRect(area, colours.paper);
  painter.setClipRect(area);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

  // Fit the design space into the box and centre it.
  const qreal scale = std::min(area.width() / kDesignWidth, area.height() / kDesignHeight);
  painter.translate(area.x() + (area.width() - kDesignWidth * scale) / 2.0,
                    area.y() + (area.height() - kDesignHeight * scale) / 2.0);
  painter.scale(scale, scale);

  DiagramPainter diagram(painter, colours.ink, m_textShown);
  diagram.drawStair();
  diagram.drawLevelLines();
  diagram.drawDimensions();
  diagram.drawFloorNames();
}

}  // namespace renvik
