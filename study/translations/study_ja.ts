<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>study</name>
    <message>
        <source>%1: key %2: %3</source>
        <translation>%1: キー %2: %3</translation>
    </message>
    <message>
        <source>%1:%2: column %3: %4</source>
        <translation>%1:%2: 列 %3: %4</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>%1: column %2: %3</source>
        <translation>%1: 列 %2: %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 is none of %2 or 0-%3</source>
        <translation>%1 は %2 のどれでも 0-%3 でもありません</translation>
    </message>
    <message>
        <source>%1 is not an angle in degrees above 0 and below 180, as 3deg</source>
        <translation>%1 は 0 より大きく 180 未満の度単位の角度（3deg など）ではありません</translation>
    </message>
    <message>
        <source>%1 is not a number of repetitions from 1 to %2</source>
        <translation>%1 は 1 から %2 までの繰り返し回数ではありません</translation>
    </message>
    <message>
        <source>a condition needs a label</source>
        <translation>条件にはラベルが必要です</translation>
    </message>
    <message>
        <source>%1 cannot be a file name: %2</source>
        <translation>%1 はファイル名にできません: %2</translation>
    </message>
    <message>
        <source>%1 is also the label on line %2</source>
        <translation>%1 は %2 行目のラベルと同じです</translation>
    </message>
    <message>
        <source>%1 names the same file as %2 on line %3 on a file system that ignores case or Unicode normalisation</source>
        <translation>%1 は、大文字小文字や Unicode 正規化を区別しないファイルシステムでは %3 行目の %2 と同じファイルを指します</translation>
    </message>
    <message>
        <source>unknown column; the columns are %1</source>
        <translation>不明な列です。列は %1 です</translation>
    </message>
    <message>
        <source>the column is given twice</source>
        <translation>同じ列が 2 回あります</translation>
    </message>
    <message>
        <source>no &apos;condition&apos; column</source>
        <translation>&apos;condition&apos; 列がありません</translation>
    </message>
    <message>
        <source>no conditions under the header</source>
        <translation>ヘッダーの下に条件がありません</translation>
    </message>
    <message>
        <source>every condition needs a block where the file has a &apos;block&apos; column</source>
        <translation>&apos;block&apos; 列のあるファイルでは、どの条件にもブロックが必要です</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>%1 から %2 までの整数</translation>
    </message>
    <message>
        <source>must be %1</source>
        <translation>%1 でなければなりません</translation>
    </message>
    <message>
        <source>%1 is not %2</source>
        <translation>%1 は %2 ではありません</translation>
    </message>
    <message>
        <source>must be a number above 0</source>
        <translation>0 より大きい数でなければなりません</translation>
    </message>
    <message>
        <source>must be a text in double quotes</source>
        <translation>二重引用符で囲んだ文字列でなければなりません</translation>
    </message>
    <message>
        <source>must be one of %1</source>
        <translation>%1 のいずれかでなければなりません</translation>
    </message>
    <message>
        <source>must be [min, max], two whole numbers of pixels</source>
        <translation>[min, max]（ピクセル数を表す 2 つの整数）でなければなりません</translation>
    </message>
    <message>
        <source>the max is below the min %1</source>
        <translation>max が min の %1 より小さくなっています</translation>
    </message>
    <message>
        <source>must be true or false</source>
        <translation>true か false でなければなりません</translation>
    </message>
    <message>
        <source>must be a list of block names, [&quot;a&quot;, &quot;b&quot;]</source>
        <translation>ブロック名のリスト（[&quot;a&quot;, &quot;b&quot;] など）でなければなりません</translation>
    </message>
    <message>
        <source>a block&apos;s name is not empty</source>
        <translation>ブロック名は空にできません</translation>
    </message>
    <message>
        <source>%1 is listed twice</source>
        <translation>%1 が 2 回挙げられています</translation>
    </message>
    <message>
        <source>a path cannot hold the character \u0000</source>
        <translation>パスに文字 \u0000 は使えません</translation>
    </message>
    <message>
        <source>must be a whole number from 0 to 18446744073709551615</source>
        <translation>0 から 18446744073709551615 までの整数でなければなりません</translation>
    </message>
    <message>
        <source>given twice</source>
        <translation>2 回指定されています</translation>
    </message>
    <message>
        <source>not JSON: %1</source>
        <translation>JSON ではありません: %1</translation>
    </message>
    <message>
        <source>a design is a JSON object, { ... }</source>
        <translation>デザインは JSON オブジェクト（{ ... }）です</translation>
    </message>
    <message>
        <source>unknown key; the keys are %1</source>
        <translation>不明なキーです。キーは %1 です</translation>
    </message>
    <message>
        <source>missing: the path of the conditions file</source>
        <translation>条件ファイルのパスがありません</translation>
    </message>
    <message>
        <source>condition %1: %2deg</source>
        <translation>条件 %1: %2deg</translation>
    </message>
    <message>
        <source>%1 needs the design&apos;s viewing_distance_mm</source>
        <translation>%1 にはデザインの viewing_distance_mm が必要です</translation>
    </message>
    <message>
        <source>%1 needs the screen&apos;s pixels per mm: the design&apos;s px_per_mm or a calibration</source>
        <translation>%1 には画面の 1 mm あたりのピクセル数（デザインの px_per_mm またはキャリブレーション）が必要です</translation>
    </message>
    <message>
        <source>%1 is beyond any length in pixels</source>
        <translation>%1 はピクセルで表せる長さを超えています</translation>
    </message>
    <message>
        <source>condition %1 has %2 trials, which do not split equally into ascending and descending series; give an even number, or allow one more of either series with the design&apos;s &quot;series_split&quot;: &quot;allow_unequal&quot;</source>
        <translation>条件 %1 の試行数 %2 は上昇系列と下降系列に等分できません。偶数にするか、デザインの &quot;series_split&quot;: &quot;allow_unequal&quot; でどちらかの系列が 1 回多いことを許してください</translation>
    </message>
    <message>
        <source>the conditions file has no &apos;block&apos; column</source>
        <translation>条件ファイルに &apos;block&apos; 列がありません</translation>
    </message>
    <message>
        <source>%1 is no block of the conditions file</source>
        <translation>%1 は条件ファイルのブロックではありません</translation>
    </message>
    <message>
        <source>the block %1 is not listed</source>
        <translation>ブロック %1 が挙げられていません</translation>
    </message>
    <message>
        <source>%1 is neither ascending nor descending</source>
        <translation>%1 は ascending でも descending でもありません</translation>
    </message>
    <message>
        <source>%1 is neither 1 nor 0</source>
        <translation>%1 は 1 でも 0 でもありません</translation>
    </message>
    <message>
        <source>%1 is neither left nor right</source>
        <translation>%1 は left でも right でもありません</translation>
    </message>
    <message>
        <source>the design counterbalances its blocks by observer, and the observer id %1 ends in no number from 1 (as S01, S02, ...)</source>
        <translation>デザインはブロックの順序を観察者ごとにカウンターバランスしますが、観察者 ID %1 が 1 以上の数（S01、S02 など）で終わっていません</translation>
    </message>
    <message>
        <source>trial %1 where trial %2 comes next</source>
        <translation>次は試行 %2 のはずが試行 %1 になっています</translation>
    </message>
    <message>
        <source>practice: %1 trials first</source>
        <translation>練習: 最初に %1 試行</translation>
    </message>
    <message>
        <source>%1: %2 ascending, %3 descending</source>
        <translation>%1: 上昇系列 %2、下降系列 %3</translation>
    </message>
    <message>
        <source>%1: cannot create</source>
        <translation>%1: 作成できません</translation>
    </message>
    <message>
        <source>%1: cannot create: every name for a copy is taken</source>
        <translation>%1: 作成できません: コピー用の名前がすべて使われています</translation>
    </message>
    <message>
        <source>%1: cannot read its incomplete last line</source>
        <translation>%1: 不完全な最終行を読めません</translation>
    </message>
    <message>
        <source>%1: cannot write</source>
        <translation>%1: 書き込めません</translation>
    </message>
    <message>
        <source>%1: cannot put the new file&apos;s name on the disk (its folder cannot be synced)</source>
        <translation>%1: 新しいファイルの名前をディスクに書き込めません（フォルダーを同期できません）</translation>
    </message>
    <message>
        <source>%1: cannot open</source>
        <translation>%1: 開けません</translation>
    </message>
    <message>
        <source>%1: cannot read</source>
        <translation>%1: 読めません</translation>
    </message>
    <message>
        <source>%1: not a regular file</source>
        <translation>%1: 通常のファイルではありません</translation>
    </message>
    <message>
        <source>%1: cannot cut off its incomplete last line</source>
        <translation>%1: 不完全な最終行を切り取れません</translation>
    </message>
    <message>
        <source>%1: cannot cut off a part-written line</source>
        <translation>%1: 書きかけの行を切り取れません</translation>
    </message>
    <message>
        <source>%1: cannot write to the disk</source>
        <translation>%1: ディスクに書き込めません</translation>
    </message>
    <message>
        <source>a quote inside a field that does not start with one</source>
        <translation>引用符で始まらないフィールドの中に引用符があります</translation>
    </message>
    <message>
        <source>a quoted field that is never closed</source>
        <translation>引用符で始まるフィールドが閉じられていません</translation>
    </message>
    <message>
        <source>text after the closing quote of a field</source>
        <translation>フィールドの閉じ引用符の後に文字があります</translation>
    </message>
    <message>
        <source>data file</source>
        <translation>データファイル</translation>
    </message>
    <message>
        <source>plan</source>
        <translation>試行計画</translation>
    </message>
    <message>
        <source>steps file</source>
        <translation>ステップファイル</translation>
    </message>
    <message>
        <source>manifest</source>
        <translation>マニフェスト</translation>
    </message>
    <message>
        <source>session record</source>
        <translation>セッション記録</translation>
    </message>
    <message>
        <source>summary</source>
        <translation>集計</translation>
    </message>
    <message>
        <source>version 1</source>
        <translation>バージョン 1</translation>
    </message>
    <message>
        <source>versions 1 to %1</source>
        <translation>バージョン 1 から %1</translation>
    </message>
    <message>
        <source>a %1 written by a later yabane needs that yabane to read it</source>
        <translation>新しい yabane で書かれた%1は、その yabane でなければ読めません</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>空です</translation>
    </message>
    <message>
        <source>it names a folder</source>
        <translation>フォルダーを指しています</translation>
    </message>
    <message>
        <source>it is longer than %1 bytes</source>
        <translation>%1 バイトより長くなっています</translation>
    </message>
    <message>
        <source>it is not valid UTF-8</source>
        <translation>正しい UTF-8 ではありません</translation>
    </message>
    <message>
        <source>it holds a slash</source>
        <translation>スラッシュを含んでいます</translation>
    </message>
    <message>
        <source>it holds a control character</source>
        <translation>制御文字を含んでいます</translation>
    </message>
    <message>
        <source>not JSON: a NUL byte at line %1, column %2</source>
        <translation>JSON ではありません: %1 行 %2 桁目に NUL バイトがあります</translation>
    </message>
    <message>
        <source>a text cannot hold the character \u0000</source>
        <translation>文字列に文字 \u0000 は使えません</translation>
    </message>
    <message>
        <source>a number from %1 to %2</source>
        <translation>%1 から %2 までの数</translation>
    </message>
    <message>
        <source>not a regular file: a FIFO or a device is read only as standard input, &apos;-&apos;</source>
        <translation>通常のファイルではありません: FIFO やデバイスは標準入力 &apos;-&apos; としてのみ読めます</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>読めません: %1</translation>
    </message>
    <message>
        <source>%1 is not a number</source>
        <translation>%1 は数ではありません</translation>
    </message>
    <message>
        <source>%1 is not a SHA-256 in lower-case hex</source>
        <translation>%1 は小文字 16 進の SHA-256 ではありません</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>空です</translation>
    </message>
    <message>
        <source>no header row</source>
        <translation>ヘッダー行がありません</translation>
    </message>
    <message>
        <source>%1 holds a NUL byte</source>
        <translation>%1 は NUL バイトを含んでいます</translation>
    </message>
    <message>
        <source>field %1 is not version %2&apos;s &apos;%3&apos;</source>
        <translation>フィールド %1 がバージョン %2 の &apos;%3&apos; ではありません</translation>
    </message>
    <message>
        <source>it has %1 fields where version %2 has %3</source>
        <translation>フィールドが %1 個ありますが、バージョン %2 では %3 個です</translation>
    </message>
    <message>
        <source>the header is not that of a %1 version this build reads (%2 %3): %4; %5. The header of version %6: %7</source>
        <translation>ヘッダーが、このビルドで読める%1のバージョン（%2 %3）のものではありません: %4。%5。バージョン %6 のヘッダー: %7</translation>
    </message>
    <message>
        <source>%1 fields where the header has %2</source>
        <translation>フィールドが %1 個ありますが、ヘッダーでは %2 個です</translation>
    </message>
    <message>
        <source>%1 is not a whole number in range</source>
        <translation>%1 は範囲内の整数ではありません</translation>
    </message>
    <message>
        <source>must be an object</source>
        <translation>オブジェクトでなければなりません</translation>
    </message>
    <message>
        <source>is missing</source>
        <translation>がありません</translation>
    </message>
    <message>
        <source>must be a text</source>
        <translation>文字列でなければなりません</translation>
    </message>
    <message>
        <source>must be a number</source>
        <translation>数でなければなりません</translation>
    </message>
    <message>
        <source>%1 is not &quot;%2&quot;</source>
        <translation>%1 は &quot;%2&quot; ではありません</translation>
    </message>
    <message>
        <source>version %1 of %2</source>
        <translation>%2 のバージョン %1</translation>
    </message>
    <message>
        <source>%1 is newer than this build reads (%2); %3</source>
        <translation>%1 はこのビルドで読めるもの（%2）より新しいです。%3</translation>
    </message>
    <message>
        <source>%1 was never written; this build reads %2</source>
        <translation>%1 は書かれたことがありません。このビルドで読めるのは %2 です</translation>
    </message>
    <message>
        <source>must be &quot;design&quot;, &quot;calibration&quot; or &quot;none&quot;</source>
        <translation>&quot;design&quot;、&quot;calibration&quot;、&quot;none&quot; のいずれかでなければなりません</translation>
    </message>
    <message>
        <source>is not &quot;yabane-session&quot;</source>
        <translation>が &quot;yabane-session&quot; ではありません</translation>
    </message>
    <message>
        <source>must be &quot;design&quot; or &quot;drawn&quot;</source>
        <translation>&quot;design&quot; か &quot;drawn&quot; でなければなりません</translation>
    </message>
    <message>
        <source>must be a list</source>
        <translation>リストでなければなりません</translation>
    </message>
    <message>
        <source>%1: locked by another program</source>
        <translation>%1: 別のプログラムがロックしています</translation>
    </message>
    <message>
        <source>%1: %2 sessions of the observer started in this second</source>
        <translation>%1: この 1 秒間にこの観察者のセッションが %2 個始まっています</translation>
    </message>
    <message>
        <source>not the name of a session&apos;s data file (&lt;session&gt;.csv)</source>
        <translation>セッションのデータファイルの名前（&lt;セッション&gt;.csv）ではありません</translation>
    </message>
    <message>
        <source>a symbolic link: a session&apos;s files are never read or written through one</source>
        <translation>シンボリックリンクです: セッションのファイルはリンクを通して読み書きしません</translation>
    </message>
    <message>
        <source>the session is running: another yabane-session has it open</source>
        <translation>セッションは実行中です: 別の yabane-session が開いています</translation>
    </message>
    <message>
        <source>the %1 has changed since the session started (SHA-256 %2 in the record, %3 now)</source>
        <translation>%1がセッション開始後に変更されています（SHA-256 は記録では %2、現在は %3）</translation>
    </message>
    <message>
        <source>the file has %1, %2 gives %3: the row has been changed since it was written</source>
        <translation>ファイルには %1 とありますが、%2から得られるのは %3 です: 行が書き込み後に変更されています</translation>
    </message>
    <message>
        <source>the test image of the plan&apos;s condition %1, re-rendered,</source>
        <translation>試行計画の条件 %1 のテスト画像を描き直したもの</translation>
    </message>
    <message>
        <source>the comparison image at the row&apos;s final_length %1 and final_height %2, re-rendered,</source>
        <translation>行の final_length %1 と final_height %2 で比較画像を描き直したもの</translation>
    </message>
    <message>
        <source>the row&apos;s other columns</source>
        <translation>行のほかの列</translation>
    </message>
    <message>
        <source>not the record&apos;s observer &apos;%1&apos;</source>
        <translation>記録の観察者 &apos;%1&apos; ではありません</translation>
    </message>
    <message>
        <source>not the record&apos;s session &apos;%1&apos;</source>
        <translation>記録のセッション &apos;%1&apos; ではありません</translation>
    </message>
    <message>
        <source>not the record&apos;s seed %1</source>
        <translation>記録のシード %1 ではありません</translation>
    </message>
    <message>
        <source>more rows than the plan has trials</source>
        <translation>行が試行計画の試行数より多くなっています</translation>
    </message>
    <message>
        <source>the row of trial %1 is not that trial of the plan</source>
        <translation>試行 %1 の行が試行計画のその試行と一致しません</translation>
    </message>
    <message>
        <source>every trial of the plan has a row: the session is complete</source>
        <translation>試行計画のすべての試行に行があります: セッションは完了しています</translation>
    </message>
    <message>
        <source>the record is that of session &apos;%1&apos;</source>
        <translation>記録はセッション &apos;%1&apos; のものです</translation>
    </message>
    <message>
        <source>design</source>
        <translation>デザイン</translation>
    </message>
    <message>
        <source>conditions file</source>
        <translation>条件ファイル</translation>
    </message>
    <message>
        <source>not the plan of the recorded design and seed %1</source>
        <translation>記録されたデザインとシード %1 の試行計画ではありません</translation>
    </message>
    <message>
        <source>%1 is not a UTC time such as 2026-12-17T10:15:03.250Z</source>
        <translation>%1 は UTC 時刻（2026-12-17T10:15:03.250Z など）ではありません</translation>
    </message>
    <message>
        <source>neither a manifest (file,sha256,...) nor a data file (observer,session,...)</source>
        <translation>マニフェスト（file,sha256,...）でもデータファイル（observer,session,...）でもありません</translation>
    </message>
    <message>
        <source>is a symbolic link: an export writes no file through a link (remove it)</source>
        <translation>はシンボリックリンクです: エクスポートはリンクを通してファイルを書きません（リンクを削除してください）</translation>
    </message>
    <message>
        <source>%1: another export is writing into this folder</source>
        <translation>%1: 別のエクスポートがこのフォルダーに書き込んでいます</translation>
    </message>
    <message>
        <source>%1 appears twice (the same data file given twice?)</source>
        <translation>%1 が 2 回現れます（同じデータファイルを 2 回指定していませんか？）</translation>
    </message>
    <message>
        <source>%1 is not a list of flags as &quot;%2&quot;</source>
        <translation>%1 は &quot;%2&quot; のようなフラグのリストではありません</translation>
    </message>
    <message>
        <source>observer %1, condition %2: %3 is not a finite number; the px_per_mm or viewing_distance_mm of its data rows is out of range</source>
        <translation>観察者 %1、条件 %2: %3 が有限の数になりません。そのデータ行の px_per_mm または viewing_distance_mm が範囲外です</translation>
    </message>
    <message>
        <source>session %1 trial %2</source>
        <translation>セッション %1 の試行 %2</translation>
    </message>
    <message>
        <source>%1: the observer name %2 is kept for the rows across observers</source>
        <translation>%1: 観察者名 %2 は観察者全体の行のために予約されています</translation>
    </message>
    <message>
        <source>%1: condition %2 has other parameters than in %3</source>
        <translation>%1: 条件 %2 のパラメータが %3 と異なります</translation>
    </message>
    <message>
        <source>an empty field</source>
        <translation>空のセル</translation>
    </message>
    <message>
        <source>column %1: the file has %2, the row&apos;s other columns give %3</source>
        <translation>列 %1: ファイルには %2 とありますが、行の他の列からは %3 になります</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>sha256 %1 is not the re-rendered image&apos;s %2</source>
        <translation>sha256 %1 は描き直した画像の %2 ではありません</translation>
    </message>
    <message>
        <source>%1 differs from the re-rendered image (its sha256 is %2)</source>
        <translation>%1 は描き直した画像と異なります（その sha256 は %2）</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読めません: %2</translation>
    </message>
    <message>
        <source>test_sha256 %1 is not the re-rendered test image&apos;s %2</source>
        <translation>test_sha256 %1 は描き直したテスト画像の %2 ではありません</translation>
    </message>
    <message>
        <source>comparison_sha256 %1 is not the re-rendered comparison image&apos;s %2</source>
        <translation>comparison_sha256 %1 は描き直した比較画像の %2 ではありません</translation>
    </message>
    <message>
        <source>trial %1: %2</source>
        <translation>試行 %1: %2</translation>
    </message>
    <message>
        <source>a counts table has the columns %1, %2 and %3, and optionally %4 and %5</source>
        <translation>度数表の列は %1、%2、%3 と、任意で %4、%5 です</translation>
    </message>
    <message>
        <source>not a column of a counts table: %1</source>
        <translation>度数表の列ではありません。%1</translation>
    </message>
    <message>
        <source>this column stands twice in the header</source>
        <translation>この列がヘッダーに 2 回あります</translation>
    </message>
    <message>
        <source>no column %1: %2</source>
        <translation>列 %1 がありません。%2</translation>
    </message>
    <message>
        <source>%1 is not a number of trials above 0</source>
        <translation>%1 は 0 より大きい試行数ではありません</translation>
    </message>
    <message>
        <source>the observer name %1 is kept for the rows across observers</source>
        <translation>観察者名 %1 は観察者全体の行のために予約されています</translation>
    </message>
    <message>
        <source>%1 is not a count from 0 to n (%2)</source>
        <translation>%1 は 0 から n（%2）までの回数ではありません</translation>
    </message>
    <message>
        <source>observer %1, condition %2</source>
        <translation>観察者 %1、条件 %2</translation>
    </message>
    <message>
        <source>%1: %2 level; a psychometric function needs at least two different levels</source>
        <translation>%1: 水準が %2 個です。心理測定関数には異なる水準が 2 個以上必要です</translation>
    </message>
    <message>
        <source>%1: the level %2 is not above 0, as the Weibull needs</source>
        <translation>%1: 水準 %2 が 0 より大きくありません。ワイブル関数には 0 より大きい水準が必要です</translation>
    </message>
    <message>
        <source>%1: %2 is not a finite number; the levels are too far apart</source>
        <translation>%1: %2 が有限の数になりません。水準どうしが離れすぎています</translation>
    </message>
    <message>
        <source>%1 is not a forced-choice procedure (constant, staircase, quest)</source>
        <translation>%1 は強制選択の手続き（constant、staircase、quest）ではありません</translation>
    </message>
    <message>
        <source>%1 is not a staircase&apos;s number, 1 or more</source>
        <translation>%1 は階段の番号（1 以上）ではありません</translation>
    </message>
    <message>
        <source>%1: %2 levels x %3 reps, %4 trials</source>
        <translation>%1: %2 水準 × %3 回、%4 試行</translation>
    </message>
    <message>
        <source>%1: 1 staircase, at most %2 trials</source>
        <translation>%1: 階段 1 本、最大 %2 試行</translation>
    </message>
    <message>
        <source>%1: %2 staircases, at most %3 trials</source>
        <translation>%1: 階段 %2 本、最大 %3 試行</translation>
    </message>
    <message>
        <source>%1: QUEST+, %2 trials</source>
        <translation>%1: QUEST+、%2 試行</translation>
    </message>
    <message>
        <source>must be a list of whole numbers, [1, 2]</source>
        <translation>整数のリスト（[1, 2] など）でなければなりません</translation>
    </message>
    <message>
        <source>must be a list of numbers, [0.5, 1]</source>
        <translation>数のリスト（[0.5, 1] など）でなければなりません</translation>
    </message>
    <message>
        <source>must be an object, { ... }</source>
        <translation>オブジェクト（{ ... }）でなければなりません</translation>
    </message>
    <message>
        <source>must be a list of staircases, [{&quot;start_px&quot;: 30, ...}, ...]</source>
        <translation>階段のリスト（[{&quot;start_px&quot;: 30, ...}, ...] など）でなければなりません</translation>
    </message>
    <message>
        <source>must list at least one level</source>
        <translation>水準を少なくとも 1 つ挙げなければなりません</translation>
    </message>
    <message>
        <source>the levels are in ascending order, each once: %1 follows %2</source>
        <translation>水準は昇順に 1 回ずつ挙げます: %2 の後に %1 があります</translation>
    </message>
    <message>
        <source>belongs to the procedure %1, and this design&apos;s is &quot;%2&quot;</source>
        <translation>手続き %1 のキーですが、このデザインの手続きは &quot;%2&quot; です</translation>
    </message>
    <message>
        <source>missing: the procedure &quot;constant&quot; shows the comparison at these levels</source>
        <translation>ありません: 手続き &quot;constant&quot; はこの水準で比較刺激を示します</translation>
    </message>
    <message>
        <source>forced-choice plan</source>
        <translation>強制選択の試行計画</translation>
    </message>
    <message>
        <source>forced-choice data file</source>
        <translation>強制選択のデータファイル</translation>
    </message>
    <message>
        <source>more rows than the plan and its answers have trials</source>
        <translation>試行計画とその回答から決まる試行より行が多くあります</translation>
    </message>
    <message>
        <source>the row of trial %1 is not what the plan and the answers before it give: expected %2</source>
        <translation>試行 %1 の行が、試行計画とそれまでの回答から決まるものと違います: 期待される行 %2</translation>
    </message>
    <message>
        <source>not the hash of the image drawn again: the row has been changed since it was written</source>
        <translation>描き直した画像のハッシュではありません: 行は書き込まれた後に変更されています</translation>
    </message>
    <message>
        <source>%1 is not an answer: 1 (the comparison looked longer) or 0 (it did not)</source>
        <translation>%1 は回答ではありません: 1（比較刺激が長く見えた）か 0（そうでない）です</translation>
    </message>
    <message>
        <source>table of psychometric fits</source>
        <translation>心理測定関数の当てはめ表</translation>
    </message>
    <message>
        <source>comparison of methods</source>
        <translation>測定法の比較</translation>
    </message>
    <message>
        <source>%1 is not normal, logistic or weibull</source>
        <translation>%1 は normal、logistic、weibull のいずれでもありません</translation>
    </message>
    <message>
        <source>not a zip archive: %1</source>
        <translation>zip アーカイブではありません: %1</translation>
    </message>
    <message>
        <source>entry %1 cannot be read: %2</source>
        <translation>%1 番目のエントリーを読めません: %2</translation>
    </message>
    <message>
        <source>%1 unpacks to more than this program reads (%2 bytes)</source>
        <translation>%1 は展開するとこのプログラムが読める量（%2 バイト）を超えます</translation>
    </message>
    <message>
        <source>column %1: %2</source>
        <translation>列 %1: %2</translation>
    </message>
    <message>
        <source>row %1: %2</source>
        <translation>%1 行目: %2</translation>
    </message>
    <message>
        <source>must be a number or a text</source>
        <translation>数か文字列でなければなりません</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>が空です</translation>
    </message>
    <message>
        <source>is not JSON text</source>
        <translation>が JSON テキストではありません</translation>
    </message>
    <message>
        <source>not jsPsych&apos;s data: JSON that is not a list of trials</source>
        <translation>jsPsych のデータではありません: 試行のリストではない JSON です</translation>
    </message>
    <message>
        <source>row %1: not a trial: a trial is a JSON object</source>
        <translation>%1 行目: 試行ではありません: 試行は JSON オブジェクトです</translation>
    </message>
    <message>
        <source>neither JSON nor CSV text: it holds NUL bytes</source>
        <translation>JSON でも CSV のテキストでもありません: NUL バイトを含んでいます</translation>
    </message>
    <message>
        <source>%1 is a version this build does not read (it reads %2); data written by a later yabane needs that yabane to read it</source>
        <translation>%1 はこのビルドで読めないバージョンです（読めるのは %2）。新しい yabane で書かれたデータは、その yabane でなければ読めません</translation>
    </message>
    <message>
        <source>%1 is not %2: not yabane&apos;s web data</source>
        <translation>%1 は %2 ではありません: yabane の Web データではありません</translation>
    </message>
    <message>
        <source>%1 is no trial of this build</source>
        <translation>%1 はこのビルドの試行ではありません</translation>
    </message>
    <message>
        <source>a %1 trial before any %2 trial: whose session it is cannot be known</source>
        <translation>%2 試行より前に %1 試行があります: どのセッションのものか分かりません</translation>
    </message>
    <message>
        <source>not yabane&apos;s web data: no trial of type %1 (jsPsych&apos;s JSON or CSV of a web study, or a JATOS results archive, is)</source>
        <translation>yabane の Web データではありません: 種類 %1 の試行がありません（Web 実験の jsPsych の JSON か CSV、または JATOS の結果アーカイブを指定してください）</translation>
    </message>
    <message>
        <source>must be an object of file names and texts</source>
        <translation>ファイル名と内容のオブジェクトでなければなりません</translation>
    </message>
    <message>
        <source>holds no text of the design&apos;s conditions file %1</source>
        <translation>デザインの条件ファイル %1 の内容がありません</translation>
    </message>
    <message>
        <source>%1 is not the session&apos;s participant %2</source>
        <translation>%1 はセッションの参加者 %2 ではありません</translation>
    </message>
    <message>
        <source>%1 is not the session %2</source>
        <translation>%1 はセッション %2 ではありません</translation>
    </message>
    <message>
        <source>%1 is not the session&apos;s seed %2</source>
        <translation>%1 はセッションのシード %2 ではありません</translation>
    </message>
    <message>
        <source>not what was drawn: %1</source>
        <translation>描かれたものと違います: %1</translation>
    </message>
    <message>
        <source>must be a whole number from 0 to 1000000</source>
        <translation>0 から 1000000 までの整数でなければなりません</translation>
    </message>
    <message>
        <source>%1 is not named as a session is: &quot;&lt;participant&gt;_&lt;UTC start&gt;&quot;, as %2_20261217T101500Z</source>
        <translation>%1 はセッションの名前（&quot;&lt;参加者&gt;_&lt;UTC 開始時刻&gt;&quot;、%2_20261217T101500Z など）ではありません</translation>
    </message>
    <message>
        <source>%1 is not a UTC time as 2026-12-17T10:15:03.250Z</source>
        <translation>%1 は UTC 時刻（2026-12-17T10:15:03.250Z など）ではありません</translation>
    </message>
    <message>
        <source>a %1 trial in a session of a design whose procedure is %2</source>
        <translation>手続きが %2 のデザインのセッションに %1 試行があります</translation>
    </message>
    <message>
        <source>a zip archive, but no JATOS results archive: it holds no study_result_*/comp-result_*/data.txt</source>
        <translation>zip アーカイブですが JATOS の結果アーカイブではありません: study_result_*/comp-result_*/data.txt がありません</translation>
    </message>
    <message>
        <source>the session %1 is also in %2: give each session once</source>
        <translation>セッション %1 は %2 にもあります: 各セッションは 1 回だけ指定してください</translation>
    </message>
    <message>
        <source>%1 is a symbolic link: a study folder holds files</source>
        <translation>%1 はシンボリックリンクです: 実験フォルダーにはファイルを置きます</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 は通常のファイルではありません</translation>
    </message>
    <message>
        <source>%1 is both a file of the page (study/) and of the folder</source>
        <translation>%1 はページ（study/）のファイルとフォルダーのファイルの両方にあります</translation>
    </message>
    <message>
        <source>holds no study/index.html: not the web build&apos;s assets (web/dist)</source>
        <translation>study/index.html がありません: Web ビルドのアセット（web/dist）ではありません</translation>
    </message>
    <message>
        <source>%1: a web study needs the conditions file at a path inside the design&apos;s folder (no &quot;..&quot;, not absolute), other than %2, %3 and %4</source>
        <translation>%1: Web 実験では、条件ファイルはデザインのフォルダー内のパス（&quot;..&quot; を含まない相対パス）で、%2、%3、%4 以外の名前でなければなりません</translation>
    </message>
    <message>
        <source>web study folder</source>
        <translation>Web 実験フォルダー</translation>
    </message>
</context>
</TS>
