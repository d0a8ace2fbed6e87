// A stand-in for the WASM core, used only while the module is not built
// (test/core_for_tests.mjs prefers the real one): the same API
// (web/core/index.mjs) with images that are not the real drawings.
import { webcrypto } from "node:crypto";

const kinds = ["inward", "outward", "stacked", "brentano"];

function image(fill) {
  const rgba = new Uint8ClampedArray(400 * 400 * 4);
  for (let i = 0; i < rgba.length; i += 4) rgba.set([fill & 255, 200, 200, 255], i);
  return { width: 400, height: 400, rgba, bmp: new Uint8Array([66, 77, fill & 255, (fill >> 8) & 255]) };
}

export function standInCore() {
  return {
    version: "stand-in",
    testImage(condition) {
      const kind = condition.kind ?? "inward";
      if (!kinds.includes(kind)) throw new Error(`kind: "${kind}" is not one of ${kinds.join(", ")}`);
      return image(1);
    },
    comparisonImage(condition, length, height) {
      return image(length * 7 + height);
    },
    async sha256Hex(bytes) {
      const digest = new Uint8Array(await webcrypto.subtle.digest("SHA-256", bytes));
      return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
    },
    adjustment(trial, settings) {
      const sizes = [[trial.start_length, trial.start_height]];
      let changes = 0;
      return {
        get length() { return sizes.at(-1)[0]; },
        get height() { return sizes.at(-1)[1]; },
        get changes() { return changes; },
        step(direction, coarse) {
          const d = coarse ? settings.coarseStepPx : settings.fineStepPx;
          const [l, h] = sizes.at(-1);
          if ((direction === "taller" || direction === "lower") && !settings.adjustHeight) return false;
          const next = { longer: [l + d, h], shorter: [l - d, h], taller: [l, h + d], lower: [l, h - d] }[direction];
          sizes.push(next);
          changes += 1;
          return true;
        },
        undo() {
          if (sizes.length === 1) return false;
          sizes.pop();
          changes += 1;
          return true;
        },
        row(f) {
          const { parameters, ...plan } = trial;
          return { observer: f.observer, session: f.session, seed: f.seed, ...plan, final_length: sizes.at(-1)[0],
                   final_height: sizes.at(-1)[1], n_steps: changes, rt_ms: f.rtMs, test_sha256: f.testSha256,
                   comparison_sha256: f.comparisonSha256, device_pixel_ratio: f.devicePixelRatio, time_utc: f.timeUtc,
                   px_per_mm: f.pxPerMm, test_x: f.testX, test_y: f.testY, comparison_x: f.comparisonX, comparison_y: f.comparisonY };
        },
        dispose() {},
      };
    },
    isoUtc(date = new Date()) { return new Date(date).toISOString(); },
  };
}

// A forced-choice session of two constant-stimuli trials, the comparison
// right then left.
export function standInChoiceSession() {
  const trials = ["right", "left"].map((side, i) => ({
    trial: i + 1, condition: "inward-30", procedure: "constant", staircase: null, offset_px: 5,
    comparison_length: 155, comparison_height: 50, comparison_side: side, parameters: { kind: "inward" },
  }));
  let answered = 0;
  return {
    get finished() { return answered === trials.length; },
    get trial() { return trials[answered]; },
    respond(side, f) {
      const { parameters, ...t } = trials[answered++];
      const row = { observer: f.observer, session: f.session, seed: f.seed, ...t, response: side,
                    comparison_longer: side === t.comparison_side ? 1 : 0, rt_ms: f.rtMs,
                    test_sha256: f.testSha256, comparison_sha256: f.comparisonSha256 };
      return { step: { reversal: false }, row };
    },
  };
}
