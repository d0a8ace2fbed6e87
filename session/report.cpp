/*
 * Keeps one replaceable box in a function-local static, showBox until setMessageBox swaps it.
 * Every reportError writes to stderr through note first, then hands the shown text to whichever
 * box is current.
 */
#include "report.h"

#include <QCoreApplication>
#include <iostream>
#include <utility>

#include "dispatch.h"
#include "report_box.h"

namespace yabane::session {
namespace {

// The main window's report box: plain text, shortened to the screen.
void showBox(const QString& text) {
  showReportBox(applicationTitle(QCoreApplication::arguments().value(0)), text);
}

MessageBox& current() {
  // Built on the first call, so a box installed by setMessageBox replaces this default.
  static MessageBox box = showBox;
  return box;
}

}  // namespace

MessageBox setMessageBox(MessageBox box) { return std::exchange(current(), std::move(box)); }

void note(const std::string& text) { std::cerr << "yabane-session: " << text << std::endl; }

void reportError(const std::string& text) { reportError(text, QString::fromStdString(text)); }

void reportError(const std::string& text, const QString& shown) {
  note(text);
  current()(shown);
}

}  // namespace yabane::session
