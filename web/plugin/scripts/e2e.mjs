// npm run e2e: whole studies in headless Chromium, the participant's keys
// driven as an observer would press them, at device pixel ratios 1 and 2.
//
// The adjustment study (adjust_height, jitter, breaks, three conditions of
// the fin end points that only an x87-exact core draws right): each trial is
// adjusted from its planned start to the comparison that yabane-render draws
// for its condition, and a screenshot of both canvases must equal
// yabane-render's test and comparison images pixel for pixel; the rows
// must hold the plan's trials (`yabane-study plan --seed`, the desktop's
// plan), the sizes set and the hashes of yabane-render's BMP files, with
// one_to_one true. The forced-choice study: every trial answered, the test
// image's screenshot equal to yabane-render's, one row per answer. Each
// study's exported data is saved in $YABANE_E2E_OUT (default
// /tmp/yabane-e2e) for the import; where the build's yabane-study has
// `import`, it imports them and `verify` checks the files it writes. Then
// the differential comparison on a sample (differential.mjs): the page's
// drawings of the node test's parameter sets equal to the native build's.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PNG } from "pngjs";

import { dist, launch, missing, repository, serve, studyFolder } from "./chromium.mjs";
import { differential, differentialMissing } from "./differential.mjs";

const why = missing();
if (why) {
  console.log(`e2e skipped: ${why}`);
  process.exit(0);
}

// The desktop build's program: $YABANE_BUILD's, else the newest of build-b's and build's.
const program = (name) => {
  const dirs = process.env.YABANE_BUILD ? [process.env.YABANE_BUILD] : [`${repository}build-b`, `${repository}build`];
  const found = dirs.map((dir) => `${dir}/cli/${name}`).filter((path) => existsSync(path));
  if (!found.length) throw new Error(`${name} is not built (cmake --build build --target ${name})`);
  return found.sort((a, b) => statSync(b).mtimeMs - statSync(a).mtimeMs)[0];
};
const render = program("yabane-render");
const studyCli = program("yabane-study");
const out = process.env.YABANE_E2E_OUT ?? "/tmp/yabane-e2e";
mkdirSync(out, { recursive: true });

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) passes += 1;
  else {
    failures += 1;
    console.log(`FAIL ${what}`);
  }
}

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// A 24-bit BMP's pixels as RGB rows, top first.
function bmpPixels(bytes) {
  const offset = bytes.readUInt32LE(10), width = bytes.readInt32LE(18), height = bytes.readInt32LE(22);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgb = Buffer.alloc(width * Math.abs(height) * 3);
  for (let y = 0; y < Math.abs(height); ++y) {
    const row = offset + (height > 0 ? Math.abs(height) - 1 - y : y) * stride;
    for (let x = 0; x < width; ++x) {
      rgb[(y * width + x) * 3] = bytes[row + x * 3 + 2];
      rgb[(y * width + x) * 3 + 1] = bytes[row + x * 3 + 1];
      rgb[(y * width + x) * 3 + 2] = bytes[row + x * 3];
    }
  }
  return { width, height: Math.abs(height), rgb };
}

function pngPixels(buffer) {
  const png = PNG.sync.read(buffer);
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let i = 0; i < png.width * png.height; ++i) png.data.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width: png.width, height: png.height, rgb };
}

function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `${a.width}x${a.height} against ${b.width}x${b.height}`;
  let count = 0;
  for (let i = 0; i < a.rgb.length; i += 3) if (a.rgb.compare(b.rgb, i, i + 3, i, i + 3) !== 0) count += 1;
  return count ? `${count} pixels differ` : null;
}

// yabane-render's images of a condition, and its comparison's size.
const renders = new Map();
function rendered(options) {
  const key = JSON.stringify(options);
  if (!renders.has(key)) {
    const dir = mkdtempSync(join(tmpdir(), "yabane-render-"));
    const args = Object.entries(options).map(([option, value]) => `--${option}=${value}`);
    const said = execFileSync(render, [...args, "-o", `${dir}/t.bmp`, "--comparison", `${dir}/c.bmp`], { encoding: "utf8" });
    const test = readFileSync(`${dir}/t.bmp`), comparison = readFileSync(`${dir}/c.bmp`);
    rmSync(dir, { recursive: true });
    renders.set(key, {
      test, comparison, testPixels: bmpPixels(test), comparisonPixels: bmpPixels(comparison),
      length: Number(/comparison length (-?\d+)/.exec(said)[1]), height: Number(/comparison height (-?\d+)/.exec(said)[1]),
    });
  }
  return renders.get(key);
}

