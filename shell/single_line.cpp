#include "single_line.h"

#include <QLineEdit>
#include <QValidator>

namespace yabane {
namespace {

bool isLineBreak(QChar c) {
  switch (c.unicode()) {
    case u'\n': case u'\v': case u'\f': case u'\r': case 0x85: case 0x2028: case 0x2029:
      return true;
    default:
      return false;
  }
}

// Every change of a QLineEdit's text passes its validator, which may
// rewrite the text; the box then takes the rewritten text as the edit.
class SingleLine final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& cursor) const override {
    // The inserted text ends at the cursor, and the text around it has no
    // break: so a break and what follows it up to the cursor are the rest
    // of the insertion.
    for (qsizetype at = indexOfBreak(text); at >= 0; at = indexOfBreak(text)) {
      const qsizetype end = cursor > at ? cursor : text.size();
      text.remove(at, end - at);
      cursor = int(at);
    }
    return Acceptable;
  }

 private:
  static qsizetype indexOfBreak(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
      if (isLineBreak(text[i])) return i;
    return -1;
  }
};

}  // namespace

void keepSingleLine(QLineEdit* box) { box->setValidator(new SingleLine(box)); }

}  // namespace yabane
