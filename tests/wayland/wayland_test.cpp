// The real window on a Wayland compositor: it opens at its fixed size, tells
// the compositor it is not resizable, and calculates and shows its boxes as
// on X11.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "frm_renvik.h"
#include "modal_boxes.h"

namespace {

using renvik::FieldId;
using renvik::frmRenvik;

const QSize kWindowSize(529, 407);

class WaylandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    m_window = std::make_unique<frmRenvik>();
    m_window->Form_Load();
    m_window->ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), 10000));
  }
  void TearDown() override { m_window.reset(); }

  QPushButton* Button(const char* name) const {
    return m_window->findChild<QPushButton*>(QString::fromLatin1(name));
  }

  std::unique_ptr<frmRenvik> m_window;
};

TEST_F(WaylandTest, OpensAtItsSizeAndOffersNoMaximising) {
  QWindow* handle = m_window->windowHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(m_window->size(), kWindowSize);
  EXPECT_EQ(handle->size(), kWindowSize);
  // Equal smallest and largest sizes tell the compositor the window is not
  // resizable, and so not to be maximised.
  EXPECT_EQ(handle->minimumSize(), kWindowSize);
  EXPECT_EQ(handle->maximumSize(), kWindowSize);
  EXPECT_FALSE(handle->flags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(handle->flags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(handle->flags() & Qt::WindowCloseButtonHint);
}

// What the maximise button of Qt's own title bar asks for: Qt draws one on
// every window where the compositor leaves title bars to it, and weston
// grants it, then ends a program whose window does not fill the screen.
TEST_F(WaylandTest, AskedToMaximiseItStaysNormalAtItsSize) {
  QWindow* handle = m_window->windowHandle();
  bool grew = false;
  const auto watch = QObject::connect(handle, &QWindow::widthChanged, handle, [&](int width) {
    if (width != kWindowSize.width()) grew = true;
  });
  handle->setWindowStates(Qt::WindowMaximized);
  // The compositor's answer: the window grows to the screen, and then goes
  // back. Should it never grow, the checks below still hold it to its size.
  static_cast<void>(QTest::qWaitFor(
      [&] {
        return grew && !(handle->windowStates() & Qt::WindowMaximized) &&
               m_window->size() == kWindowSize;
      },
      10000));
  QObject::disconnect(watch);
  EXPECT_EQ(m_window->size(), kWindowSize);
  EXPECT_FALSE(m_window->windowHandle()->windowStates() & Qt::WindowMaximized);
  EXPECT_EQ(m_window->minimumSize(), kWindowSize);
  EXPECT_EQ(m_window->maximumSize(), kWindowSize);
  // And it still works.
  ASSERT_TRUE(
      AnswerBoxes([&] { QTest::mouseClick(Button("cmdCalculate"), Qt::LeftButton); }).empty());
  EXPECT_EQ(m_window->text(FieldId::txtRise), "7.71");
}

TEST_F(WaylandTest, CalculatesAndShowsItsBoxes) {
  ASSERT_TRUE(
      AnswerBoxes([&] { QTest::mouseClick(Button("cmdCalculate"), Qt::LeftButton); }).empty());
  EXPECT_EQ(m_window->text(FieldId::txtRise), "7.71");
  EXPECT_EQ(m_window->text(FieldId::txtNoTreads), "13");

  m_window->setText(FieldId::txtTotalRun, "150");
  const auto seen = AnswerBoxes([&] { QTest::mouseClick(Button("cmdCalculate"), Qt::LeftButton); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "Design Violation!");
  EXPECT_EQ(m_window->text(FieldId::txtTotalRun), "130");

  const auto help = AnswerBoxes([&] { m_window->cmdCalculate_KeyDown(112); });
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].title, "RENVIK: General Help");
}

}  // namespace
