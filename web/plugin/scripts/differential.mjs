// npm run differential (and the end of npm run e2e): the differential
// comparison of the node test (web/tests/differential.test.mjs) in headless
// Chromium. The page loads the WASM module as a study page does and draws a
// seeded sample of the node test's own parameter sets (its four groups: the
// whole input space with int32 extremes, typical values, multiples of 30
// degrees with odd fin lengths, every kind; web/tests/parameter_sets.mjs,
// served to the page as it is) and the named fin cases (51 at 150, 51 at
// 210, 53 at 330 degrees in every kind), through the page's path:
// core.condition, testImage, comparisonImage. Each image's BMP digest must
// equal native_digests' for the same set, and its rgba (what putImageData
// shows) must be that BMP's pixels. A page draws only conditions that a
// conditions file can hold, so a set's kind and colour outside their four
// items are taken modulo 4 (drawable()); the node test covers the rest.
//
// YABANE_BROWSER_SETS: how many sets (default 3000, plus the fin cases).
// The native program: $YABANE_BUILD/web/tests/native_digests, else the
// newest of build-b's and build's.
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { drawable, finCaseSets, parameterSets } from "../../tests/parameter_sets.mjs";
import { launch, missing, repository, serve, studyFolder } from "./chromium.mjs";

const setsModule = fileURLToPath(new URL("../../tests/parameter_sets.mjs", import.meta.url));

function nativeDigests() {
  const dirs = process.env.YABANE_BUILD ? [process.env.YABANE_BUILD] : [`${repository}build-b`, `${repository}build`];
  const found = dirs.map((dir) => `${dir}/web/tests/native_digests`).filter((path) => existsSync(path));
  return found.sort((a, b) => statSync(b).mtimeMs - statSync(a).mtimeMs)[0] ?? null;
}

// Why the comparison cannot run here, or null.
export function differentialMissing() {
  const why = missing();
  if (why) return why;
  if (!nativeDigests()) return "native_digests is not built (cmake --build build --target native_digests)";
  return null;
}

const page = `<!doctype html><meta charset="utf-8"><body>
<script type="module">
const yabane = await import("./yabane-plugins.mjs");
const core = await yabane.loadCore({ url: new URL("./yabane-core.mjs", location.href).href });
const { conditionOf, imageDigest } = await import("./parameter_sets.mjs");

// Whether every pixel of rgba is the BMP's: bottom-up BGR rows, top-down RGBA.
function rgbaIsBmp(image) {
  const { rgba, bmp } = image;
  if (rgba.length !== 400 * 400 * 4) return false;
  for (let y = 0; y < 400; ++y)
    for (let x = 0, at = 54 + (399 - y) * 1200, p = y * 1600; x < 400; ++x, at += 3, p += 4)
      if (rgba[p] !== bmp[at + 2] || rgba[p + 1] !== bmp[at + 1] || rgba[p + 2] !== bmp[at] || rgba[p + 3] !== 255) return false;
  return true;
}

// Each set's "<test digest> <comparison digest>", as native_digests writes it.
window.digests = (sets) => sets.map((values) => {
  try {
    const drawing = core.condition(conditionOf(values));
    try {
      const images = [drawing.testImage(), drawing.comparisonImage(values[12], values[13])];
      if (!images.every(rgbaIsBmp)) return "rgba differs from the BMP";
      return images.map((image) => imageDigest(image.bmp)).join(" ");
    } finally {
      drawing.dispose();
    }
  } catch (e) {
    return "the core refused it: " + e.message;
  }
});
window.ready = true;
</script>`;

// Runs the comparison; { sets, differ, lines } (lines: what to print).
export async function differential({ count = Number(process.env.YABANE_BROWSER_SETS ?? 3000) } = {}) {
  const sets = [
    ...parameterSets(count).map(({ group, values }) => ({ group, values: drawable(values) })),
    ...finCaseSets().map((values) => ({ group: "fin cases", values })),
  ];
  const input = sets.map((s) => s.values.join(" ")).join("\n") + "\n";
  const native = execFileSync(nativeDigests(), [], { input, encoding: "utf8", maxBuffer: 1 << 26 }).split("\n").filter(Boolean);
  if (native.length !== sets.length) throw new Error(`native_digests wrote ${native.length} lines for ${sets.length} sets`);

  const folder = studyFolder({ "differential.html": page });
  copyFileSync(setsModule, join(folder, "parameter_sets.mjs"));
  const server = await serve(folder);
  const { browser, close } = await launch();
  const browserLines = [];
  try {
    const tab = await browser.newPage();
    const errors = [];
    tab.on("pageerror", (e) => errors.push(e.message));
    await tab.goto(`http://127.0.0.1:${server.address().port}/differential.html`);
    await tab.waitForFunction(() => window.ready, { timeout: 30000 }).catch(() => {
      throw new Error(`the page did not load the core: ${errors.join("; ")}`);
    });
    const batch = 100;
    for (let start = 0; start < sets.length; start += batch) {
      const part = sets.slice(start, start + batch).map((s) => s.values);
      browserLines.push(...(await tab.evaluate((values) => window.digests(values), part)));
    }
  } finally {
    await close();
    server.close();
    rmSync(folder, { recursive: true, force: true });
  }

  const counts = {};
  const differ = {};
  const first = [];
  sets.forEach((s, i) => {
    counts[s.group] = (counts[s.group] ?? 0) + 1;
    if (browserLines[i] === native[i]) return;
    differ[s.group] = (differ[s.group] ?? 0) + 1;
    if (first.length < 5) first.push(`set ${s.values.join(" ")}: ${browserLines[i]}, native ${native[i]}`);
  });
  const differing = Object.values(differ).reduce((a, b) => a + b, 0);
  const lines = [
    `differential in Chromium: ${sets.length} sets (${JSON.stringify(counts)}), ${2 * sets.length} images compared, ` +
      `${differing} sets differ${differing ? ` (${JSON.stringify(differ)})` : ""}`,
    ...first,
  ];
  return { sets: sets.length, differ: differing, lines };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const why = differentialMissing();
  if (why) {
    console.log(`differential skipped: ${why}`);
    process.exit(0);
  }
  const result = await differential();
  for (const line of result.lines) console.log(line);
  process.exit(result.differ ? 1 : 0);
}