function csvObjects(text) {
  const [header, ...lines] = text.trim().split("\n").map((line) => line.split(","));
  return lines.map((cells) => Object.fromEntries(header.map((name, i) => [name, cells[i]])));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(page, test, what, ms = 10000) {
  try {
    await page.waitForFunction(test, { timeout: ms, polling: 20 });
  } catch {
    throw new Error(`timed out waiting for ${what}; the page shows: ${await page.evaluate(() => document.body.innerText.slice(0, 300))}`);
  }
}

const trialShown = () => {
  const canvases = [...document.querySelectorAll("canvas.yabane-image")];
  return canvases.length === 2 && canvases.every((c) => c.style.visibility === "visible");
};

// The canvas's 400 x 400 device pixels as the screen shows them.
async function screenshot(page, canvas, dpr) {
  const box = await canvas.boundingBox();
  const device = (v) => Math.round(v * dpr) / dpr;
  const clip = { x: device(box.x), y: device(box.y), width: 400 / dpr, height: 400 / dpr };
  return pngPixels(await page.screenshot({ clip, type: "png" }));
}

async function press(page, key, times = 1, shift = false) {
  for (let i = 0; i < times; ++i) {
    if (shift) await page.keyboard.down("Shift");
    await page.keyboard.press(key);
    if (shift) await page.keyboard.up("Shift");
  }
}

async function openStudy(browser, port, dpr, participant) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(`http://127.0.0.1:${port}/index.html?participant=${participant}`);
  await waitFor(page, () => document.querySelector(".yabane-screen"), "the instructions");
  await press(page, "Space");
  await waitFor(page, () => document.querySelector(".yabane-card"), "the calibration");
  await press(page, "ArrowRight", 3);
  await press(page, "Space");
  return { page, errors };
}

// Goes on from a break screen, if one shows.
async function pastBreaks(page) {
  for (;;) {
    const state = await page.evaluate(() => (window.yabaneData ? "end" : document.querySelector(".yabane-screen") ? "break" : "trial"));
    if (state !== "break") return state;
    await press(page, "Space");
    await sleep(50);
  }
}

async function endData(page) {
  await waitFor(page, () => window.yabaneData, "the end of the study");
  return JSON.parse(await page.evaluate(() => window.yabaneData));
}

const conditions = [
  "condition,kind,fin-angle,fin-length",
  "inward-150,inward,150,51",
  "brentano-210,brentano,210,51",
  "outward-330,outward,330,53",
].join("\n") + "\n";
const adjustmentDesign = JSON.stringify({
  conditions: "conditions.csv", seed: 424242, reps: 2, series: "both", start_offset_px: [20, 40], order: "random",
  min_view_ms: 200, break_every: 4, adjust_height: true, jitter_px: 12, test_side: "balanced", language: "en",
});

function renderOptions(planned) {
  const options = {};
  for (const [column, value] of Object.entries(planned))
    if (["kind", "colour", "shaft_length", "shaft_width", "frame_thickness", "frame_grey", "interior_grey",
         "fin_thickness", "fin_grey", "fin_length", "fin_angle", "stack_gap"].includes(column))
      options[column.replace("_", "-")] = value;
  return options;
}

