// The trials in jsdom: keys to data rows, min_view_ms, forced choice's sides
// and answers, the exposure, the pause, the calibration, and the trials
// that cannot start (a condition the core cannot draw, 1:1 refused).
import { jest } from "@jest/globals";
import { flushPromises, pressKey, startTimeline, dispatchEvent } from "@jspsych/test-utils";

import { AdjustmentPlugin, CalibrationPlugin, ForcedChoicePlugin, useCore } from "../src/index.mjs";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { desktopProgram, notBuilt, realCore, repository, run } from "./core_for_tests.mjs";

jest.setTimeout(20000);

// The WASM module as built; without it, the trials' tests are skipped.
const core = await realCore();
const real = core !== null;
if (!real) console.warn(notBuilt);
else useCore(core);
const withCore = real ? describe : describe.skip;

// jsdom draws nothing: each canvas keeps what was last put into it.
globalThis.ImageData ??= class {
  constructor(data, width, height) { Object.assign(this, { data, width, height }); }
};
HTMLCanvasElement.prototype.getContext = function () {
  const canvas = this;
  return {
    putImageData(image, x, y) { canvas.drawn = { pixels: image.data, x, y }; },
    fillRect() {}, strokeRect() {},
  };
};
// The pixels each canvas shows: test first, comparison second.
const drawn = (root) => [...root.querySelectorAll("canvas")].map((c) => c.drawn.pixels);
const samePixels = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function key(key, { shift = false, repeat = false } = {}) {
  await dispatchEvent(new KeyboardEvent("keydown", { key, shiftKey: shift, repeat, bubbles: true }));
  await dispatchEvent(new KeyboardEvent("keyup", { key, shiftKey: shift, bubbles: true }));
}

// The trial on screen from its first frame: jsdom's frames come every 16 ms.
const shown = () => sleep(60);

const settings = {
  minViewMs: 0, breakEvery: 0, fineStepPx: 1, coarseStepPx: 10, adjustHeight: false, jitterPx: 0,
  exposureMs: null, testSide: "left", language: "en", instructions: null, pxPerMm: null, viewingDistanceMm: null,
};

const planned = {
  trial: 1, condition: "inward-30", rep: 1, series: "ascending", practice: 0, block: "", test_side: "left",
  test_shift_x: 0, test_shift_y: 0, comparison_shift_x: 0, comparison_shift_y: 0, kind: "inward", colour: "red",
  shaft_length: 150, shaft_width: 50, frame_thickness: 1, frame_grey: 0, interior_grey: 255, fin_thickness: 1,
  fin_grey: 0, fin_length: 50, fin_angle: 30, stack_gap: 150, start_length: 119, start_height: 50,
  parameters: { kind: "inward", "fin-angle": "30" },
};

function adjustmentTrial(extra = {}) {
  return {
    type: AdjustmentPlugin, planned, settings, participant: "P1", session: "P1_20261217T101500Z",
    seed: "18446744073709551615", ...extra,
  };
}

const sha = (bytes) => core.sha256Hex(bytes);

