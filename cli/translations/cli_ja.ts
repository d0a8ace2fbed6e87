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
    <message>
        <source>--plot: %1 does not end in .svg, .png or .pdf</source>
        <translation>--plot: %1 の拡張子が .svg、.png、.pdf のいずれでもありません</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>警告: %1</translation>
    </message>
    <message>
        <source>--strict: %1 derived cell disagrees with its row&apos;s other columns; nothing written</source>
        <translation>--strict: 派生列のセル %1 個が同じ行の他の列と一致しません。何も書き出していません</translation>
    </message>
    <message>
        <source>--strict: %1 derived cells disagree with their rows&apos; other columns; nothing written</source>
        <translation>--strict: 派生列のセル %1 個が同じ行の他の列と一致しません。何も書き出していません</translation>
    </message>
    <message>
        <source>%1 settings; %3 observers; %4 conditions; bootstrap of %5 resamples, seed %6</source>
        <translation>設定 %1 件、観察者 %3 人、条件 %4 個。ブートストラップ %5 回、シード %6</translation>
    </message>
    <message>
        <source>%1 settings (%2 practice trials among them); %3 observers; %4 conditions; bootstrap of %5 resamples, seed %6</source>
        <translation>設定 %1 件（うち練習試行 %2 件）、観察者 %3 人、条件 %4 個。ブートストラップ %5 回、シード %6</translation>
    </message>
    <message>
        <source>%1 settings (and %2 practice trials left out); %3 observers; %4 conditions; bootstrap of %5 resamples, seed %6</source>
        <translation>設定 %1 件（ほかに練習試行 %2 件を除外）、観察者 %3 人、条件 %4 個。ブートストラップ %5 回、シード %6</translation>
    </message>
    <message>
        <source>Print each observer&apos;s PSE per condition with 95 % intervals; write them as CSV and a plot.</source>
        <translation>観察者ごと・条件ごとの PSE を 95 % 区間とともに表示し、CSV と図に書き出します。</translation>
    </message>
    <message>
        <source>data files of observer sessions</source>
        <translation>観察セッションのデータファイル</translation>
    </message>
    <message>
        <source>write the table as CSV to this file, and beside it how it was made as JSON (the same name with .json for its extension: summary.csv, summary.json)</source>
        <translation>表をこのファイルに CSV で書き、その作り方を隣に JSON で書きます（拡張子を .json にした同じ名前: summary.csv と summary.json）</translation>
    </message>
    <message>
        <source>write the plot to this file: .svg, .png or .pdf</source>
        <translation>図をこのファイルに書きます: .svg、.png、.pdf</translation>
    </message>
    <message>
        <source>the plot&apos;s vertical axis: length (the comparison&apos;s final length, px), ce (the constant error, final length - shaft length, px) or ce_pct (the constant error in % of the shaft length); each with its 95 % t interval</source>
        <translation>図の縦軸: length（比較刺激の最終の長さ、px）、ce（恒常誤差、最終の長さ − 主線の長さ、px）、ce_pct（主線の長さに対する恒常誤差の %）。いずれも 95 % t 区間つき</translation>
    </message>
    <message>
        <source>the plot&apos;s texts: ja (Japanese) or en (English)</source>
        <translation>図の文字: ja（日本語）または en（英語）</translation>
    </message>
    <message>
        <source>resamples of the bootstrap interval (0: none)</source>
        <translation>ブートストラップ区間の再標本数（0: なし）</translation>
    </message>
    <message>
        <source>seed of the bootstrap [%1]</source>
        <translation>ブートストラップのシード [%1]</translation>
    </message>
    <message>
        <source>rows and panels by condition or by observer</source>
        <translation>行とパネルを条件ごと（condition）または観察者ごと（observer）に並べます</translation>
    </message>
    <message>
        <source>count practice trials too (left out by default)</source>
        <translation>練習試行も数えます（既定では除外）</translation>
    </message>
    <message>
        <source>refuse (exit status 2, nothing written) data files with a row whose error_px, error_pct, final_length_mm or error_deg disagrees with its other columns; without it, each such cell is a warning on stderr and the summary works from the other columns</source>
        <translation>error_px、error_pct、final_length_mm、error_deg が同じ行の他の列と一致しない行を含むデータファイルを拒否します（終了ステータス 2、何も書き出しません）。指定しなければ、そのセルごとに標準エラーへ警告し、集計は他の列から行います</translation>
    </message>
    <message>
        <source>--max-lapse: %1 is not a rate from 0 to below 0.5</source>
        <translation>--max-lapse: %1 は 0 以上 0.5 未満の率ではありません</translation>
    </message>
    <message>
        <source>--guess: %1 is not a rate from 0 to below 1</source>
        <translation>--guess: %1 は 0 以上 1 未満の率ではありません</translation>
    </message>
    <message>
        <source>--lapse equal makes the guess rate follow the lapse rate: it cannot go with --guess</source>
        <translation>--lapse equal は推測率をラプス率に合わせます。--guess とは併用できません</translation>
    </message>
    <message>
        <source>--lapse: %1 is not equal, free or a rate from 0 to below 0.5</source>
        <translation>--lapse: %1 は equal、free、または 0 以上 0.5 未満の率ではありません</translation>
    </message>
    <message>
        <source>--guess %1 and a lapse rate up to %2 add up to 1 or more</source>
        <translation>--guess %1 と最大 %2 のラプス率の和が 1 以上になります</translation>
    </message>
    <message>
        <source>an adjustment data file: fit takes forced-choice data files and counts tables, summary takes adjustment data files</source>
        <translation>調整法のデータファイルです。fit は強制選択のデータファイルと度数表を、summary は調整法のデータファイルを読みます</translation>
    </message>
    <message>
        <source>a counts table, where %1 is a forced-choice data file: fit takes files of one kind in a run</source>
        <translation>度数表ですが、%1 は強制選択のデータファイルです。fit は 1 回の実行で 1 種類のファイルだけを読みます</translation>
    </message>
    <message>
        <source>a forced-choice data file, where %1 is a counts table: fit takes files of one kind in a run</source>
        <translation>強制選択のデータファイルですが、%1 は度数表です。fit は 1 回の実行で 1 種類のファイルだけを読みます</translation>
    </message>
    <message>
        <source>%1 trials; %2 observers; %3 conditions; model %4; bootstrap of %5 resamples, seed %6</source>
        <translation>試行 %1 件、観察者 %2 人、条件 %3 個。モデル %4。ブートストラップ %5 回、シード %6</translation>
    </message>
    <message>
        <source>Fit a psychometric function to each observer&apos;s forced-choice answers per condition; write the PSE, JND and their 95 % intervals as CSV and a plot.</source>
        <translation>各観察者の強制選択の回答に条件ごとに心理測定関数をあてはめ、PSE と JND とその 95 % 区間を CSV と図に書き出します。</translation>
    </message>
    <message>
        <source>forced-choice data files, or counts tables (CSV with the columns level, n and k, optionally observer and condition); not both in one run</source>
        <translation>強制選択のデータファイル、または度数表（列 level、n、k と、任意で observer、condition を持つ CSV）。1 回の実行で両方は指定できません</translation>
    </message>
    <message>
        <source>the sigmoid F of psi(x) = guess + (1 - guess - lapse) F(x)</source>
        <translation>psi(x) = guess + (1 - guess - lapse) F(x) のシグモイド F</translation>
    </message>
    <message>
        <source>equal: the guess rate equals the lapse rate, both free from 0 to --max-lapse (the default without --guess); free: the lapse rate free from 0 to --max-lapse, the guess rate as --guess fixes it (the default with --guess; without --guess the same as equal); 0 or a rate below 0.5: the lapse rate fixed, the guess rate as --guess fixes it or equal to it</source>
        <translation>equal: 推測率をラプス率と等しくし、どちらも 0 から --max-lapse の間で推定します（--guess がないときの既定）。free: ラプス率を 0 から --max-lapse の間で推定し、推測率は --guess の値に固定します（--guess があるときの既定。--guess がなければ equal と同じ）。0 または 0.5 未満の率: ラプス率をその値に固定し、推測率は --guess の値か、ラプス率と同じ値にします</translation>
    </message>
    <message>
        <source>the highest free lapse rate, from 0 to below 0.5</source>
        <translation>推定するラプス率の上限（0 以上 0.5 未満）</translation>
    </message>
    <message>
        <source>fix the guess rate (psi far below the PSE), from 0 to below 1; its sum with the lapse rate must stay below 1</source>
        <translation>推測率（PSE よりずっと下での psi）を固定します。0 以上 1 未満で、ラプス率との和は 1 未満でなければなりません</translation>
    </message>
    <message>
        <source>refits of the parametric bootstrap behind the intervals (0: none)</source>
        <translation>区間を求めるパラメトリック・ブートストラップのあてはめ直しの回数（0: 区間なし）</translation>
    </message>
    <message>
        <source>write the table to this CSV file (without it: to standard output)</source>
        <translation>表をこの CSV ファイルに書きます（指定がなければ標準出力へ）</translation>
    </message>
    <message>
        <source>The table&apos;s columns: observer, condition, n_trials, n_levels, model, alpha, beta, guess, lapse, pse_px (x where F = 0.5), pse_ci_low, pse_ci_high, jnd_px ((x at F = 0.75 - x at F = 0.25) / 2), jnd_ci_low, jnd_ci_high (percentile intervals of the parametric bootstrap), ce_px (pse_px - the shaft&apos;s length), ce_pct, ce_mm, ce_deg (empty for counts tables, which have no shaft), log_likelihood, deviance, deviance_p, flags. A row ALL per condition holds the mean of the observers&apos; PSEs and JNDs with Student&apos;s t 95 % interval of them, its constant errors, n_trials and the model; its other cells are empty. The same files, options and seed give the same numbers.</source>
        <translation>表の列: observer、condition、n_trials、n_levels、model、alpha、beta、guess、lapse、pse_px（F = 0.5 となる x）、pse_ci_low、pse_ci_high、jnd_px（(F = 0.75 の x - F = 0.25 の x) / 2）、jnd_ci_low、jnd_ci_high（パラメトリック・ブートストラップのパーセンタイル区間）、ce_px（pse_px - 主線の長さ）、ce_pct、ce_mm、ce_deg（主線のない度数表では空）、log_likelihood、deviance、deviance_p、flags。条件ごとの ALL 行には、観察者の PSE と JND の平均とそのスチューデントの t による 95 % 区間、恒常誤差、n_trials とモデルが入り、ほかのセルは空です。同じファイル、オプション、シードからは同じ数値が得られます。</translation>
    </message>
    <message>
        <source>give either --answers or the model observer&apos;s --pse-px and --sigma-px, not both</source>
        <translation>--answers か、モデル観察者の --pse-px と --sigma-px のどちらか一方を指定してください</translation>
    </message>
    <message>
        <source>give the model observer&apos;s --pse-px and --sigma-px, or --answers FILE</source>
        <translation>モデル観察者の --pse-px と --sigma-px、または --answers FILE を指定してください</translation>
    </message>
    <message>
        <source>--answers: an adjustment design&apos;s trials are set, not answered; give --pse-px and --sigma-px</source>
        <translation>--answers: 調整法のデザインの試行は回答ではなく調整です。--pse-px と --sigma-px を指定してください</translation>
    </message>
    <message>
        <source>--pse-px: must be a finite number</source>
        <translation>--pse-px: 有限の数でなければなりません</translation>
    </message>
    <message>
        <source>--sigma-px: must be a number above 0</source>
        <translation>--sigma-px: 0 より大きい数でなければなりません</translation>
    </message>
    <message>
        <source>--lapse: must be from 0 to below 0.5</source>
        <translation>--lapse: 0 以上 0.5 未満でなければなりません</translation>
    </message>
    <message>
        <source>--observer: %1 cannot be a file name: %2</source>
        <translation>--observer: %1 はファイル名にできません: %2</translation>
    </message>
    <message>
        <source>%1: cannot make the folder: %2</source>
        <translation>%1: フォルダーを作れません: %2</translation>
    </message>
    <message>
        <source>%1: %2 trials</source>
        <translation>%1: %2 試行</translation>
    </message>
    <message>
        <source>the answers ran out before the last trial: the session is stopped, as an observer&apos;s would be</source>
        <translation>最後の試行の前に回答が尽きました: 観察者の場合と同じく、セッションは中止されています</translation>
    </message>
    <message>
        <source>%1 answers left over, not used</source>
        <translation>回答が %1 個余りました（使っていません）</translation>
    </message>
    <message>
        <source>Run a design without a window, answered by a model observer or from a file, and write the files a session writes.</source>
        <translation>ウィンドウなしでデザインを実行し、モデル観察者またはファイルの回答で答えて、セッションが書くファイルを書き出します。</translation>
    </message>
    <message>
        <source>the simulated observer&apos;s id</source>
        <translation>シミュレーションする観察者の ID</translation>
    </message>
    <message>
        <source>folder of the session&apos;s files (made if missing)</source>
        <translation>セッションのファイルのフォルダー（なければ作ります）</translation>
    </message>
    <message>
        <source>seed of the observer&apos;s answers, and of the plan where the design names none; the same seed gives the same files</source>
        <translation>観察者の回答のシード（デザインにシードがなければ試行計画のシードも）。同じシードからは同じファイルが得られます</translation>
    </message>
    <message>
        <source>the model observer&apos;s point of subjective equality, as an offset in px from the shaft length</source>
        <translation>モデル観察者の主観的等価点（主線の長さからのずれ、px）</translation>
    </message>
    <message>
        <source>the model observer&apos;s spread in px</source>
        <translation>モデル観察者のばらつき（px）</translation>
    </message>
    <message>
        <source>the model observer&apos;s lapse rate (0)</source>
        <translation>モデル観察者のラプス率（0）</translation>
    </message>
    <message>
        <source>answers from a file, one a line in trial order: 1 the comparison looked longer, 0 not</source>
        <translation>ファイルからの回答。試行順に 1 行に 1 つ: 1 比較刺激が長く見えた、0 そうでない</translation>
    </message>
    <message>
        <source>The model observer answers &quot;comparison longer&quot; with probability L + (1 - 2L) Phi((offset - P) / S),
