// What the observer reads in the browser: the same texts as yabane-session's
// screens (session/texts.cpp), in the design's "language" ("ja", the
// default, or "en"), the Japanese as session/translations/session_ja.ts has
// it. The design's own instructions are shown as written, never translated.

const ja = {
  "task.left":
    "左の図形の横線と同じ長さに見えるまで、右の長方形の長さを調整してください。",
  "task.right":
    "右の図形の横線と同じ長さに見えるまで、左の長方形の長さを調整してください。",
  "task.balanced":
    "図形の横線と同じ長さに見えるまで、長方形の長さを調整してください。図形は左にも右にも出ます。",
  "keys.length": "→ / ←：長くする / 短くする（Shift を押しながらで大きく）\nマウスのホイール：少しずつ長く / 短くする\n",
  "keys.height": "↑ / ↓：高くする / 低くする（Shift を押しながらで大きく）\n",
  "keys.rest": "Backspace：ひとつ前に戻す\nスペース / Enter：決定して次へ\nEsc：一時停止\nF1：この説明",
  "choice.task":
    "図形と長方形が左右に並んで出ます。図形の横線と長方形のどちらが長く見えますか。迷うときも、どちらかを選んでください。",
  "choice.exposure": "しばらくすると両方とも消えます。消えた後も答えられます。",
  "choice.keys": "←：左のほうが長く見える\n→：右のほうが長く見える\nEsc：一時停止\nF1：この説明",
  "choice.prompt": "どちらが長く見えますか？\u3000← 左 / 右 →",
  begin: "\n\nスペースキーで始めます。",
  paused: "一時停止中です。\n\nスペースキーで続けます。\nもう一度 Esc を押すと終了します（決定した試行はすべて保存されています）。",
  break: "休憩です。%1 / %2 試行が終わりました。\n\nスペースキーで続けます。",
  end: "終了です。ご協力ありがとうございました。\n\n%1 試行すべてを保存しました。",
  "not.one.to.one":
    "この画面では、画像を 1 画素ずつ画面の画素に合わせて表示できません（ブラウザーの拡大率や画面の拡大設定を 100 % に戻してから、もう一度開いてください）。\n\nスペースキーで続けます。",
  "cannot.draw": "この試行の図形を描けません：%1\n\nスペースキーで続けます。",
  stopped: "終了しました。それまでに決定した試行はすべて保存されています。",
  calibrate:
    "ID-1 サイズのカード（キャッシュカードなど、85.60 × 53.98 mm）を画面に当て、下の長方形がカードとちょうど同じ大きさになるまで調整してください。\n→ / ↑：大きく\u3000← / ↓：小さく（Shift を押しながらで 10 ピクセルずつ）\u3000Backspace：ひとつ前に戻す\nスペース / Enter：決定",
};

const en = {
  "task.left":
    "Adjust the length of the rectangle on the right until it looks as long as the horizontal line of the figure on the left.",
  "task.right":
    "Adjust the length of the rectangle on the left until it looks as long as the horizontal line of the figure on the right.",
  "task.balanced":
    "Adjust the length of the rectangle until it looks as long as the horizontal line of the figure; the figure is on the left or on the right.",
  "keys.length":
    "→ / ←: longer / shorter (hold Shift for larger steps)\nMouse wheel: longer / shorter, a little at a time\n",
  "keys.height": "↑ / ↓: taller / lower (hold Shift for larger steps)\n",
  "keys.rest": "Backspace: undo the last step\nSpace / Enter: confirm and go on to the next\nEsc: pause\nF1: these instructions",
  "choice.task":
    "A figure and a rectangle appear side by side. Which looks longer: the horizontal line of the figure or the rectangle? Choose one even when you are unsure.",
  "choice.exposure": " The two go after a moment; answer then as well.",
  "choice.keys": "←: the left one looks longer\n→: the right one looks longer\nEsc: pause\nF1: these instructions",
  "choice.prompt": "Which looks longer?   ← left / right →",
  begin: "\n\nPress Space to begin.",
  paused: "Paused.\n\nPress Space to go on.\nPress Esc again to stop (every confirmed trial is saved).",
  break: "A break: %1 of %2 trials are done.\n\nPress Space to go on.",
  end: "The end. Thank you for taking part.\n\nEvery trial is saved (%1 in all).",
  "not.one.to.one":
    "This screen cannot show the images at one image pixel per screen pixel (set the browser's zoom and the display's scaling to 100 % and open the study again).\n\nPress Space to go on.",
  "cannot.draw": "This trial's figure cannot be drawn: %1\n\nPress Space to go on.",
  stopped: "Stopped. Every confirmed trial is saved.",
  calibrate:
    "Hold a card of the ID-1 size (a bank card, for instance: 85.60 × 53.98 mm) against the screen and adjust the rectangle below until it is exactly as large as the card.\n→ / ↑: larger   ← / ↓: smaller (hold Shift for 10 pixels at a time)   Backspace: undo the last step\nSpace / Enter: done",
};

// The text of `key` in the language, each %1, %2... replaced by the
// argument of that number.
export function text(language, key, ...args) {
  const table = language === "en" ? en : ja;
  return table[key].replace(/%(\d)/g, (_, n) => String(args[Number(n) - 1]));
}

// The instructions of an adjustment session: the design's text, or the
// keys' text naming the sides where the design fixes them ("left",
// "right" or "balanced"); both end with how to begin.
export function instructionsText(language, designText, adjustHeight, testSide = "left") {
  if (designText != null) return designText + text(language, "begin");
  let body = text(language, `task.${testSide}`) + "\n\n" + text(language, "keys.length");
  if (adjustHeight) body += text(language, "keys.height");
  return body + text(language, "keys.rest") + text(language, "begin");
}

export function choiceInstructionsText(language, designText, exposure) {
  if (designText != null) return designText + text(language, "begin");
  let body = text(language, "choice.task");
  if (exposure) body += text(language, "choice.exposure");
  return body + "\n\n" + text(language, "choice.keys") + text(language, "begin");
}
