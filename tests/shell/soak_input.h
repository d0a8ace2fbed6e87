// The user's hands in the soak run: the texts typed and pasted, how a box
// is entered, and one key press per character, Japanese ones included.
#pragma once

#include <QLineEdit>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <random>

class SoakInput {
 public:
  explicit SoakInput(std::mt19937_64& random) : random_(random) {}

  // Mostly numbers that draw, now and then the extremes of a 32-bit value,
  // sizes far past the image, garbage or nothing.
  QString someText() {
    static const QStringList extremes = {
        "2147483647", "-2147483648", "2147483648", "-2147483649", "400",  "0",    "-1",  "900",
        "-900",       "$7FFFFFFF",   "$FFFFFFFF",  "x1F",         "0x190", "+400", " 12", "007"};
    switch (pick(20)) {
      case 0:
      case 1: return extremes.at(pick(extremes.size()));
      case 2:
      case 3: return garbage();
      case 4: return QString();
      default: return QString::number(pick(421) - 20);
    }
  }

  // Typed at the cursor: digits mostly, or a little garbage.
  QString aFewCharacters() { return pick(3) == 0 ? garbage() : QString::number(pick(100)); }

  // What an input method commits: Japanese words, full-width digits.
  QString japanese() {
    static const QStringList words = {"矢羽", "刺激", "１２０", "ー", "テスト", "－５"};
    return words.at(pick(words.size()));
  }

  // Into the box as a user gets there: a click somewhere in it, which puts
  // the cursor there, or Tab, which selects the whole text.
  void enter(QLineEdit* box) {
    if (pick(2) == 0)
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2 + pick(box->width() - 4), box->height() / 2));
    else
      box->setFocus(Qt::TabFocusReason);
  }

  // ASCII on its own key; any other character as the text of a key with no
  // code of its own, as a keyboard layout delivers it.
  static void type(QWidget* widget, QChar c) {
    const char16_t u = c.unicode();
    const Qt::Key key = u >= 0x20 && u < 0x7F ? Qt::Key(QChar(u).toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
  }

  // The whole text selected and typed over.
  static void replaceText(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) type(box, c);
  }

  // What a spin box lets the keyboard type.
  static bool spinAccepts(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || QString(c) == QLocale().decimalPoint();
  }

 private:
  QString garbage() {
    static const QString alphabet = QStringLiteral("0123456789+-$xX aZ.,!~矢羽１２－　ｘ刺");
    QString text;
    for (int n = 1 + pick(6); n > 0; --n) text += alphabet.at(pick(alphabet.size()));
    return text;
  }

  int pick(qsizetype n) { return std::uniform_int_distribution<int>(0, int(n) - 1)(random_); }

  std::mt19937_64& random_;
};
