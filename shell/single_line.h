// Single-line boxes: an edit box or a spin box keeps inserted text up to its
// first line break, as the platform's single-line box does with pasted text.
// Without it a pasted "25⏎" would show 25 and read as no integer.
#pragma once

class QLineEdit;

namespace yabane {

// Makes the box drop every line break that reaches it, with whatever
// follows the break within the inserted text: typing, pasting, dropping and
// input methods alike. The text around the insertion stays. Line breaks are
// LF, CR (so CRLF too), VT, FF, NEL and the Unicode line and paragraph
// separators.
void keepSingleLine(QLineEdit* box);

}  // namespace yabane