and in an adjustment design sets the length to shaft + P + S z. The clock is simulated: the session
starts at 1970-01-01T00:00:00Z, so its files are named by that time.</source>
        <translation>モデル観察者は確率 L + (1 - 2L) Phi((offset - P) / S) で「比較刺激が長い」と答え、
調整法のデザインでは長さを shaft + P + S z にします。時計はシミュレーションです: セッションは
1970-01-01T00:00:00Z に始まり、ファイル名もその時刻になります。</translation>
    </message>
    <message>
        <source>only forced-choice data files: `yabane-study fit` fits them; summary compares them with the adjustment data files given beside them</source>
        <translation>強制選択のデータファイルだけです: それらは `yabane-study fit` であてはめます。summary は、一緒に指定された調整法のデータファイルと比べます</translation>
    </message>
    <message>
        <source>Adjustment and forced choice: each observer&apos;s PSE by both methods and their difference (forced choice - adjustment, px) with its 95 % interval; per condition the mean difference and the limits of agreement (mean +- 1.96 sd)</source>
        <translation>調整法と強制選択: 観察者ごとの両方法の PSE とその差（強制選択 - 調整法、px）と 95 % 区間。条件ごとに差の平均と一致限界（平均 ± 1.96 sd）</translation>
    </message>
    <message>
        <source>%1 is already there with other contents: another session&apos;s file, which an import never replaces</source>
        <translation>%1 は既に別の内容で存在します: 別のセッションのファイルであり、インポートで置き換えることはありません</translation>
    </message>
    <message>
        <source>forced choice</source>
        <translation>強制選択</translation>
    </message>
    <message>
        <source>adjustment</source>
        <translation>調整法</translation>
    </message>
    <message>
        <source>%1: %2 trials (%3) of %4</source>
        <translation>%1: %4 試行中 %2 試行（%3）</translation>
    </message>
    <message>
        <source>%1 could not start</source>
        <translation>%1 試行は開始できませんでした</translation>
    </message>
    <message>
        <source>Read the data of a web study (jsPsych&apos;s JSON or CSV, or JATOS results archives) into a data file and a session record per session, each row&apos;s images drawn again and checked.</source>
        <translation>Web 実験のデータ（jsPsych の JSON か CSV、または JATOS の結果アーカイブ）を、セッションごとのデータファイルとセッション記録に読み込みます。各行の画像を描き直して確かめます。</translation>
    </message>
    <message>
        <source>jsPsych&apos;s data as JSON or CSV, a JATOS results archive (.zip), or a JATOS data.txt</source>
        <translation>jsPsych のデータ（JSON か CSV）、JATOS の結果アーカイブ（.zip）、または JATOS の data.txt</translation>
    </message>
    <message>
        <source>folder of the sessions&apos; files (made if missing)</source>
        <translation>セッションのファイルを置くフォルダー（なければ作成）</translation>
    </message>
    <message>
        <source>Each session&apos;s files are named as in the lab, &lt;participant&gt;_&lt;UTC start&gt;.csv and _session.json;
