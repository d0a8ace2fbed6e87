// The message box that reports a failure: the stop icon, one OK button,
// modal to the whole application. Its text is the user's own input as often
// as not (a path, a text that is no integer), so it is shown as plain text,
// never read as markup, and a text too long for the screen is shortened in
// the middle, whole under the box's details.
#pragma once

#include <QString>

class QFont;
class QSize;

namespace yabane {

// Shows the box and returns when OK is pressed.
void showReportBox(const QString& title, const QString& text);

// What the box shows of a text: the whole text when its lines, wrapped to
// the narrowest width the box gives them on a screen of that size, take at
// most half its height; otherwise as much of its beginning and end as does,
// around "…". At most 2000 characters are ever laid out, so that a text of
// any length is shortened at once.
QString shownText(const QString& text, const QFont& font, const QSize& screen);

}  // namespace yabane
