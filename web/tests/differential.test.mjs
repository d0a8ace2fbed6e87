// The WebAssembly build draws the native build's images byte for byte:
// seeded parameter sets of every figure kind across the whole input space,
// typical values, and fin angles that are multiples of 30 degrees with odd
// fin lengths (where an arithmetic that is not the x87's lands elsewhere),
// each set's test and comparison BMP digested natively (native_digests) and
// in WebAssembly (yabane-core-check.mjs) by the same code (the sets and the
// digest: parameter_sets.mjs, which the same comparison in Chromium shares).
// The public path (core.condition's and core.testImage's images, their
// SHA-256) is compared on a sample and on the cases that catch a build
// without the x87's rounding.
import assert from "node:assert/strict";
import { test } from "node:test";

import { conditionOf, finCases, finCaseSets, imageDigest, groupNames, parameterSets } from "./parameter_sets.mjs";
import { checkModule, core, paths, run } from "./support.mjs";

const SETS = Number(process.env.YABANE_DIFFERENTIAL_SETS ?? 60000);

test(`${SETS} seeded parameter sets: every test and comparison image equal to the native build's`, async () => {
  const sets = parameterSets(SETS);
  assert.ok(sets.length >= SETS);
  const native = run(paths.nativeDigests, [], sets.map((s) => s.values.join(" ")).join("\n") + "\n");
  const check = await checkModule();
  const batch = 500;
  const wasm = [];
  const address = check._malloc(batch * 14 * 4);
  try {
    for (let start = 0; start < sets.length; start += batch) {
      const part = sets.slice(start, start + batch);
      check.HEAP32.set(part.flatMap((s) => s.values), address / 4);
      wasm.push(check.imageDigests(address, part.length));
    }
  } finally {
    check._free(address);
  }
  const nativeLines = (await native).split("\n").filter(Boolean);
  const wasmLines = wasm.join("").split("\n").filter(Boolean);
  assert.equal(nativeLines.length, sets.length);
  assert.equal(wasmLines.length, sets.length);
  const differ = { test: {}, comparison: {} };
  const first = [];
  sets.forEach((s, i) => {
    const [nt, nc] = nativeLines[i].split(" ");
    const [wt, wc] = wasmLines[i].split(" ");
    if (nt !== wt) differ.test[s.group] = (differ.test[s.group] ?? 0) + 1;
    if (nc !== wc) differ.comparison[s.group] = (differ.comparison[s.group] ?? 0) + 1;
    if ((nt !== wt || nc !== wc) && first.length < 5) first.push(s.values.join(" "));
  });
  const counts = Object.fromEntries(groupNames.map((g) => [g, sets.filter((s) => s.group === g).length]));
  console.log(`differential: ${sets.length} sets (${JSON.stringify(counts)}), ${2 * sets.length} images compared`);
  assert.deepEqual(differ, { test: {}, comparison: {} }, `images differ, first sets: ${first.join(" | ")}`);
});

// rgba is the BMP's pixels: bottom-up BGR rows read back top-down as RGBA.
function assertRgbaOfBmp(image, what) {
  for (const [x, y] of [[0, 0], [200, 200], [399, 399], [37, 311]]) {
    const at = 54 + (399 - y) * 1200 + x * 3;
    const p = (y * 400 + x) * 4;
    assert.deepEqual([...image.rgba.slice(p, p + 4)], [image.bmp[at + 2], image.bmp[at + 1], image.bmp[at], 255], `${what} at ${x}, ${y}`);
  }
}

test("core.condition's images and core.testImage's: their BMP bytes as the native build's, on a sample", async () => {
  const c = await core();
  // The public path converts a condition as a conditions file's row: kind
  // and colour name an item (an index beyond the items is refused).
  const sample = parameterSets(4000).filter((s, i) => i % 25 === 0 && [0, 1].every((k) => s.values[k] >= 0 && s.values[k] <= 3));
  assert.ok(sample.length >= 100, `${sample.length} sets`);
  const nativeLines = (await run(paths.nativeDigests, [], sample.map((s) => s.values.join(" ")).join("\n") + "\n"))
    .split("\n").filter(Boolean);
  for (const [i, s] of sample.entries()) {
    const condition = conditionOf(s.values);
    const [length, height] = [s.values[12], s.values[13]];
    const where = `set ${s.values.join(" ")}`;
    // A trial's drawing: its BMP files are made when read, after other
    // drawings of the condition (a step further, the test again) or after
    // the drawing is freed, and must still be the images first drawn.
    const drawing = c.condition(condition);
    const comparison = drawing.comparisonImage(length, height);
    const test = drawing.testImage();
    if (i % 2) drawing.comparisonImage(length === 2147483647 ? length - 1 : length + 1, height);
    else drawing.dispose();
    assert.equal(`${imageDigest(test.bmp)} ${imageDigest(comparison.bmp)}`, nativeLines[i], `${where} (core.condition)`);
    drawing.dispose();
    assert.equal(test.bmp.length, 480054);
    assertRgbaOfBmp(test, `${where}: test`);
    assertRgbaOfBmp(comparison, `${where}: comparison`);
    // One image of a condition, by the calls that make their own.
    if (i % 4 === 0) {
      const one = `${imageDigest(c.testImage(condition).bmp)} ${imageDigest(c.comparisonImage(condition, length, height).bmp)}`;
      assert.equal(one, nativeLines[i], `${where} (core.testImage)`);
    }
  }
  const bad = conditionOf([4, 0, 150, 50, 1, 0, 255, 1, 0, 50, 30, 150]);
  assert.throws(() => c.condition(bad), /column 'kind'/);
  assert.throws(() => c.testImage(bad), /column 'kind'/);
});

test("the fin ends a build without the x87's rounding gets wrong", async () => {
  const check = await checkModule();
  // The x87's results (measured natively): the sine of the extended radians
  // lands a few units either side of 1/2 at these angles.
  for (const { length, angle, dx, dy } of finCases)
    assert.deepEqual(check.finProjection(length, angle), { dx, dy }, `fin length ${length} at ${angle} degrees`);
  const c = await core();
  const sets = finCaseSets();
  const native = (await run(paths.nativeDigests, [], sets.map((s) => s.join(" ")).join("\n") + "\n")).split("\n");
  const address = check._malloc(sets.length * 14 * 4);
  check.HEAP32.set(sets.flat(), address / 4);
  const wasm = check.imageDigests(address, sets.length).split("\n");
  check._free(address);
  assert.deepEqual(wasm, native);
  assert.match(await c.sha256Hex(c.testImage(conditionOf(sets[0])).bmp), /^[0-9a-f]{64}$/);
});
