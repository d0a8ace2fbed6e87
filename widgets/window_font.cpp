#include "window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace yabane {
namespace {

// Proportional Japanese gothic fonts first, as the family itself is one;
// after them every other font that has Japanese, sans before serif.
QStringList substitutes() {
  QStringList chosen = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
  QStringList sans;
  QStringList others;
  const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
  for (const QString& family : japanese) {
    if (chosen.contains(family)) continue;
    const bool isSans = family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive) ||
                        family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive) ||
                        family.contains(QStringLiteral("ゴシック"));
    (isSans ? sans : others).append(family);
  }
  return chosen + sans + others;
}

}  // namespace

QFont windowFont() {
  const QString family = QString::fromUtf16(windowFontFamily);
  if (QFont::substitutes(family).isEmpty()) QFont::insertSubstitutions(family, substitutes());
  QFont font(family);
  font.setPixelSize(windowFontPixelSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace yabane
