// The window as the program opens it (Form_Load, shown centred, active), for
// the window tests' fixtures, with the ways a test reaches its controls.
#ifndef RENVIK_TESTS_OPEN_WINDOW_H
#define RENVIK_TESTS_OPEN_WINDOW_H

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "frm_renvik.h"

class OpenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_window = std::make_unique<renvik::frmRenvik>();
    m_window->Form_Load();
    m_window->ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
  }
  void TearDown() override { m_window.reset(); }

  template <typename T = QWidget>
  T* Control(const char* name) const {
    T* control = m_window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QLineEdit* Box(renvik::FieldId id) const {
    return Control<QLineEdit>(std::string(renvik::FieldName(id)).c_str());
  }
  // A key as the window system delivers it: to whichever control has the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(m_window->windowHandle(), key, modifiers);
  }
  // The window's focus control; the offscreen platform does not hand the
  // activation back after a box closes, as a window manager does.
  QString Focused() const {
    QWidget* focus = m_window->focusWidget();
    return focus == nullptr ? QStringLiteral("(none)") : focus->objectName();
  }

  std::unique_ptr<renvik::frmRenvik> m_window;
};

#endif  // RENVIK_TESTS_OPEN_WINDOW_H
