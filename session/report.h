// Tells the person who runs a session that it cannot go on: the text goes
// to stderr as "yabane-session: <text>" and, while a session's window is
// open, into the main window's report box (report_box.h: the stop icon,
// plain text, shortened to the screen). What is found wrong before a window
// opens goes to stderr alone (note). Tests replace the box to collect the
// texts.
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace yabane::session {

using MessageBox = std::function<void(const QString& text)>;

// Installs the box and returns the one it replaces.
MessageBox setMessageBox(MessageBox box);

void reportError(const std::string& text);
// The same with the box's text in the session's language (translation.h);
// stderr keeps `text`, in English, for the log.
void reportError(const std::string& text, const QString& shown);

// A notice that needs no box: "yabane-session: <text>" on stderr.
void note(const std::string& text);

}  // namespace yabane::session