withCore("yabane-adjustment", () => {
  test("the keys step, undo and confirm; the row has the size, the steps and the hashes of the images shown", async () => {
    const { getData, displayElement, expectFinished } = await startTimeline([adjustmentTrial()]);
    await shown();
    expect(displayElement.textContent).not.toMatch(/[0-9]/);  // no numbers on screen
    await key("ArrowRight");
    await key("ArrowRight", { shift: true });
    await key("ArrowLeft");
    await key("ArrowRight", { shift: true });
    await key("Backspace");  // undoes the last coarse step
    await key("ArrowUp");    // the design does not adjust the height: nothing
    const [test, comparison] = drawn(displayElement);
    expect(samePixels(test, core.testImage(planned.parameters).rgba)).toBe(true);
    expect(samePixels(comparison, core.comparisonImage(planned.parameters, 129, 50).rgba)).toBe(true);
    await key(" ");
    await sleep(20);
    await expectFinished();
    const row = getData().values()[0];
    expect(row.trial_type).toBe("yabane-adjustment");
    expect(row.final_length).toBe(119 + 1 + 10 - 1);
    expect(row.final_height).toBe(50);
    expect(row.n_steps).toBe(5);  // four steps and the undo
    expect(row.observer).toBe("P1");
    expect(row.seed).toBe("18446744073709551615");
    expect(row.test_sha256).toBe(await sha(core.testImage(planned.parameters).bmp));
    expect(row.comparison_sha256).toBe(await sha(core.comparisonImage(planned.parameters, 129, 50).bmp));
    expect(row.one_to_one).toBeNull();  // jsdom has no devicePixelContentBox
    expect(row.key_to_frame_ms).toBeGreaterThanOrEqual(0);
    expect(row.frame_ms).toBeGreaterThan(0);
    expect(row.user_agent).toBe(navigator.userAgent);
    expect(row.device_pixel_ratio).toBe(1);
    expect(row.yabane_error).toBeUndefined();
  });

  test("the mouse wheel steps the length finely, away from the observer longer", async () => {
    const { getData, expectFinished } = await startTimeline([adjustmentTrial()]);
    await shown();
    await dispatchEvent(new WheelEvent("wheel", { deltaY: -200, deltaMode: 0, bubbles: true }), window);  // two notches up
    await dispatchEvent(new WheelEvent("wheel", { deltaY: 50, deltaMode: 0, bubbles: true }), window);   // half a notch down
    await dispatchEvent(new WheelEvent("wheel", { deltaY: 1, deltaMode: 1, bubbles: true }), window);    // a line: a third
    await dispatchEvent(new WheelEvent("wheel", { deltaY: 1, deltaMode: 1, bubbles: true }), window);    // a notch down in all
    await key(" ");
    await sleep(20);
    await expectFinished();
    const row = getData().values()[0];
    expect([row.final_length, row.n_steps]).toEqual([119 + 2 - 1, 3]);
  });

  test("Space confirms only after min_view_ms on screen, and a held Space never", async () => {
    const { getData, expectRunning, expectFinished } = await startTimeline([
      adjustmentTrial({ settings: { ...settings, minViewMs: 400 } }),
    ]);
    await shown();
    await key(" ");
    await key("Enter");
    await expectRunning();
    await sleep(400);
    await key(" ", { repeat: true });
    await expectRunning();
    await key("Enter");
    await sleep(20);
    await expectFinished();
    expect(getData().values()[0].rt_ms).toBeGreaterThanOrEqual(400);
  });

  test("a pause hides the trial and stops its time; min_view_ms counts again from its return", async () => {
    const { getData, displayElement, expectRunning, expectFinished } = await startTimeline([
      adjustmentTrial({ settings: { ...settings, minViewMs: 300 } }),
    ]);
    await shown();
    await sleep(300);
    await key("Escape");
    const canvases = displayElement.querySelectorAll("canvas");
    expect([...canvases].map((c) => c.style.visibility)).toEqual(["hidden", "hidden"]);
    expect(displayElement.textContent).toContain("Paused.");
    await sleep(300);
    await key(" ");  // back to the trial
    await key(" ");  // too soon after its return
    await expectRunning();
    await shown();
    await sleep(300);
    await key(" ");
    await sleep(20);
    await expectFinished();
    const rt = getData().values()[0].rt_ms;
    expect(rt).toBeGreaterThanOrEqual(600);
    expect(rt).toBeLessThan(900);  // the 300 ms of the pause are not counted
  });

  test("a second Escape stops the study: the trial's row says why and holds no answer", async () => {
    const { getData, expectFinished } = await startTimeline([adjustmentTrial(), adjustmentTrial()]);
    await shown();
    await key("Escape");
    await key("Escape");
    await expectFinished();
    const rows = getData().values();
    expect(rows).toHaveLength(1);
    expect(rows[0].yabane_error).toMatch(/stopped/);
    expect(rows[0].final_length).toBeUndefined();
  });

  test("a condition the core cannot draw shows the core's message and ends the trial with it recorded", async () => {
    const bad = { ...planned, parameters: { kind: "diagonal" } };
    let message = null;
    try {
      core.testImage(bad.parameters);
    } catch (e) {
      message = e.message;
    }
    expect(message).toMatch(/diagonal/);
    const { getData, displayElement, expectRunning, expectFinished } = await startTimeline([
      adjustmentTrial({ planned: bad }),
    ]);
    expect(displayElement.textContent).toContain(message);
    expect(displayElement.querySelector("canvas").style.visibility).toBe("hidden");
    await key("ArrowRight");
    await expectRunning();
    await key(" ");
    await expectFinished();
    const row = getData().values()[0];
    expect(row.yabane_error).toBe(message);
    expect(row.final_length).toBeUndefined();
    expect(row.test_sha256).toBeUndefined();
  });
});

