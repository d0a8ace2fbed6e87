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
        <source>A figure and a rectangle appear side by side. Which looks longer: the horizontal line of the figure or the rectangle? Choose one even when you are unsure.</source>
        <translation>図形と長方形が左右に並んで出ます。図形の横線と長方形のどちらが長く見えますか。迷うときも、どちらかを選んでください。</translation>
    </message>
    <message>
        <source> The two go after a moment; answer then as well.</source>
        <translation>しばらくすると両方とも消えます。消えた後も答えられます。</translation>
    </message>
    <message>
        <source>←: the left one looks longer
→: the right one looks longer
Esc: pause
F1: these instructions</source>
        <translation>←：左のほうが長く見える
→：右のほうが長く見える
Esc：一時停止
F1：この説明</translation>
    </message>
    <message>
        <source>Which looks longer?   ← left / right →</source>
        <translation>どちらが長く見えますか？　← 左 / 右 →</translation>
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
        <source>the design&apos;s procedure &quot;%1&quot; runs in the other window</source>
        <translation>デザインの procedure &quot;%1&quot; は、もう一方のウィンドウで実行します</translation>
    </message>
    <message>
        <source>--observer: the session of %1 is that of observer &apos;%2&apos;</source>
        <translation>--observer: %1 のセッションは観察者 &apos;%2&apos; のものです</translation>
    </message>
    <message>
        <source>--observer: %1 names the results of all observers in a summary; choose another id</source>
        <translation>--observer: %1 は集計で全観察者の結果を表す名前です。別の ID を選んでください</translation>
    </message>
    <message>
        <source>--out: %1 is not a folder</source>
        <translation>--out: %1 はフォルダーではありません</translation>
    </message>
    <message>
        <source>--screen %1: there is no such screen; the screens are 0 to %2</source>
        <translation>--screen %1: その画面はありません。画面は 0 から %2 までです</translation>
    </message>
    <message>
        <source>screen %1 (%2) is %3 x %4 device pixels: too small to show the two 400 x 400 images side by side at 1:1 with a jitter of %5 px, which takes %6 x %7</source>
        <translation>画面 %1（%2）は %3 x %4 デバイスピクセルで、400 x 400 の画像 2 枚を %5 px の揺らぎつきで 1:1 で並べるには小さすぎます（%6 x %7 必要です）</translation>
    </message>
    <message>
        <source>screen %1 (%2) is %3 x %4 device pixels: too small to show the two 400 x 400 images side by side at 1:1, which takes %5 x %6</source>
        <translation>画面 %1（%2）は %3 x %4 デバイスピクセルで、400 x 400 の画像 2 枚を 1:1 で並べるには小さすぎます（%5 x %6 必要です）</translation>
    </message>
    <message>
        <source>A new session writes, in --out, &lt;observer&gt;_&lt;UTC time&gt;.csv (a row per confirmed
trial, on disk before the next trial appears), its _plan.csv, _session.json and
_steps.csv (each step, pause, F1, break and stop, with its attempt: 1, one more
for each --resume, a &quot;killed&quot; row for an attempt that was killed, and the UTC
time), then shows the instructions full screen on --screen. A name already
taken in that second gets -2, -3, ... after the time. A session that runs cannot
be resumed by a second yabane-session. --resume refuses rows changed since they
were written (their images are drawn again) and session files that are symbolic
links; an incomplete last row is cut off, its bytes kept in &lt;data file&gt;.partial.

Keys: Right / Left lengthen / shorten the comparison (with Shift by the coarse
step), Up / Down its height when the design adjusts it, the mouse wheel steps
the length finely, Backspace undoes a step, Space or Enter confirms, Escape
pauses (Escape again stops), F1 shows the instructions. A forced-choice design
(procedure constant, staircase or quest): Left / Right answer which of the two
looks longer, with no undo; with exposure_ms the images go after that long and
the answer is still taken.

The observer reads the session&apos;s texts in the design&apos;s &quot;language&quot; (ja, the
default, or en); the design&apos;s own instructions are shown as written. The
closing screen thanks the observer and says that every trial is saved; it
shows their results (a table and a plot) only with &quot;show_results&quot;: true.

