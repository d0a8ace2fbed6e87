// npm run bench: an observer's adjustment step in headless Chromium against
// the least a browser can do for it, a bare putImageData of a 400 x 400
// image. Both are timed from the key press (the event's time stamp) to the
// first animation frame after the change, over the same number of real key
// presses sent to the page; and the work itself, without the wait for the
// frame: the step's drawing by the core and its putImageData, against the
// putImageData alone. Prints each mean and the ratios (target: the step at
// most 2x the bare putImageData).
import { launch, missing, serve, studyFolder } from "./chromium.mjs";

const why = missing();
if (why) {
  console.log(`bench skipped: ${why}`);
  process.exit(0);
}

const steps = Number(process.env.YABANE_BENCH_STEPS ?? 200);

const benchPage = `<!doctype html><meta charset="utf-8"><body>
<script type="module">
const yabane = await import("./yabane-plugins.mjs");
const core = await yabane.loadCore({ url: new URL("./yabane-core.mjs", location.href).href });
yabane.useCore(core);
const design = await (await fetch("design.json")).text();
const conditions = await (await fetch("conditions.csv")).text();
const study = core.study(design, { "conditions.csv": conditions });
const planned = study.plan("1", "B1").trials[0];

// The bare putImageData: a keydown puts a ready 400 x 400 image.
const canvas = document.createElement("canvas");
canvas.width = canvas.height = 400;
document.body.append(canvas);
const context = canvas.getContext("2d");
const image = new ImageData(new Uint8ClampedArray(core.comparisonImage(planned.parameters, 150, 50).rgba), 400, 400);
const bare = [];
const onKey = (event) => {
  const pressed = event.timeStamp;
  context.putImageData(image, 0, 0);
  requestAnimationFrame(() => bare.push(performance.now() - pressed));
};
document.addEventListener("keydown", onKey);

window.bench = {
  bare,
  startTrial() {
    document.removeEventListener("keydown", onKey);
    canvas.remove();
    const jsPsych = yabane.initJsPsych({ on_finish: () => { window.bench.data = jsPsych.data.get().values(); } });
    jsPsych.run([{ type: yabane.AdjustmentPlugin, planned, settings: { ...study.settings, minViewMs: 0 },
                   participant: "B1", session: "B1_x", seed: "1" }]);
  },
  // The work alone, in ms per step: the core's drawing and its putImageData, and the putImageData.
  work(n) {
    let t = performance.now();
    for (let i = 0; i < n; ++i) {
      const drawn = core.comparisonImage(planned.parameters, 100 + (i % 100), 50);
      context.putImageData(new ImageData(new Uint8ClampedArray(drawn.rgba), 400, 400), 0, 0);
    }
    const step = (performance.now() - t) / n;
    t = performance.now();
    for (let i = 0; i < n; ++i) context.putImageData(image, 0, 0);
    return { step, bare: (performance.now() - t) / n };
  },
  ready: true,
};
</script>`;

const conditions = "condition,kind,fin-angle\ninward-30,inward,30\n";
const design = JSON.stringify({ conditions: "conditions.csv", reps: 2, series: "both", start_offset_px: [20, 40] });
const folder = studyFolder({ "bench.html": benchPage, "design.json": design, "conditions.csv": conditions });
const server = await serve(folder);
const { browser, close } = await launch();
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
  await page.waitForFunction(() => window.bench?.ready, { timeout: 20000 });
  const frame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  for (let i = 0; i < steps; ++i) {
    await page.keyboard.press("ArrowRight");
    await frame();
  }
  const bare = await page.evaluate(() => window.bench.bare);
  const work = await page.evaluate((n) => window.bench.work(n), steps);
  await page.evaluate(() => window.bench.startTrial());
  await page.waitForFunction(() => [...document.querySelectorAll("canvas.yabane-image")].every((c) => c.style.visibility === "visible"));
  await frame();
  for (let i = 0; i < steps; ++i) {
    await page.keyboard.press(i % 2 ? "ArrowLeft" : "ArrowRight");
    await frame();
  }
  await page.keyboard.press("Space");
  await page.waitForFunction(() => window.bench.data, { timeout: 20000 });
  const row = await page.evaluate(() => window.bench.data[0]);
  const stepMs = row.key_to_frame_ms, bareMs = mean(bare);
  console.log(`key to frame, ${steps} presses each (mean ms):`);
  console.log(`  adjustment step (yabane-adjustment)   ${stepMs.toFixed(3)}`);
  console.log(`  bare putImageData of 400 x 400         ${bareMs.toFixed(3)}`);
  console.log(`  ratio                                  ${(stepMs / bareMs).toFixed(2)}x (target <= 2x)`);
  console.log(`the work alone, ${steps} times (mean ms):`);
  console.log(`  core.comparisonImage + putImageData   ${work.step.toFixed(3)}`);
  console.log(`  putImageData                           ${work.bare.toFixed(3)}`);
  console.log(`  ratio                                  ${(work.step / work.bare).toFixed(2)}x`);
  console.log(`frame interval during the trial: ${row.frame_ms.toFixed(2)} ms; one_to_one: ${row.one_to_one}`);
  if (!(stepMs / bareMs <= 2)) process.exitCode = 1;
} finally {
  await close();
  server.close();
}
