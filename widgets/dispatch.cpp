#include "dispatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <string>
#include <utility>

#include "report_box.h"

namespace yabane {
namespace {

Reporter& reporter() {
  static Reporter current = showReportBox;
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

QString applicationTitle(const QString& programPath) {
  QString name = programPath.mid(programPath.lastIndexOf(QLatin1Char('/')) + 1);
  if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0) name.truncate(dot);
  // The first character is one code point: two UTF-16 units outside the
  // basic plane.
  const qsizetype first = name.size() > 1 && name[0].isHighSurrogate() ? 2 : std::min<qsizetype>(name.size(), 1);
  return name.left(first) + name.mid(first).toLower();
}

void reportFailure(std::string_view message) {
  releaseMouse();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  // argv[0], which the application keeps as its first argument: the name
  // the program was started under, a link's own name included.
  reporter()(applicationTitle(QCoreApplication::arguments().value(0)),
             QString::fromStdString(reportText(message)));
  // Back where the user was, in the window that was active before.
  if (focus) {
    focus->activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace yabane
