// The differential test's parameter sets, shared by the node test
// (differential.test.mjs, the WebAssembly core in node against the native
// build) and the same comparison in headless Chromium (web/plugin/scripts/
// differential.mjs, which serves this file to the page): seeded sets of
// four groups, the named fin cases, and the digest both sides compare. A
// plain ES module with no imports, so that a browser loads it as it is.
//
// A set is fourteen whole numbers: the twelve parameters in the parameter
// table's order (image_digests.h), then the comparison's length and height.

export const options = ["kind", "colour", "shaft-length", "shaft-width", "frame-thickness", "frame-grey", "interior-grey",
                        "fin-thickness", "fin-grey", "fin-length", "fin-angle", "stack-gap"];

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;
const extremes = [INT32_MIN, INT32_MIN + 1, -65536, -1, 0, 1, 65535, 65536, INT32_MAX - 1, INT32_MAX];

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
export const groups = {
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

export function parameterSets(count) {
  const sets = [];
  const names = Object.keys(groups);
  names.forEach((name, k) => {
    const g = generator(20261218 + k);
    const n = Math.floor(count / names.length) + (k < count % names.length ? 1 : 0);
    for (let i = 0; i < n; ++i) sets.push({ group: name, values: groups[name](g) });
  });
  return sets;
}

export function conditionOf(values) {
  return Object.fromEntries(options.map((o, i) => [o, String(values[i])]));
}

export const groupNames = Object.keys(groups);

// A set as a page can draw it: a condition's kind and colour name an item
// of their lists (a conditions file holds nothing else), so values outside
// the four items are taken modulo 4; the rest of the set is kept.
export function drawable(values) {
  const set = [...values];
  for (const i of [0, 1]) set[i] = ((set[i] % 4) + 4) % 4;
  return set;
}

// The fin ends that only the x87's rounding gets right (measured natively):
// the sine of the extended radians lands a few units either side of 1/2.
export const finCases = [
  { length: 51, angle: 150, dx: -44, dy: 26 },
  { length: 51, angle: 210, dx: -44, dy: -25 },
  { length: 53, angle: 330, dx: 46, dy: -27 },
];

// Each named fin case drawn in every kind.
export function finCaseSets() {
  return finCases.flatMap(({ length, angle }) =>
    [0, 1, 2, 3].map((kind) => [kind, 0, 150, 50, 1, 0, 255, 1, 0, length, angle, 150, 150, 50]));
}

// image_digests.h's imageDigest: MurmurHash3's 32-bit block step over the
// bytes as little-endian words in four lanes, each finished with the length.
export function imageDigest(bytes) {
  const lanes = [0x9747b28c, 0x85ebca6b, 0xc2b2ae35, 0x27d4eb2f];
  const n = bytes.length;
  for (let at = 0, word = 0; at < n; at += 4, ++word) {
    const k0 = at + 3 < n
      ? bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)
      : [0, 1, 2].reduce((k, b) => (at + b < n ? k | (bytes[at + b] << (8 * b)) : k), 0);
    let k = Math.imul(k0, 0xcc9e2d51);
    k = Math.imul((k << 15) | (k >>> 17), 0x1b873593);
    let h = lanes[word & 3] ^ k;
    h = (h << 13) | (h >>> 19);
    lanes[word & 3] = (Math.imul(h, 5) + 0xe6546b64) | 0;
  }
  return lanes.map((lane) => {
    let h = lane ^ n;
    h = Math.imul(h ^ (h >>> 16), 0x85ebca6b);
    h = Math.imul(h ^ (h >>> 13), 0xc2b2ae35);
    h ^= h >>> 16;
    return (h >>> 0).toString(16).padStart(8, "0");
  }).join("");
}