async function adjustmentStudy(browser, port, folder, dpr) {
  const participant = `P${dpr}`;
  const plan = csvObjects(execFileSync(studyCli, ["plan", join(folder, "design.json"), "--seed", "424242", "--observer", participant],
                                       { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }));
  const { page, errors } = await openStudy(browser, port, dpr, participant);
  for (const planned of plan) {
    await pastBreaks(page);
    await waitFor(page, trialShown, `trial ${planned.trial}`);
    const want = rendered(renderOptions(planned));
    const dLength = want.length - Number(planned.start_length), dHeight = want.height - Number(planned.start_height);
    const moves = [[dLength, "ArrowRight", "ArrowLeft"], [dHeight, "ArrowUp", "ArrowDown"]];
    for (const [d, more, less] of moves) {
      await press(page, d > 0 ? more : less, Math.floor(Math.abs(d) / 10), true);
      await press(page, d > 0 ? more : less, Math.abs(d) % 10);
    }
    await sleep(50);
    const [testCanvas, comparisonCanvas] = await page.$$("canvas.yabane-image");
    const testDiff = differing(await screenshot(page, testCanvas, dpr), want.testPixels);
    const comparisonDiff = differing(await screenshot(page, comparisonCanvas, dpr), want.comparisonPixels);
    check(!testDiff, `dpr ${dpr}, trial ${planned.trial}: test image on screen against yabane-render: ${testDiff}`);
    check(!comparisonDiff, `dpr ${dpr}, trial ${planned.trial}: comparison on screen against yabane-render: ${comparisonDiff}`);
    await sleep(200);
    await press(page, "Space");
    await sleep(30);
  }
  await pastBreaks(page);
  const data = await endData(page);
  check(errors.length === 0, `dpr ${dpr}: page errors ${errors.join("; ")}`);
  const [session, calibration, ...rows] = data;
  check(session.trial_type === "yabane-session" && session.participant === participant && session.seed === "424242",
        `dpr ${dpr}: the session row ${JSON.stringify(session).slice(0, 200)}`);
  check(calibration.trial_type === "yabane-calibration" && calibration.card_width_px > 0, `dpr ${dpr}: the calibration row`);
  check(rows.length === plan.length, `dpr ${dpr}: ${rows.length} trial rows for ${plan.length} planned`);
  for (const [i, row] of rows.entries()) {
    const planned = plan[i], want = rendered(renderOptions(planned));
    const where = `dpr ${dpr}, row ${i + 1}`;
    check(row.trial_type === "yabane-adjustment" && row.trial === Number(planned.trial) && row.condition === planned.condition,
          `${where}: not the plan's trial ${planned.trial}`);
    check(row.final_length === want.length && row.final_height === want.height, `${where}: size ${row.final_length} x ${row.final_height}`);
    check(row.test_sha256 === sha256(want.test) && row.comparison_sha256 === sha256(want.comparison), `${where}: hashes`);
    check(row.one_to_one === true && row.device_pixel_ratio === dpr, `${where}: one_to_one ${row.one_to_one}, ratio ${row.device_pixel_ratio}`);
    check(row.rt_ms >= 200 && row.key_to_frame_ms > 0 && row.frame_ms > 0, `${where}: timing ${row.rt_ms} ${row.key_to_frame_ms} ${row.frame_ms}`);
  }
  await page.close();
  return data;
}

const choiceDesign = JSON.stringify({
  conditions: "conditions.csv", procedure: "constant", seed: 77, levels_px: [-20, 0, 20], reps: 2, side: "balanced",
  min_view_ms: 150, break_every: 5, exposure_ms: 400, language: "en",
});

async function choiceStudy(browser, port, dpr) {
  const { page, errors } = await openStudy(browser, port, dpr, `C${dpr}`);
  let answered = 0;
  const shots = [];  // each trial's test image on screen
  while ((await pastBreaks(page)) === "trial") {
    await waitFor(page, trialShown, `forced-choice trial ${answered + 1}`);
    const [testCanvas] = await page.$$("canvas.yabane-image");
    shots.push(await screenshot(page, testCanvas, dpr));
    const text = await page.evaluate(() => document.querySelector(".yabane-prompt").textContent);
    check(text === "Which looks longer?   ← left / right →", `the question: ${text}`);
    await sleep(180);
    await press(page, answered % 2 ? "ArrowLeft" : "ArrowRight");
    answered += 1;
    await sleep(30);
  }
  const data = await endData(page);
  check(errors.length === 0, `forced choice, dpr ${dpr}: page errors ${errors.join("; ")}`);
  const rows = data.filter((row) => row.trial_type === "yabane-forced-choice");
  check(rows.length === answered && answered === 18, `forced choice: ${rows.length} rows, ${answered} answered, 18 planned`);
  for (const [i, row] of rows.entries()) {
    const want = rendered(renderOptions(row));
    check(row.response === (i % 2 ? "left" : "right"), `forced choice row ${i + 1}: response ${row.response}`);
    check(row.comparison_longer === (row.response === row.comparison_side ? 1 : 0), `forced choice row ${i + 1}: comparison_longer`);
    check(row.test_sha256 === sha256(want.test), `forced choice row ${i + 1}: test hash`);
    const diff = differing(shots[i], want.testPixels);
    check(!diff, `forced choice row ${i + 1}: test image on screen against yabane-render: ${diff}`);
    check(row.one_to_one === true, `forced choice row ${i + 1}: one_to_one ${row.one_to_one}`);
  }
  await page.close();
  return data;
}

