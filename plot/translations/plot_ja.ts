<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>plot</name>
    <message>
        <source>Inward only</source>
        <translation>内向図形のみ</translation>
    </message>
    <message>
        <source>Outward only</source>
        <translation>外向図形のみ</translation>
    </message>
    <message>
        <source>Stacked</source>
        <translation>2つ上下に</translation>
    </message>
    <message>
        <source>Brentano</source>
        <translation>ブレンターノ型</translation>
    </message>
    <message>
        <source>Kind %1</source>
        <translation>種類 %1</translation>
    </message>
    <message>
        <source>Comparison length (px)</source>
        <translation>比較刺激の長さ（px）</translation>
    </message>
    <message>
        <source>Constant error CE (px)</source>
        <translation>恒常誤差 CE（px）</translation>
    </message>
    <message>
        <source>Constant error CE (% of the shaft length)</source>
        <translation>恒常誤差 CE（主線の長さに対する %）</translation>
    </message>
    <message>
        <source>Shaft length</source>
        <translation>主線の長さ</translation>
    </message>
    <message>
        <source>No error (0)</source>
        <translation>誤差 0（主線と同じ長さ）</translation>
    </message>
    <message>
        <source>Observer %1</source>
        <translation>観察者 %1</translation>
    </message>
    <message>
        <source>All observers (%1): %2 is the mean of each observer&apos;s %2</source>
        <translation>全観察者（%1 人）: %2 は各観察者の %2 の平均</translation>
    </message>
    <message>
        <source>Fin angle (°)</source>
        <translation>矢羽の角度 (°)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定値</translation>
    </message>
    <message>
        <source>Settings to look at</source>
        <translation>要確認の設定値</translation>
    </message>
    <message>
        <source>length outside ±%1 %, or</source>
        <translation>長さが ±%1 % の外か</translation>
    </message>
    <message>
        <source>answered in under %1 ms</source>
        <translation>%1 ms 未満の回答</translation>
    </message>
    <message>
        <source>95 % CI (t)</source>
        <translation>95 % CI (t)</translation>
    </message>
    <message>
        <source>Each observer&apos;s %1</source>
        <translation>各観察者の %1</translation>
    </message>
    <message>
        <source>No settings</source>
        <translation>設定値がありません</translation>
    </message>
    <message>
        <source>Condition %1</source>
        <translation>条件 %1</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>水準</translation>
    </message>
    <message>
        <source>Proportion &quot;comparison longer&quot;</source>
        <translation>「比較刺激が長い」の割合</translation>
    </message>
    <message>
        <source>Proportion at a level</source>
        <translation>水準ごとの割合</translation>
    </message>
    <message>
        <source>(area in proportion to trials)</source>
        <translation>（面積は試行数に比例）</translation>
    </message>
    <message>
        <source>Fitted function</source>
        <translation>あてはめた関数</translation>
    </message>
    <message>
        <source>PSE, 95 % interval</source>
        <translation>PSE と 95 % 区間</translation>
    </message>
    <message>
        <source>No trials</source>
        <translation>試行がありません</translation>
    </message>
    <message>
        <source>Adaptive tracks</source>
        <translation>適応法の系列</translation>
    </message>
    <message>
        <source>Trial in the condition</source>
        <translation>条件内の試行</translation>
    </message>
    <message>
        <source>Staircase %1</source>
        <translation>階段 %1</translation>
    </message>
    <message>
        <source>QUEST+</source>
        <translation>QUEST+</translation>
    </message>
    <message>
        <source>Answer &quot;longer&quot;</source>
        <translation>回答「長い」</translation>
    </message>
    <message>
        <source>Answer &quot;shorter&quot;</source>
        <translation>回答「短い」</translation>
    </message>
    <message>
        <source>Reversal</source>
        <translation>反転</translation>
    </message>
    <message>
        <source>Adjustment and forced choice (Bland-Altman)</source>
        <translation>調整法と強制選択法（Bland-Altman）</translation>
    </message>
    <message>
        <source>Mean of the two PSEs (px)</source>
        <translation>2 つの PSE の平均（px）</translation>
    </message>
    <message>
        <source>Forced choice - adjustment (px)</source>
        <translation>強制選択法 − 調整法（px）</translation>
    </message>
    <message>
        <source>Mean difference</source>
        <translation>差の平均</translation>
    </message>
    <message>
        <source>Limits of agreement</source>
        <translation>一致限界</translation>
    </message>
    <message>
        <source>(mean ± 1.96 sd)</source>
        <translation>（平均 ± 1.96 SD）</translation>
    </message>
</context>
</TS>
