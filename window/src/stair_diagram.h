// The picture box: a side elevation of one stair flight, with the letters
// the design information refers to. Drawn as vectors, so it fills the box
// sharply at any size and screen scale.
#ifndef RENVIK_STAIR_DIAGRAM_H
#define RENVIK_STAIR_DIAGRAM_H

#include <QColor>
#include <QFrame>

class QPalette;

namespace renvik {

// The diagram's page and ink: the colour scheme's Base and Text, or black on
// white where those two are too close to read.
struct DiagramColours {
  QColor paper;
  QColor ink;
};
DiagramColours DiagramColoursOf(const QPalette& palette);

class StairDiagram : public QFrame {
  Q_OBJECT

 public:
  explicit StairDiagram(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace renvik

#endif  // RENVIK_STAIR_DIAGRAM_H
