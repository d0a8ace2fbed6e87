<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>calibration</name>
    <message>
        <source>Hold a card of the ID-1 size (a bank card, for instance: 85.60 × 53.98 mm) against the screen and adjust the rectangle below until it is exactly as large as the card.
→ / ↑: larger   ← / ↓: smaller (hold Shift for 10 pixels at a time)   Backspace: undo the last step
Space / Enter: store   Esc: leave without storing</source>
        <translation>ID-1 サイズのカード（キャッシュカードなど、85.60 × 53.98 mm）を画面に当て、下の長方形がカードとちょうど同じ大きさになるまで調整してください。
→ / ↑：大きく　← / ↓：小さく（Shift を押しながらで 10 ピクセルずつ）　Backspace：ひとつ前に戻す
スペース / Enter：保存　Esc：保存せずに終了</translation>
    </message>
    <message>
        <source>The calibration was not stored: %1</source>
        <translation>較正値を保存できませんでした：%1</translation>
    </message>
    <message>
        <source>Stored: 1 mm = %1 pixels (%2)</source>
        <translation>保存しました：1 mm = %1 ピクセル（%2）</translation>
    </message>
    <message>
        <source>
By the size the screen reports, 1 mm = %1 pixels: %2 % apart.</source>
        <translation>
画面が報告する大きさでは 1 mm = %1 ピクセルで、%2 % 違います。</translation>
    </message>
    <message>
        <source>
Warning: more than 5 % apart. Check how the card is held and the screen&apos;s settings (scale, resolution).</source>
        <translation>
警告：5 % を超える違いです。カードの当て方と画面の設定（拡大率、解像度）を確かめてください。</translation>
    </message>
    <message>
        <source>

Press Space, Enter or Esc to close.</source>
        <translation>

スペースキー、Enter または Esc で閉じます。</translation>
    </message>
</context>
<context>
    <name>session</name>
    <message>
        <source>Cannot write the session record: %1</source>
        <translation>セッションの記録に書き込めません：%1</translation>
    </message>
    <message>
        <source>Cannot write the session&apos;s files: %1
The session stops; every trial confirmed before is saved.</source>
        <translation>セッションのファイルに書き込めません：%1
セッションを終了します。それまでに決定した試行はすべて保存されています。</translation>
    </message>
    <message>
        <source>Adjust the length of the rectangle on the right until it looks as long as the horizontal line of the figure on the left.</source>
        <translation>左の図形の横線と同じ長さに見えるまで、右の長方形の長さを調整してください。</translation>
    </message>
    <message>
        <source>Adjust the length of the rectangle on the left until it looks as long as the horizontal line of the figure on the right.</source>
        <translation>右の図形の横線と同じ長さに見えるまで、左の長方形の長さを調整してください。</translation>
    </message>
    <message>
        <source>Adjust the length of the rectangle until it looks as long as the horizontal line of the figure; the figure is on the left or on the right.</source>
        <translation>図形の横線と同じ長さに見えるまで、長方形の長さを調整してください。図形は左にも右にも出ます。</translation>
    </message>
    <message>
        <source>→ / ←: longer / shorter (hold Shift for larger steps)
Mouse wheel: longer / shorter, a little at a time
</source>
        <translation>→ / ←：長くする / 短くする（Shift を押しながらで大きく）
マウスのホイール：少しずつ長く / 短くする
</translation>
    </message>
    <message>
        <source>↑ / ↓: taller / lower (hold Shift for larger steps)
</source>
        <translation>↑ / ↓：高くする / 低くする（Shift を押しながらで大きく）
</translation>
    </message>
    <message>
        <source>Backspace: undo the last step
Space / Enter: confirm and go on to the next
Esc: pause
F1: these instructions</source>
        <translation>Backspace：ひとつ前に戻す
スペース / Enter：決定して次へ
Esc：一時停止
F1：この説明</translation>
    </message>
    <message>
        <source>

Press Space to begin.</source>
        <translation>

スペースキーで始めます。</translation>
    </message>
    <message>
        <source>Paused.

Press Space to go on.
Press Esc again to stop (every confirmed trial is saved).</source>
        <translation>一時停止中です。

スペースキーで続けます。
もう一度 Esc を押すと終了します（決定した試行はすべて保存されています）。</translation>
    </message>
    <message>
        <source>A break: %1 of %2 trials are done.

Press Space to go on.</source>
        <translation>休憩です。%1 / %2 試行が終わりました。

スペースキーで続けます。</translation>
    </message>
    <message>
        <source>The end. Thank you for taking part.

Every trial is saved (%1 in all).
Press Space, Enter or Esc to close.</source>
        <translation>終了です。ご協力ありがとうございました。

%1 試行すべてを保存しました。
スペースキー、Enter または Esc で閉じます。</translation>
    </message>
    <message>
        <source>--observer: %1 cannot be a file name: %2</source>
        <translation>--observer: %1 はファイル名にできません: %2</translation>
    </message>
    <message>
        <source>--observer: the session of %1 is that of observer &apos;%2&apos;</source>
        <translation>--observer: %1 のセッションは観察者 '%2' のものです</translation>
    </message>
    <message>
        <source>--observer: %1 names the results of all observers in a summary; choose another id</source>
        <translation>--observer: %1 は集計で全観察者の結果を表す名前です。別の ID を選んでください</translation>
    </message>
    <message>
        <source>--out: %1 is not a folder</source>
        <translation>--out: %1 はフォルダーではありません</translation>
    </message>
</context>
</TS>
