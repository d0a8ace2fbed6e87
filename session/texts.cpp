/*
 * Builds the texts the observer reads on each session screen. Each text goes through
 * QCoreApplication::translate in the "session" context, so an installed translator can replace it.
 * The two instruction builders take the design's own text unchanged when there is one; otherwise
 * they assemble the task and its keys. Either way, withBeginning appends the line that says how to
 * begin. The break and closing texts put their counts into %1 and %2 with arg().
 */
#include "texts.h"

#include <QCoreApplication>

namespace yabane::session {
namespace {

// What to adjust, naming the sides where the design fixes them.
QString task(study::TestSide side) {
  // Left places the figure on the left and the rectangle to adjust on the right, and Right the
  // reverse; Balanced leaves the switch and gets the text that names no side.
  switch (side) {
    case study::TestSide::Left:
      return QCoreApplication::translate("session",
                                         "Adjust the length of the rectangle on the right until it looks as long as "
                                         "the horizontal line of the figure on the left.");
    case study::TestSide::Right:
      return QCoreApplication::translate("session",
                                         "Adjust the length of the rectangle on the left until it looks as long as "
                                         "the horizontal line of the figure on the right.");
    case study::TestSide::Balanced: break;
  }
  return QCoreApplication::translate("session",
                                     "Adjust the length of the rectangle until it looks as long as the horizontal "
                                     "line of the figure; the figure is on the left or on the right.");
}

// The instructions' last line.
QString withBeginning(const QString& text) {
  // The two line breaks leave a blank line between the body and this line, whichever of the two
  // instruction texts it ends.
  return text + QCoreApplication::translate("session", "\n\nPress Space to begin.");
}

}  // namespace

QString instructionsText(const std::optional<std::string>& designText, bool adjustHeight, study::TestSide side) {
  QString text;
  // A design's text skips translate, so it reads the same in every language, yet it still gets the
  // beginning line.
  if (designText) {
    text = QString::fromStdString(*designText);
  } else {
    text = task(side) + QStringLiteral("\n\n") +
           QCoreApplication::translate("session",
                                       "→ / ←: longer / shorter (hold Shift for larger steps)\n"
                                       "Mouse wheel: longer / shorter, a little at a time\n");
    // The line for the height keys appears only when the observer may adjust height; the key lines
    // around it stay either way.
    if (adjustHeight)
      text += QCoreApplication::translate("session", "↑ / ↓: taller / lower (hold Shift for larger steps)\n");
    text += QCoreApplication::translate("session",
                                        "Backspace: undo the last step\n"
                                        "Space / Enter: confirm and go on to the next\n"
                                        "Esc: pause\n"
                                        "F1: these instructions");
  }
  return withBeginning(text);
}

QString choiceInstructionsText(const std::optional<std::string>& designText, bool exposure) {
  if (designText) return withBeginning(QString::fromStdString(*designText));
  QString text = QCoreApplication::translate("session",
                                             "A figure and a rectangle appear side by side. Which looks longer: the "
                                             "horizontal line of the figure or the rectangle? Choose one even when "
                                             "you are unsure.");
  // The exposure sentence starts with a space because it continues the task's paragraph.
  if (exposure)
    text += QCoreApplication::translate("session", " The two go after a moment; answer then as well.");
  text += QStringLiteral("\n\n") + QCoreApplication::translate("session",
                                                                "←: the left one looks longer\n"
                                                                "→: the right one looks longer\n"
                                                                "Esc: pause\n"
                                                                "F1: these instructions");
  return withBeginning(text);
}

QString choicePromptText() {
  return QCoreApplication::translate("session", "Which looks longer?   ← left / right →");
}

QString pausedText() {
  return QCoreApplication::translate("session",
                                     "Paused.\n\n"
                                     "Press Space to go on.\n"
                                     "Press Esc again to stop (every confirmed trial is saved).");
}

QString breakText(std::int64_t done, std::int64_t total) {
  // Each arg() fills the lowest remaining marker: with done 40 and total 120, the text reads "A
  // break: 40 of 120 trials are done."
  return QCoreApplication::translate("session", "A break: %1 of %2 trials are done.\n\nPress Space to go on.")
      .arg(done)
      .arg(total);
}

QString closingText(std::int64_t total) {
  return QCoreApplication::translate("session",
                                     "The end. Thank you for taking part.\n\n"
                                     "Every trial is saved (%1 in all).\n"
                                     "Press Space, Enter or Esc to close.")
      .arg(total);
}

}  // namespace yabane::session
