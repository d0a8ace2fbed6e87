#include "report_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>

namespace yabane {
namespace {

constexpr qsizetype mostLaidOut = 2000;

// The lines the text takes at that width, broken between words where it
// can and anywhere within a word longer than a line.
int linesOf(QString text, const QFont& font, int width) {
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    ++lines;
  }
  layout.endLayout();
  return lines;
}

// The first and last characters of the text, `kept` in all, around "…";
// a character outside the basic plane is kept or dropped whole.
QString middleElided(const QString& text, qsizetype kept) {
  qsizetype head = kept - kept / 2, tail = kept / 2;
  if (head > 0 && text[head - 1].isHighSurrogate()) --head;
  if (tail > 0 && text[text.size() - tail].isLowSurrogate()) --tail;
  return text.left(head) + QChar(0x2026) + text.right(tail);
}

}  // namespace

QString shownText(const QString& text, const QFont& font, const QSize& screen) {
  // A box with a long text is at least half the screen wide, up to 500
  // pixels, less its icon and margins.
  const int width = std::max(100, std::min(screen.width() / 2, 500) - 120);
  const int maxLines = std::max(1, screen.height() / 2 / QFontMetrics(font).lineSpacing());
  const auto fits = [&](const QString& shown) { return linesOf(shown, font, width) <= maxLines; };
  if (text.size() <= mostLaidOut && fits(text)) return text;
  // The most characters that fit, found by halving; none fit beyond
  // mostLaidOut, and at worst "…" alone is shown.
  qsizetype low = 0, high = std::min(text.size(), mostLaidOut);
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (fits(middleElided(text, mid)))
      low = mid;
    else
      high = mid - 1;
  }
  return middleElided(text, low);
}

void showReportBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, QString(), QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const QString shown = shownText(text, box.font(), screen->availableGeometry().size());
  box.setText(shown);
  if (shown != text) box.setDetailedText(text);
  // Modal to the whole application: no window takes input until OK, though
  // every window still repaints.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace yabane
