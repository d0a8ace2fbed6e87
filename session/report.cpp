#include "report.h"

#include <QApplication>
#include <QMessageBox>
#include <iostream>
#include <utility>

namespace yabane::session {
namespace {

void showBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("yabane-session"), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  // A path or a label of the user's own is never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

MessageBox& current() {
  static MessageBox box = showBox;
  return box;
}

}  // namespace

MessageBox setMessageBox(MessageBox box) { return std::exchange(current(), std::move(box)); }

void note(const std::string& text) { std::cerr << "yabane-session: " << text << std::endl; }

void reportError(const std::string& text) {
  note(text);
  current()(QString::fromStdString(text));
}

}  // namespace yabane::session