// The study folder as `yabane-study web` writes it from web/dist, where
// this build's yabane-study has the command; else laid out the same way here.
const hasCommand = (command) => new RegExp(`^  ${command}\\b`, "m").test(execFileSync(studyCli, ["--help"], { encoding: "utf8" }));
function webStudy(design) {
  const files = { "design.json": design, "conditions.csv": conditions };
  if (!hasCommand("web")) return studyFolder(files);
  const source = mkdtempSync(join(tmpdir(), "yabane-design-"));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(source, name), text);
  const folder = join(source, "study");
  execFileSync(studyCli, ["web", join(source, "design.json"), "--out", folder, "--assets", dist], { stdio: "pipe" });
  return folder;
}
console.log(hasCommand("web") ? `study folders by ${studyCli} web` : "study folders laid out here (no yabane-study web in this build)");
const adjustmentFolder = webStudy(adjustmentDesign);
const choiceFolder = webStudy(choiceDesign);
const servers = [await serve(adjustmentFolder), await serve(choiceFolder)];
const saved = [];
try {
  for (const dpr of [1, 2]) {
    const { browser, close } = await launch(dpr);
    try {
      const data = await adjustmentStudy(browser, servers[0].address().port, adjustmentFolder, dpr);
      saved.push(join(out, `adjustment-dpr${dpr}.json`));
      writeFileSync(saved.at(-1), JSON.stringify(data));
      if (dpr === 2) {
        const choice = await choiceStudy(browser, servers[1].address().port, dpr);
        saved.push(join(out, "forced-choice-dpr2.json"));
        writeFileSync(saved.at(-1), JSON.stringify(choice));
      }
    } finally {
      await close();
    }
  }
} finally {
  for (const server of servers) server.close();
}
console.log(`the studies' data: ${saved.join(", ")}`);

// The import, where this build's yabane-study has it, and verify on what it writes.
if (hasCommand("import")) {
  const imported = join(out, "imported");
  rmSync(imported, { recursive: true, force: true });
  try {
    execFileSync(studyCli, ["import", ...saved, "--out", imported], { encoding: "utf8", stdio: "pipe" });
    console.log(`imported by ${studyCli} import, each file checked by verify`);
    const files = readdirSync(imported).filter((f) => /Z(-\d+)?\.csv$/.test(f));
    check(files.length === 3, `import wrote ${files.length} data files: ${files.join(", ")}`);
    for (const file of files) {
      try {
        execFileSync(studyCli, ["verify", join(imported, file)], { encoding: "utf8", stdio: "pipe" });
        passes += 1;
      } catch (e) {
        check(false, `verify ${file}: ${e.stderr || e.stdout}`);
      }
    }
  } catch (e) {
    check(false, `import: ${e.stderr || e.message}`);
  }
} else {
  console.log("the import is not in this build's yabane-study: the data are saved for it");
}
// The node test's differential comparison in this Chromium, on a sample (differential.mjs).
const differentialWhy = differentialMissing();
if (differentialWhy) console.log(`differential skipped: ${differentialWhy}`);
else {
  const result = await differential();
  for (const line of result.lines) console.log(line);
  check(result.differ === 0, "differential in Chromium: images differ from the native build's");
}
for (const folder of [adjustmentFolder, choiceFolder])
  rmSync(folder.endsWith("/study") ? join(folder, "..") : folder, { recursive: true, force: true });
console.log(`e2e: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