Exit status: 0 the session ended or was stopped, 1 a file could not be written,
2 bad arguments or bad input (then nothing is written). What is found wrong
before the session&apos;s window opens (a session that runs already, changed rows,
a bad file) is told on stderr alone: no window opens.</source>
        <translation>新しいセッションは --out に &lt;観察者&gt;_&lt;UTC 時刻&gt;.csv（確定した試行ごとに 1 行。次の試行が
出る前にディスクに書かれます）と、その _plan.csv、_session.json、_steps.csv（各ステップ、
一時停止、F1、休憩、中止を、その回の番号（最初が 1、--resume のたびに 1 つ増えます）、強制終了
された回の &quot;killed&quot; 行、UTC 時刻とともに）を書き、--screen の画面に教示を全画面で表示します。
同じ秒にすでにある名前には時刻の後に -2、-3、... が付きます。実行中のセッションを別の
yabane-session で再開することはできません。--resume は、書かれた後に変えられた行（画像を描き
直して確かめます）と、シンボリックリンクのセッションファイルを拒否します。不完全な最終行は
切り取られ、そのバイトは &lt;データファイル&gt;.partial に残ります。

キー: → / ← で比較刺激を長く / 短く（Shift を押しながらで粗いステップ）、デザインが高さを調整
するときは ↑ / ↓ で高さ、マウスホイールで長さを細かく、Backspace でひとつ前に戻す、スペースか
Enter で確定、Esc で一時停止（もう一度 Esc で中止）、F1 で教示を表示します。強制選択のデザイン
（procedure が constant、staircase、quest）では、← / → でどちらが長く見えるかを答えます（戻せ
ません）。exposure_ms があれば、その時間の後に画像は消え、その後も回答を受け付けます。

観察者が読むセッションの文字はデザインの &quot;language&quot;（既定の ja か en）で表示されます。デザインに
書かれた教示はそのまま表示します。終了画面は観察者にお礼を述べ、すべての試行が保存されたことを
伝えます。結果（表と図）は &quot;show_results&quot;: true のときだけ表示します。

終了ステータス: 0 セッションが終わったか中止された、1 ファイルを書けなかった、2 引数か入力が
不正（このとき何も書きません）。セッションのウィンドウが開く前に見つかった問題（すでに実行中の
セッション、変えられた行、不正なファイル）は標準エラーにだけ伝え、ウィンドウは開きません。</translation>
    </message>
    <message>
        <source>Runs an observer session of a study: the trials of its plan, full screen, each answer on disk
before the next trial; or, with --calibrate, measures the screen&apos;s pixels per mm.</source>
        <translation>研究の観察セッションを実行します: 計画の試行を全画面で行い、各回答を次の試行の前に
ディスクに書きます。--calibrate では画面の 1 mm あたりのピクセル数を測ります。</translation>
    </message>
    <message>
        <source>design file (.json) or conditions file (.csv)</source>
        <translation>デザインファイル（.json）または条件ファイル（.csv）</translation>
    </message>
    <message>
        <source>the observer&apos;s id; it starts the name of each file of the session</source>
        <translation>観察者の ID。セッションの各ファイル名の先頭になります</translation>
    </message>
    <message>
        <source>folder for a new session&apos;s files (default: the current folder)</source>
        <translation>新しいセッションのファイルを置くフォルダ（既定: 現在のフォルダ）</translation>
    </message>
    <message>
        <source>the screen to use, counted from 0 (default 0)</source>
        <translation>使う画面。0 から数えます（既定 0）</translation>
    </message>
    <message>
        <source>go on with the session of this data file, from its first trial without a row (DESIGN: the recorded one)</source>
        <translation>このデータファイルのセッションを、行のない最初の試行から続けます（DESIGN: 記録されたもの）</translation>
    </message>
    <message>
        <source>measure the screen&apos;s pixels per mm with an ID-1 card (85.60 x 53.98 mm) and store them</source>
        <translation>ID-1 カード（85.60 x 53.98 mm）で画面の 1 mm あたりのピクセル数を測って保存します</translation>
    </message>
    <message>
        <source>with --calibrate: the language of its texts, ja (default) or en</source>
        <translation>--calibrate のとき: その文字の言語。ja（既定）または en</translation>
    </message>
</context>
</TS>
