// The picture box: a side elevation of one stair flight, with the letters
// the design information refers to. Drawn as vectors, so it fills the box
// sharply at any size and screen scale.
#ifndef RENVIK_STAIR_DIAGRAM_H
#define RENVIK_STAIR_DIAGRAM_H

#include <QFrame>

namespace renvik {

class StairDiagram : public QFrame {
  Q_OBJECT

 public:
  explicit StairDiagram(QWidget* parent = nullptr);

  // Leaves the letters and captions out, and the lines alone in: how the
  // drawing is compared with its reference image, as text renders slightly
  // differently from one Qt release to the next.
  void setTextShown(bool shown);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_textShown = true;
};

}  // namespace renvik

#endif  // RENVIK_STAIR_DIAGRAM_H
