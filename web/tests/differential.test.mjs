// The WebAssembly build draws the native build's images byte for byte:
// seeded parameter sets of every figure kind across the whole input space,
// typical values, and fin angles that are multiples of 30 degrees with odd
// fin lengths (where an arithmetic that is not the x87's lands elsewhere),
// each set's test and comparison BMP digested natively (native_digests) and
// in WebAssembly (yabane-core-check.mjs) by the same code. The public path
// (core.condition's and core.testImage's images, their SHA-256) is
// compared on a sample and on the cases that catch a build without the
// x87's rounding.
import assert from "node:assert/strict";
import { test } from "node:test";

import { checkModule, core, paths, run } from "./support.mjs";

const SETS = Number(process.env.YABANE_DIFFERENTIAL_SETS ?? 60000);
const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;
const extremes = [INT32_MIN, INT32_MIN + 1, -65536, -1, 0, 1, 65535, 65536, INT32_MAX - 1, INT32_MAX];
const options = ["kind", "colour", "shaft-length", "shaft-width", "frame-thickness", "frame-grey", "interior-grey",
                 "fin-thickness", "fin-grey", "fin-length", "fin-angle", "stack-gap"];

// mulberry32: the sets are a function of the seed alone.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (lo, hi) => lo + Math.floor(next() * (hi - lo + 1));
  return { next, int, pick: (list) => list[int(0, list.length - 1)] };
}

// A value anywhere a 32-bit parameter may be: an extreme, any int32, or near 0.
function anywhere(g) {
  const r = g.next();
  if (r < 0.3) return g.pick(extremes);
  if (r < 0.55) return g.int(INT32_MIN, INT32_MAX);
  return g.int(-600, 600);
}

function typical(g) {
  const shaft = g.int(0, 400);
  const width = g.int(0, 200);
  return [g.int(0, 3), g.int(0, 3), shaft, width, g.int(-2, 10), g.int(0, 255), g.int(0, 255), g.int(0, 10),
          g.int(0, 255), g.int(0, 200), g.int(-360, 360), g.int(0, 300), shaft + g.int(-60, 60), width + g.int(-40, 40)];
}

// The groups, each a quarter of the sets.
const groups = {
  whole: (g) => {
    const set = Array.from({ length: 14 }, () => anywhere(g));
    if (g.next() < 0.8) set[0] = g.int(0, 3);  // most of them a figure, not only a cleared image
    return set;
  },
  typical,
  thirty: (g) => {
    const set = typical(g);
    set[9] = 2 * g.int(0, 150) + 1;
    set[10] = 30 * g.int(-24, 24);
    return set;
  },
  kinds: (g) => {
    const set = typical(g);
    set[0] = g.pick([0, 1, 2, 3, 0, 1, 2, 3, -1, 4, INT32_MIN, INT32_MAX]);
    for (const i of [2, 3, 9, 11]) if (g.next() < 0.3) set[i] = g.int(-2000, 2000);
    return set;
  },
};

function parameterSets(count) {
  const sets = [];
  const names = Object.keys(groups);
  names.forEach((name, k) => {
    const g = generator(20261218 + k);
    const n = Math.floor(count / names.length) + (k < count % names.length ? 1 : 0);
    for (let i = 0; i < n; ++i) sets.push({ group: name, values: groups[name](g) });
  });
  return sets;
}

function conditionOf(values) {
  return Object.fromEntries(options.map((o, i) => [o, String(values[i])]));
}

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
  const counts = Object.fromEntries(Object.keys(groups).map((g) => [g, sets.filter((s) => s.group === g).length]));
  console.log(`differential: ${sets.length} sets (${JSON.stringify(counts)}), ${2 * sets.length} images compared`);
  assert.deepEqual(differ, { test: {}, comparison: {} }, `images differ, first sets: ${first.join(" | ")}`);
});

// image_digests.h's FNV-1a 64 of the bytes, in halves of 32 bits: the
// multiplier 0x100000001b3 is 2^40 + 0x1b3.
function fnv1a64(bytes) {
  let hi = 0xcbf29ce4;
  let lo = 0x84222325;
  for (const b of bytes) {
    lo = (lo ^ b) >>> 0;
    const low = lo * 0x1b3;
    const carry = Math.floor(low / 4294967296);
    hi = (Math.imul(hi, 0x1b3) + carry + ((lo << 8) >>> 0)) >>> 0;
    lo = low >>> 0;
  }
  return hi.toString(16).padStart(8, "0") + lo.toString(16).padStart(8, "0");
}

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
    assert.equal(`${fnv1a64(test.bmp)} ${fnv1a64(comparison.bmp)}`, nativeLines[i], `${where} (core.condition)`);
    drawing.dispose();
    assert.equal(test.bmp.length, 480054);
    assertRgbaOfBmp(test, `${where}: test`);
    assertRgbaOfBmp(comparison, `${where}: comparison`);
    // One image of a condition, by the calls that make their own.
    if (i % 4 === 0) {
      const one = `${fnv1a64(c.testImage(condition).bmp)} ${fnv1a64(c.comparisonImage(condition, length, height).bmp)}`;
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
  for (const [length, angle, dx, dy] of [[51, 150, -44, 26], [51, 210, -44, -25], [53, 330, 46, -27]])
    assert.deepEqual(check.finProjection(length, angle), { dx, dy }, `fin length ${length} at ${angle} degrees`);
  const c = await core();
  const sets = [[51, 150], [51, 210], [53, 330]].flatMap(([length, angle]) =>
    [0, 1, 2, 3].map((kind) => [kind, 0, 150, 50, 1, 0, 255, 1, 0, length, angle, 150, 150, 50]));
  const native = (await run(paths.nativeDigests, [], sets.map((s) => s.join(" ")).join("\n") + "\n")).split("\n");
  const address = check._malloc(sets.length * 14 * 4);
  check.HEAP32.set(sets.flat(), address / 4);
  const wasm = check.imageDigests(address, sets.length).split("\n");
  check._free(address);
  assert.deepEqual(wasm, native);
  assert.match(await c.sha256Hex(c.testImage(conditionOf(sets[0])).bmp), /^[0-9a-f]{64}$/);
});
