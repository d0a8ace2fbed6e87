// npm run bench: an observer's adjustment step in headless Chromium against
// the least a browser can do for it, a bare putImageData of a 400 x 400
// image, over the same number of real key presses sent to the page.
//
// Two measures of each, per key press:
//  - key to frame: from the key event's time stamp to the first animation
//    frame after the change (what the trial records as key_to_frame_ms).
//    Its floor is not the work but the display: a change shows at the next
//    frame, so both wait for the next 60 Hz tick (0 to 16.7 ms, 8.3 on
//    average, plus the event's way to the page), and any work shorter than
//    the rest of the frame is hidden in that wait. Target: the step at most
//    2x the bare putImageData.
//  - the work: from the start of the key's handling (a capturing keydown
//    listener on the window, before jsPsych's and the trial's own) to the
//    end of its putImageData (performance.now()). A frame cannot hide this.
//    The bare putImageData is its floor: a step must also draw the image
//    (the core writes all 400 x 400 pixels of its raster), turn them into
//    the rgba a canvas takes and copy that once out of the module's
//    memory, so its work ratio stays several times above 1 however fast
//    each part is. Printed beside the target, not held to it.
// Means and medians of both (the medians are steadier on a busy machine).
// A page that is not cross-origin isolated reads performance.now() in steps
// of 0.1 ms, which the medians show; the means over every press are finer.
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

// The work of a key: from the first listener's start to the end of the
// putImageData it caused.
const work = [];
let keyStart = null;
window.addEventListener("keydown", () => { keyStart = performance.now(); }, { capture: true });
const putImageData = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  putImageData.apply(this, args);
  if (keyStart !== null) work.push(performance.now() - keyStart);
  keyStart = null;
};

// The bare putImageData: a keydown puts a ready 400 x 400 image.
const canvas = document.createElement("canvas");
canvas.width = canvas.height = 400;
document.body.append(canvas);
const context = canvas.getContext("2d");
const image = new ImageData(core.comparisonImage(planned.parameters, 150, 50).rgba, 400, 400);
const bare = [];
const onKey = (event) => {
  const pressed = event.timeStamp;
  context.putImageData(image, 0, 0);
  requestAnimationFrame(() => bare.push(performance.now() - pressed));
};
document.addEventListener("keydown", onKey);

window.bench = {
  bare,
  // Each phase's work so far, then a fresh list for the next.
  takeWork() { return work.splice(0); },
  startTrial() {
    document.removeEventListener("keydown", onKey);
    canvas.remove();
    const jsPsych = yabane.initJsPsych({ on_finish: () => { window.bench.data = jsPsych.data.get().values(); } });
    jsPsych.run([{ type: yabane.AdjustmentPlugin, planned, settings: { ...study.settings, minViewMs: 0 },
                   participant: "B1", session: "B1_x", seed: "1" }]);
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
const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
  await page.waitForFunction(() => window.bench?.ready, { timeout: 20000 });
  const frame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.evaluate(() => window.bench.takeWork());
  for (let i = 0; i < steps; ++i) {
    await page.keyboard.press("ArrowRight");
    await frame();
  }
  const bare = await page.evaluate(() => window.bench.bare);
  const bareWork = await page.evaluate(() => window.bench.takeWork());
  await page.evaluate(() => window.bench.startTrial());
  await page.waitForFunction(() => [...document.querySelectorAll("canvas.yabane-image")].every((c) => c.style.visibility === "visible"));
  await frame();
  await page.evaluate(() => window.bench.takeWork());
  for (let i = 0; i < steps; ++i) {
    await page.keyboard.press(i % 2 ? "ArrowLeft" : "ArrowRight");
    await frame();
  }
  const stepWork = await page.evaluate(() => window.bench.takeWork());
  await page.keyboard.press("Space");
  await page.waitForFunction(() => window.bench.data, { timeout: 20000 });
  const row = await page.evaluate(() => window.bench.data[0]);
  if (bare.length !== steps || bareWork.length !== steps || stepWork.length !== steps)
    throw new Error(`not one measure per key: ${bare.length} frames, ${bareWork.length} and ${stepWork.length} works for ${steps} keys`);
  const stepMs = row.key_to_frame_ms, bareMs = mean(bare);
  const line = (what, value) => console.log(`  ${what.padEnd(40)}${value}`);
  console.log(`key to frame, ${steps} presses each (ms):`);
  line("adjustment step (yabane-adjustment)", `mean ${stepMs.toFixed(3)}`);
  line("bare putImageData of 400 x 400", `mean ${bareMs.toFixed(3)}  median ${median(bare).toFixed(3)}`);
  line("ratio", `${(stepMs / bareMs).toFixed(2)}x (target <= 2x)`);
  console.log(`the work, key handling start to putImageData done, ${steps} presses each (ms):`);
  line("adjustment step (yabane-adjustment)", `mean ${mean(stepWork).toFixed(3)}  median ${median(stepWork).toFixed(3)}`);
  line("bare putImageData of 400 x 400", `mean ${mean(bareWork).toFixed(3)}  median ${median(bareWork).toFixed(3)}`);
  line("ratio", `${(mean(stepWork) / mean(bareWork)).toFixed(2)}x mean, ${(median(stepWork) / median(bareWork)).toFixed(2)}x median (no frame hides it)`);
  console.log(`frame interval during the trial: ${row.frame_ms.toFixed(2)} ms; one_to_one: ${row.one_to_one}`);
  if (!(stepMs / bareMs <= 2)) process.exitCode = 1;
} finally {
  await close();
  server.close();
}