// A ResizeObserver that reports each canvas at `side` device pixels.
function deviceBoxes(side) {
  return class {
    constructor(callback) { this.callback = callback; }
    observe(target, options) {
      expect(options.box).toBe("device-pixel-content-box");
      setTimeout(() => this.callback([{ target, devicePixelContentBoxSize: [{ inlineSize: side, blockSize: side }] }]), 5);
    }
    disconnect() {}
  };
}

withCore("one image pixel per device pixel", () => {
  afterEach(() => { delete globalThis.ResizeObserver; });

  test.each([
    [400, false, true, null],
    [400, true, true, null],
    [500, false, false, null],
    [500, true, false, "refused"],
  ])("canvases of %i device pixels, 1:1 required %s: one_to_one %s, %s", async (side, required, oneToOne, refused) => {
    globalThis.ResizeObserver = deviceBoxes(side);
    const { getData, displayElement, expectFinished } = await startTimeline([
      adjustmentTrial({ require_one_to_one: required }),
    ]);
    await shown();
    if (refused) expect(displayElement.textContent).toContain("one image pixel per screen pixel");
    await key(" ");
    await sleep(20);
    await expectFinished();
    const row = getData().values()[0];
    expect(row.one_to_one).toBe(oneToOne);
    if (refused) {
      expect(row.yabane_error).toMatch(/one image pixel per device pixel/);
      expect(row.final_length).toBeUndefined();
    } else {
      expect(row.final_length).toBe(119);
    }
  });

  test("the canvases' backing store is 400 x 400 and their CSS size 400 / devicePixelRatio", async () => {
    const before = window.devicePixelRatio;
    window.devicePixelRatio = 2;
    try {
      const { displayElement } = await startTimeline([adjustmentTrial()]);
      for (const canvas of displayElement.querySelectorAll("canvas")) {
        expect([canvas.width, canvas.height]).toEqual([400, 400]);
        expect([canvas.style.width, canvas.style.height]).toEqual(["200px", "200px"]);
      }
      await key("Escape");
      await key("Escape");
    } finally {
      window.devicePixelRatio = before;
    }
  });
});

describe("yabane-calibration", () => {
  test("the card's width in device pixels and px_per_mm from it", async () => {
    const { getData, displayElement, expectFinished } = await startTimeline([
      { type: CalibrationPlugin, language: "en", start_px_per_mm: 4 },
    ]);
    const card = displayElement.querySelector("canvas");
    const start = Math.round(4 * 85.6);
    expect(card.width).toBe(start);
    expect(card.height).toBe(Math.round((start * 53.98) / 85.6));
    await key("ArrowRight");
    await key("ArrowUp", { shift: true });
    await key("ArrowDown");
    await key("ArrowLeft", { shift: true });
    await key("Backspace");  // the last -10 undone
    expect(card.width).toBe(start + 1 + 10 - 1);
    await key("Enter");
    await expectFinished();
    const row = getData().values()[0];
    expect(row.trial_type).toBe("yabane-calibration");
    expect(row.card_width_px).toBe(start + 10);
    expect(row.px_per_mm).toBeCloseTo((start + 10) / 85.6, 12);
  });
});

