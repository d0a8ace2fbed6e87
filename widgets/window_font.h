// The window's font: "ＭＳ Ｐゴシック", characters 19 pixels high. Where that
// font is not installed, IPAPGothic stands in for it, then IPAGothic, then any
// installed font that writes Japanese, so no caption shows empty boxes.
#pragma once

#include <QFont>

namespace yabane {

inline constexpr const char16_t* windowFontFamily = u"ＭＳ Ｐゴシック";
inline constexpr int windowFontPixelSize = 19;

// The font, with its substitutes registered.
QFont windowFont();

}  // namespace yabane
