#include "dispatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <string>
#include <utility>

#include "errors.h"

namespace yabane {
namespace {

void showMessageBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
  // Modal to the whole application: no window takes input until OK, though
  // every window still repaints.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

Reporter& reporter() {
  static Reporter current = showMessageBox;
  return current;
}

// A failure may arrive in the middle of a mouse press: a spin button held
// down is repeating. Its release would go to the report's modal box, so the
// button is let up here, without a click, and stops repeating.
void releaseMouse() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const QList<QWidget*> widgets = QApplication::allWidgets();
  for (QWidget* widget : widgets) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr || !button->isDown()) continue;
    button->setDown(false);
    // Off the button, so it clicks nothing; it ends the press the button
    // still believes in.
    const QPointF outside(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, button->mapToGlobal(outside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
  }
}

}  // namespace

Reporter setReporter(Reporter next) { return std::exchange(reporter(), std::move(next)); }

void reportFailure(std::string_view message) {
  releaseMouse();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  reporter()(QString::fromStdString(applicationTitle(program)),
             QString::fromStdString(reportText(message)));
  // Back where the user was, in the window that was active before.
  if (focus) {
    focus->activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace yabane