withCore("yabane-forced-choice", () => {
  // The core's session of the example staircase design.
  function choiceSession() {
    const design = readFileSync(`${repository}examples/staircase.json`, "utf8");
    const conditions = readFileSync(`${repository}examples/conditions.csv`, "utf8");
    return core.study(design, { "conditions.csv": conditions }).choiceSession("7", "P1");
  }
  const choiceTrial = (choice, extra = {}) => ({
    type: ForcedChoicePlugin, choice, settings, participant: "P1", session: "P1_20261217T101500Z", seed: "7", ...extra,
  });
  const left = (canvas) => parseFloat(canvas.style.left);

  test("the comparison on its side, the test on the other; each arrow answers that side", async () => {
    const choice = choiceSession();
    const planned = [];
    const { getData, displayElement, expectFinished } = await startTimeline([
      { timeline: [choiceTrial(choice, { on_start: () => planned.push(choice.trial) })], repetitions: 2 },
    ]);
    for (const arrow of ["ArrowLeft", "ArrowRight"]) {
      await shown();
      const t = planned.at(-1);
      const [test, comparison] = displayElement.querySelectorAll("canvas");
      expect(left(comparison) > left(test)).toBe(t.comparison_side === "right");
      expect(displayElement.querySelector(".yabane-prompt").textContent).toBe("Which looks longer?   ← left / right →");
      expect(samePixels(drawn(displayElement)[1], core.comparisonImage(t.parameters, t.comparison_length, t.comparison_height).rgba)).toBe(true);
      await key(arrow, { repeat: true });  // held since the trial before: answers nothing
      await key(arrow);
      await sleep(20);
    }
    await expectFinished();
    const rows = getData().values();
    expect(rows).toHaveLength(2);
    rows.forEach((row, i) => {
      const side = i === 0 ? "left" : "right";
      expect(row.trial_type).toBe("yabane-forced-choice");
      expect(row.trial).toBe(planned[i].trial);
      expect(row.comparison_side).toBe(planned[i].comparison_side);
      expect(row.response).toBe(side);
      expect(row.comparison_longer).toBe(side === planned[i].comparison_side ? 1 : 0);
      expect(row.comparison_length).toBe(planned[i].comparison_length);
    });
    for (const [i, row] of rows.entries()) {
      const t = planned[i];
      expect(row.test_sha256).toBe(await sha(core.testImage(t.parameters).bmp));
      expect(row.comparison_sha256).toBe(await sha(core.comparisonImage(t.parameters, t.comparison_length, t.comparison_height).bmp));
    }
  });

  test("an answer counts only after min_view_ms", async () => {
    const { getData, expectRunning, expectFinished } = await startTimeline([
      choiceTrial(choiceSession(), { settings: { ...settings, minViewMs: 300 } }),
    ]);
    await shown();
    await key("ArrowLeft");
    await expectRunning();
    await sleep(300);
    await key("ArrowRight");
    await sleep(20);
    await expectFinished();
    expect(getData().values()[0].response).toBe("right");
  });

  test("with exposure_ms the images go, the question stays, and the answer still counts", async () => {
    const { getData, displayElement, expectFinished } = await startTimeline([
      choiceTrial(choiceSession(), { settings: { ...settings, exposureMs: 150 } }),
    ]);
    await shown();
    const canvases = [...displayElement.querySelectorAll("canvas")];
    expect(canvases.map((c) => c.style.visibility)).toEqual(["visible", "visible"]);
    await sleep(200);
    expect(canvases.map((c) => c.style.visibility)).toEqual(["hidden", "hidden"]);
    expect(displayElement.querySelector(".yabane-prompt").style.visibility).toBe("visible");
    await key("Escape");
    await key(" ");  // back from the pause: the images stay gone
    await shown();
    expect(canvases.map((c) => c.style.visibility)).toEqual(["hidden", "hidden"]);
    await key("ArrowLeft");
    await sleep(20);
    await expectFinished();
    expect(getData().values()[0].rt_ms).toBeGreaterThanOrEqual(200);
  });
});

describe("the data declarations", () => {
  const study = desktopProgram("yabane-study");
  // The header of the data file a desktop session of the design writes.
  function desktopHeader(design) {
    const folder = mkdtempSync(join(tmpdir(), "yabane-header-"));
    try {
      run(study, ["simulate", `${repository}examples/${design}`, "--observer", "S1", "--out", folder, "--seed", "1",
                  "--pse-px", "0", "--sigma-px", "1"]);
      const data = readdirSync(folder).find((f) => /Z\.csv$/.test(f));
      return readFileSync(join(folder, data), "utf8").split("\n")[0].split(",");
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }
  (study ? test : test.skip).each([
    ["design.json", AdjustmentPlugin],
    ["staircase.json", ForcedChoicePlugin],
  ])("%s: every column of the desktop's data file, in its order, then the browser's", (design, plugin) => {
    const declared = Object.keys(plugin.info.data);
    const header = desktopHeader(design);
    expect(declared.slice(0, header.length)).toEqual(header);
    expect(declared.slice(header.length).sort()).toEqual(
      ["frame_ms", "key_to_frame_ms", "one_to_one", "user_agent", "window_height", "window_width", "yabane_error"]);
  });
  (real ? test : test.skip)("the core's columns are the declared ones", () => {
    expect(Object.keys(AdjustmentPlugin.info.data).slice(0, core.adjustmentColumns().length)).toEqual(core.adjustmentColumns());
    expect(Object.keys(ForcedChoicePlugin.info.data).slice(0, core.choiceColumns().length)).toEqual(core.choiceColumns());
  });
});
