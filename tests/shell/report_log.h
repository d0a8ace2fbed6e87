// Collects the failure reports that the window would show in message boxes,
// so a test can look at them without blocking on a modal box.
#pragma once

#include <QStringList>

#include "dispatch.h"

class ReportLog {
 public:
  ReportLog() {
    previous_ = yabane::setReporter([this](const QString& title, const QString& text) {
      titles.append(title);
      texts.append(text);
      if (onReport) onReport();
    });
  }
  ~ReportLog() { yabane::setReporter(std::move(previous_)); }
  ReportLog(const ReportLog&) = delete;
  ReportLog& operator=(const ReportLog&) = delete;

  void clear() {
    titles.clear();
    texts.clear();
  }

  QStringList titles;
  QStringList texts;
  // Runs inside each report, while the box would be up.
  std::function<void()> onReport;

 private:
  yabane::Reporter previous_;
};