verify, summary and fit read them unchanged. A row whose images are not what its columns draw, a
value that does not read, or a file that is not a web study&apos;s data is refused, naming the file and
the row (the trial&apos;s place in a JSON list, or the line of a CSV file), and nothing is written. The
record says what a browser cannot know: the screen&apos;s name, maker, model and physical size.</source>
        <translation>各セッションのファイルは実験室と同じく &lt;参加者&gt;_&lt;UTC 開始時刻&gt;.csv と _session.json と名付けられ、
verify、summary、fit でそのまま読めます。列から描いた画像と一致しない行、読めない値、Web 実験の
データではないファイルは、ファイルと行（JSON リスト内の試行の位置、または CSV ファイルの行）を示して
拒否し、何も書き込みません。記録には、ブラウザーでは分からないこと（画面の名前、メーカー、
型番、物理的な大きさ）を記します。</translation>
    </message>
    <message>
        <source>--out: %1 is not a folder</source>
        <translation>--out: %1 はフォルダーではありません</translation>
    </message>
    <message>
        <source>--out: %1 is not empty and is no web study folder of ours (it has no %2 that yabane-study web wrote): give an empty or new folder</source>
        <translation>--out: %1 は空ではなく、yabane の Web 実験フォルダーでもありません（yabane-study web が書いた %2 がありません）: 空のフォルダーか新しいフォルダーを指定してください</translation>
    </message>
    <message>
        <source>--out: %1 is a symbolic link: the study&apos;s files stay in the folder</source>
        <translation>--out: %1 はシンボリックリンクです: 実験のファイルはフォルダーの中に書きます</translation>
    </message>
    <message>
        <source>no web assets: build them (web/dist) or give --assets FOLDER; looked in %1 and %2</source>
        <translation>Web アセットがありません: ビルドする（web/dist）か --assets FOLDER を指定してください。%1 と %2 を探しました</translation>
    </message>
    <message>
        <source>--jatos: %1 is inside the study folder %2</source>
        <translation>--jatos: %1 は実験フォルダー %2 の中にあります</translation>
    </message>
    <message>
        <source>%1: %2 files; serve the folder and open %3?participant=ID</source>
        <translation>%1: %2 ファイル。フォルダーを Web サーバーで配信し、%3?participant=ID を開いてください</translation>
    </message>
    <message>
        <source>%1: JATOS study archive, study %2 in the folder %3</source>
        <translation>%1: JATOS の実験アーカイブ。実験 %2、フォルダー %3</translation>
    </message>
    <message>
        <source>Write a design&apos;s study for a web browser: a static folder that any web server serves, and with --jatos a JATOS study archive of it.</source>
        <translation>デザインの実験を Web ブラウザー用に書き出します: どの Web サーバーでも配信できる静的フォルダーと、--jatos を付けるとその JATOS 実験アーカイブ。</translation>
    </message>
    <message>
        <source>the study folder: new, empty, or a study folder that yabane-study web wrote before, whose files it replaces</source>
        <translation>実験フォルダー: 新しいフォルダー、空のフォルダー、または以前に yabane-study web が書いた実験フォルダー（そのファイルを置き換えます）</translation>
    </message>
    <message>
        <source>also write the JATOS study archive (.jzip) here</source>
        <translation>JATOS の実験アーカイブ（.jzip）もここに書きます</translation>
    </message>
    <message>
        <source>the web build&apos;s assets (web/dist) to copy; by default the build&apos;s, else the installed ones</source>
        <translation>コピーする Web ビルドのアセット（web/dist）。既定ではビルドのもの、なければインストールされたもの</translation>
    </message>
    <message>
        <source>The folder holds index.html (the page), the WASM core, the jsPsych plugins, jsPsych, design.json
(the design as given), the conditions file at the path the design names, and yabane-web.json, which
lists the files written. Each participant opens index.html?participant=ID; the page draws a seed,
makes the plan with the same code as yabane-study plan, and at the end offers the data as a JSON
file, or inside JATOS submits it with jatos.submitResultData and ends the study. The archive&apos;s
uuids come from the design&apos;s bytes: the same design gives the same study, which JATOS updates.
Import the data with yabane-study import.</source>
        <translation>フォルダーには index.html（ページ）、WASM コア、jsPsych プラグイン、jsPsych、design.json
（指定したデザインそのもの）、デザインが指すパスの条件ファイル、書き込んだファイルを挙げる
yabane-web.json が入ります。参加者はそれぞれ index.html?participant=ID を開きます。ページはシードを
引き、yabane-study plan と同じコードで試行計画を作り、最後にデータを JSON ファイルとして提供するか、
JATOS の中では jatos.submitResultData で送って実験を終えます。アーカイブの uuid はデザインの
バイト列から決まるので、同じデザインからは同じ実験ができ、JATOS はそれを更新します。
データは yabane-study import で読み込みます。</translation>
    </message>
</context>
</TS>
