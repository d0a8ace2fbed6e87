<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>cli</name>
    <message>
        <source>Write the test image of every condition as &lt;condition&gt;.bmp, and manifest.csv, into a folder.</source>
        <translation>すべての条件のテスト画像を &lt;条件&gt;.bmp として、manifest.csv とともにフォルダーに書き出します。</translation>
    </message>
    <message>
        <source>the folder, made if missing</source>
        <translation>書き出し先のフォルダー（なければ作ります）</translation>
    </message>
    <message>
        <source>%1 images and %2 written to %3</source>
        <translation>画像 %1 枚と %2 を %3 に書き出しました</translation>
    </message>
    <message>
        <source>Print the trial plan of a design as CSV.</source>
        <translation>デザインの試行計画を CSV で出力します。</translation>
    </message>
    <message>
        <source>seed of the plan, in place of the design&apos;s</source>
        <translation>試行計画のシード（デザインのシードの代わりに使います）</translation>
    </message>
    <message>
        <source>the observer whose plan it is, where the design counterbalances blocks by observer</source>
        <translation>試行計画の観察者（デザインがブロックを観察者ごとにカウンターバランスする場合）</translation>
    </message>
    <message>
        <source>from --seed</source>
        <translation>--seed による</translation>
    </message>
    <message>
        <source>from the design</source>
        <translation>デザインによる</translation>
    </message>
    <message>
        <source>drawn afresh</source>
        <translation>新たに抽選</translation>
    </message>
    <message>
        <source>seed %1 (%2)</source>
        <translation>シード %1（%2）</translation>
    </message>
    <message>
        <source>--seed: %1 is not a whole number from 0 to 18446744073709551615</source>
        <translation>--seed: %1 は 0 から 18446744073709551615 までの整数ではありません</translation>
    </message>
    <message>
        <source>the output %1 is the input %2: it would be overwritten</source>
        <translation>出力 %1 は入力 %2 と同じファイルです: 上書きされてしまいます</translation>
    </message>
    <message>
        <source>the outputs %1 and %2 are one file</source>
        <translation>出力 %1 と %2 は同じファイルです</translation>
    </message>
    <message>
        <source>standard output goes to the input %1</source>
        <translation>標準出力が入力 %1 に向いています</translation>
    </message>
    <message>
        <source>design file (.json) or conditions file (.csv)</source>
        <translation>デザインファイル（.json）または条件ファイル（.csv）</translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation>標準出力に書き込めません</translation>
    </message>
    <message>
        <source>Plans a study, exports its stimulus set, verifies its files and summarises its results.</source>
        <translation>研究の試行計画を立て、刺激セットを書き出し、ファイルを検証し、結果を集計します。</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 a file could not be written or a verification failed,
2 bad arguments or bad input (then nothing is written).</source>
        <translation>終了ステータス: 0 完了、1 ファイルを書き込めなかったか検証で違いが見つかった、
2 引数または入力の誤り（何も書き込みません）。</translation>
    </message>
    <message>
        <source>Re-render the images that a manifest or a session&apos;s data file records and compare; in a data file, also work out each row&apos;s error_px, error_pct, final_length_mm and error_deg again from its other columns (to nine significant digits). Exit status 1 when a row differs, each listed with its file and line.</source>
        <translation>マニフェストまたはセッションのデータファイルに記録された画像を描き直して比較します。データファイルでは各行の error_px、error_pct、final_length_mm、error_deg もほかの列から計算し直します（有効数字 9 桁）。違う行があれば、ファイルと行を挙げて終了ステータス 1 で終わります。</translation>
    </message>
    <message>
        <source>manifest.csv of an export, or a session&apos;s data file</source>
        <translation>エクスポートの manifest.csv、またはセッションのデータファイル</translation>
    </message>
    <message>
        <source>%1 row</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>%1 verified</source>
        <translation>%1 を検証しました</translation>
    </message>
    <message>
        <source>%1 of %2 differ</source>
        <translation>%2 のうち %1 行が違います</translation>
    </message>
</context>
</TS>
