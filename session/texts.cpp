#include "texts.h"

namespace yabane::session {

QString instructionsText(const std::optional<std::string>& designText, bool adjustHeight) {
  QString text;
  if (designText) {
    text = QString::fromStdString(*designText);
  } else {
    text = QStringLiteral(
        "左の図形の横線と同じ長さに見えるまで、右の長方形の長さを調整してください。\n\n"
        "→ / ←：長くする / 短くする（Shift を押しながらで大きく）\n"
        "マウスのホイール：少しずつ長く / 短くする\n");
    if (adjustHeight) text += QStringLiteral("↑ / ↓：高くする / 低くする（Shift を押しながらで大きく）\n");
    text += QStringLiteral(
        "Backspace：ひとつ前に戻す\n"
        "スペース / Enter：決定して次へ\n"
        "Esc：一時停止\n"
        "F1：この説明");
  }
  return text + QStringLiteral("\n\nスペースキーで始めます。");
}

QString pausedText() {
  return QStringLiteral(
      "一時停止中です。\n\n"
      "スペースキーで続けます。\n"
      "もう一度 Esc を押すと終了します（決定した試行はすべて保存されています）。");
}

QString breakText(std::int64_t done, std::int64_t total) {
  return QStringLiteral("休憩です。%1 / %2 試行が終わりました。\n\nスペースキーで続けます。").arg(done).arg(total);
}

QString closingText(std::int64_t total) {
  return QStringLiteral(
             "終了です。ご協力ありがとうございました。\n\n%1 試行すべてを保存しました。\n"
             "スペースキー、Enter または Esc で閉じます。")
      .arg(total);
}

}  // namespace yabane::session
