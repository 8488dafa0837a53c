// Keeps a fixed-size window at its size where a title bar offers maximising
// anyway: Qt's own title bars on Wayland show the button on every window,
// and a compositor that grants it expects the window to fill the screen.
#ifndef RENVIK_FIXED_SIZE_H
#define RENVIK_FIXED_SIZE_H

class QWidget;

namespace renvik {

// For a shown window of fixed size: a maximised state is taken back at once,
// and the window lets go of its size until the compositor has it back to
// normal, so that it can meet what the compositor asks in between.
void RefuseMaximising(QWidget& window);

// Undoes RefuseMaximising and the fixed size, for a window that is to fill
// the screen.
void AllowMaximising(QWidget& window);

}  // namespace renvik

#endif  // RENVIK_FIXED_SIZE_H
