// yabane's core in the browser (and in node): the same drawing, plan, series,
// forced-choice progress and data rows as the desktop programs, compiled from
// the same C++ to WebAssembly (web/CMakeLists.txt builds yabane-core.mjs, one
// ES module with the WebAssembly inside). This file is the JavaScript face of
// it. Every rule stays in C++; JavaScript only calls it and hands the results
// on as plain objects.
//
//   import { loadCore } from "./index.mjs";
//   const core = await loadCore();              // or loadCore({ factory }) / ({ url })
//
// Loading
//   loadCore({ factory, url } = {})  → Promise<core>
//     factory: yabane-core.mjs's default export (for a bundle that imports it
//     itself); url: where yabane-core.mjs is (a URL or a path); neither: the
//     build's copy at ../dist/yabane-core.mjs beside this folder. One core may
//     be shared by every trial of a page.
//
// Conventions
//   * A condition is an object of the renderer's option names (yabane-render
//     --help: "kind", "colour", "shaft-length", "shaft-width",
//     "frame-thickness", "frame-grey", "interior-grey", "fin-thickness",
//     "fin-grey", "fin-length", "fin-angle", "stack-gap") → the text a person
//     types, as a conditions file's row has it ("inward" or "0", "150",
//     "-7"...; numbers are taken as their decimal text). An absent option takes
//     the window's start value. It is converted by the study's own rule, and a
//     value that does not convert throws an Error whose message is the core's.
//   * Every failure of the core (bad design, bad condition, bad argument)
//     throws an Error whose message is the core's English message, naming the
//     file, line and column or key where one is to blame.
//   * A seed is a whole number 0 … 2^64 − 1, given as a decimal string, a
//     BigInt or a safe integer, and always handed back as a decimal string.
//   * Trials and rows are objects keyed by the plan file's and data file's
//     column names (as `yabane-study plan` and the data files write them):
//     whole numbers and numbers as JS numbers, text as strings, an empty cell
//     as null, and "seed" as a decimal string (a uint64 is beyond a JS
//     number's exact integers). A planned trial also has `parameters`: its
//     condition as an object of option names → text, ready for core.condition or testImage.
//
// Images
//   core.condition(condition) → drawing: the condition converted once (an
//     impossible one throws the core's message here), for the images a
//     trial draws again and again (an adjustment step's comparison):
//     drawing.testImage()                          → image
//     drawing.comparisonImage(lengthPx, heightPx)  → image
//     drawing.dispose()   frees the C++ side (images already made keep
//                         working: their bmp is then drawn again)
//   core.testImage(condition)                           → image
//   core.comparisonImage(condition, lengthPx, heightPx) → image
//     the same, for one image of a condition.
//     image = { width: 400, height: 400,
//               rgba: Uint8ClampedArray (width*height*4, for ImageData /
//                                  putImageData, alpha 255; the image's one
//                                  copy out of the module's memory),
//               bmp: Uint8Array   (the 24-bit BMP file, byte for byte as
//                                  yabane-render writes it; hash these:
//                                  encoded when first read, so a step that
//                                  only shows the image never makes it) }
//     lengthPx / heightPx: whole numbers (32-bit; wrapping as the window's
//     spin boxes do is the caller's plan, the plan gives them in range).
//   await core.sha256Hex(bytes) → lower-case hex SHA-256 of a Uint8Array
//     (WebCrypto: crypto.subtle in browsers, node:crypto's webcrypto in node).
//
// Designs and plans
//   core.study(designJsonText, files, { pxPerMm } = {}) → study
//     designJsonText: the design file's text (design.h's keys; "conditions"
//     names a file of `files`); files: { name: text } of the conditions files
//     the design names; pxPerMm: the screen's calibration, which sizes given in
//     degrees need (else the design's px_per_mm). The design is read as
//     `yabane-study` reads it from disk (the same loadDesign, from an
//     in-memory file system). Throws for a bad design.
//     study.procedure   "adjustment" | "constant" | "staircase" | "quest"
//     study.forcedChoice  boolean
//     study.settings    { minViewMs, breakEvery, fineStepPx, coarseStepPx,
//                         adjustHeight, jitterPx, exposureMs (null: until the
//                         answer), testSide, language ("ja"|"en"),
//                         instructions (null: none), showResults, practice,
//                         seed (the design's, decimal string, or null),
//                         pxPerMm, viewingDistanceMm (null: none),
//                         anonymous, requireOneToOne (the design's "web"
//                         object: a participant may start without an id; a
//                         trial without 1:1 pixels is refused) }
//     study.conditions  [{ label, parameters: {option: text} }] in file order
//     study.plan(seed, participant = "") → plan (as below)
//     study.choiceSession(seed, participant = "") → choice session (below)
//     study.dispose()   frees the C++ side (optional; a page may keep it)
//   core.plan(designJsonText, files, seed, participant = "", { pxPerMm } = {})
//     → plan, the same as core.study(...).plan(seed, participant):
//     plan = { procedure, seed (string),
//              csv:    the plan file's text, byte for byte what
//                      `yabane-study plan DESIGN --seed SEED [--observer P]`
//                      prints (for a forced-choice design, its choice plan),
//              counts: the count lines it prints on stderr, in English,
//              trials: [trial] — each row of csv as an object (see
//                      Conventions) plus `parameters` }
//     An adjustment trial: trial, condition, rep, series, practice, block,
//     test_side, test_shift_x/y, comparison_shift_x/y, start_length,
//     start_height and the parameters' columns (kind, colour, shaft_length,
//     ...). A forced-choice trial: trial, condition, procedure, staircase,
//     offset_px (null where the answers choose it), comparison_height,
//     comparison_side, the parameters' columns.
//
// An adjustment trial (the desktop observer window's rules)
//   core.adjustment(trial, study.settings) → adjustment
//     adjustment.length, .height   the comparison's size now (starts at the
//                                  trial's start_length / start_height)
//     adjustment.step(direction, coarse) → boolean
//         direction "longer" | "shorter" | "taller" | "lower" (keys → →, ←,
//         ↑, ↓; Shift: coarse). A step of fine_step_px or coarse_step_px,
//         wrapping as 32-bit values; false, nothing changed, for a height step
//         when the design does not adjust the height.
//     adjustment.undo() → boolean (Backspace; false at the trial's start)
//     adjustment.changes   steps and undos so far (n_steps)
//     adjustment.row(fields) → the data file's row (an object of
//         core.adjustmentColumns()) for the trial confirmed at this size;
//         fields: { observer, session, seed, rtMs, testSha256,
//         comparisonSha256, devicePixelRatio, timeUtc, pxPerMm,
//         viewingDistanceMm, testX, testY, comparisonX, comparisonY } (the
//         last six optional); error_px, error_pct, final_length_mm and
//         error_deg are worked out by the core.
//     adjustment.dispose()
//   What a desktop trial does and this leaves to the page: show the test on
//   trial.test_side and the comparison on the other side, each moved by its
//   shift (stimulus pixels); draw the comparison anew after each step
//   (core.comparisonImage(trial.parameters, adjustment.length,
//   adjustment.height)); confirm with Space/Enter only after min_view_ms of
//   the trial on screen; keys Escape (pause) and F1 (instructions) hide it.
//
// A forced-choice session (over the core's ChoiceProgress)
//   const s = study.choiceSession(seed, participant)
//     s.finished         no trial left (staircases ended early leave slots)
//     s.planned          trials in the plan (the most that can run)
//     s.answered         answers so far
//     s.trial            the current trial (not when finished): the plan's
//                        columns with offset_px the level to show, plus
//                        comparison_length (shaft length + level, wrapping)
//                        and `parameters`
//     s.preview(answer)  what answer() would give, the progress unchanged
//     s.answer(answer) → step, and the next trial is current
//         answer: "longer" | "shorter" (the comparison looked longer or
//         shorter than the test); step = { reversal: boolean,
//         quest_pse_mode, quest_pse_mean, quest_sigma_mode, quest_sigma_mean
//         (numbers in px, null but for QUEST+) }
//     s.respond(side, fields) → { step, row }
//         side: "left" | "right", the side the observer chose as looking
//         longer (← / →); the answer is "longer" when it is the comparison's
//         side. row: the data file's row (core.choiceColumns()) as the
//         desktop writes it; fields as adjustment.row's (observer, session,
//         seed, rtMs, testSha256, comparisonSha256, devicePixelRatio,
//         timeUtc, pxPerMm, viewingDistanceMm). Then the next trial is current.
//     s.dispose()
//
// Columns and names
//   core.adjustmentColumns() → the adjustment data file's column names, in order
//   core.choiceColumns()     → the forced-choice data file's column names
//   core.planColumns(forcedChoice = false) → the plan file's column names
//   core.sessionName(participant, date = new Date()) →
//     "<participant>_<UTC start, 20261217T101500Z>", as the desktop names a
//     session (a second session in the same second is the page's to number)
//   core.isoUtc(date = new Date()) → "2026-12-17T10:15:03.250Z" (time_utc)
//   core.participantProblem(id) → null, or why the id cannot name a
//     participant's files (the desktop's rule for observer ids)
//   core.version → yabane's version of the core
//
// Memory: study, adjustment and choice session objects hold C++ objects;
// dispose() frees them. A page of a few hundred trials may simply keep them.

const TEXT_COLUMNS = new Set([
  "observer", "session", "condition", "series", "block", "test_side", "kind", "colour",
  "test_sha256", "comparison_sha256", "time_utc", "procedure", "comparison_side", "response",
]);
const STRING_NUMBER_COLUMNS = new Set(["seed"]);
const FLAG_COLUMNS = new Set(["practice", "comparison_longer", "reversal"]);

// One CSV record's cells (RFC 4180, as the core writes them).
function csvRecords(text) {
  const records = [];
  let record = [];
  let cell = "";
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"') {
        if (text[i + 1] === '"') { cell += '"'; ++i; } else quoted = false;
      } else cell += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") { record.push(cell); cell = ""; }
    else if (c === "\n" || c === "\r") {
      if (c === "\r" && text[i + 1] === "\n") ++i;
      record.push(cell); records.push(record); record = []; cell = "";
    } else cell += c;
  }
  if (cell !== "" || record.length > 0) { record.push(cell); records.push(record); }
  return records;
}

// A cell as the data's value: see Conventions above. Flags stay the file's 0/1 numbers.
function cellValue(column, text) {
  if (TEXT_COLUMNS.has(column)) return text;
  if (text === "") return null;
  if (STRING_NUMBER_COLUMNS.has(column)) return text;
  const n = Number(text);
  return Number.isNaN(n) ? text : n;
}

function rowsOfCsv(text) {
  const [header, ...lines] = csvRecords(text);
  return lines.map((cells) => Object.fromEntries(header.map((name, i) => [name, cellValue(name, cells[i] ?? "")])));
}

function seedText(seed) {
  if (typeof seed === "bigint") return seed.toString();
  if (typeof seed === "number") {
    if (!Number.isSafeInteger(seed)) throw new Error(`seed ${seed} is not a whole number that a JS number holds exactly: give it as a string or a BigInt`);
    return String(seed);
  }
  if (typeof seed === "string") return seed;
  throw new Error("a seed is a decimal string, a BigInt or a whole number");
}

function conditionJson(condition) {
  if (condition === null || typeof condition !== "object") throw new Error("a condition is an object of the renderer's option names");
  const cells = {};
  for (const [option, value] of Object.entries(condition)) {
    if (value === undefined || value === null) continue;
    cells[option] = typeof value === "string" ? value : String(value);
  }
  return JSON.stringify(cells);
}

// The core's answer: JSON text, either the value or { error }.
function take(json) {
  const answer = JSON.parse(json);
  if (answer !== null && typeof answer === "object" && "error" in answer) throw new Error(answer.error);
  return answer;
}

function rowFields(fields = {}) {
  const out = { ...fields };
  if (out.seed !== undefined) out.seed = seedText(out.seed);
  return JSON.stringify(out);
}

function trialOf(trialJson) {
  const { csv, parameters, extra } = take(trialJson);
  const [trial] = rowsOfCsv(csv);
  return { ...trial, ...(extra ?? {}), parameters };
}

// A view of the module's memory (or the core's message) copied out: the
// module reuses that memory at its next call.
function bytesOut(answer, Type) {
  if (typeof answer === "string") throw new Error(answer);
  const out = new Type(answer.byteLength);
  out.set(new Type(answer.buffer, answer.byteOffset, answer.byteLength));  // same type: a plain copy
  return out;
}

function checkPixels(...values) {
  for (const v of values)
    if (!Number.isInteger(Number(v)) || Number(v) < -2147483648 || Number(v) > 2147483647)
      throw new Error(`${v} is not a 32-bit whole number of pixels`);
}

// The images of one condition, drawn by one C++ WebCondition.
class Drawing {
  constructor(module, condition) {
    this._module = module;
    this._json = conditionJson(condition);
    this._native = Drawing.native(module, this._json);
  }
  static native(module, json) {
    const native = new module.WebCondition(json);
    const error = native.error();
    if (error) { native.delete(); throw new Error(error); }
    return native;
  }
  testImage() {
    return this._image(this._native.testRgba(), (native) => native.testBmp());
  }
  comparisonImage(lengthPx, heightPx) {
    checkPixels(lengthPx, heightPx);
    const l = Number(lengthPx), h = Number(heightPx);
    return this._image(this._native.comparisonRgba(l, h), (native) => native.comparisonBmp(l, h));
  }
  _image(rgbaAnswer, bmpAnswer) {
    const rgba = bytesOut(rgbaAnswer, Uint8ClampedArray);
    let bmp = null;
    const encode = () => {
      if (this._native) return bytesOut(bmpAnswer(this._native), Uint8Array);
      const native = Drawing.native(this._module, this._json);
      try { return bytesOut(bmpAnswer(native), Uint8Array); } finally { native.delete(); }
    };
    return { width: 400, height: 400, rgba, get bmp() { return (bmp ??= encode()); } };
  }
  dispose() { this._native?.delete(); this._native = null; }
}

async function subtleCrypto() {
  if (globalThis.crypto?.subtle) return globalThis.crypto.subtle;
  const { webcrypto } = await import("node:crypto");
  return webcrypto.subtle;
}

function dateOf(date) {
  const ms = date instanceof Date ? date.getTime() : Number(date);
  if (!Number.isFinite(ms)) throw new Error("not a time");
  return ms;
}

class Adjustment {
  constructor(module, trial, settings) {
    this._module = module;
    this._trial = trial;
    this._native = new module.WebAdjustment(
      Number(trial.start_length), Number(trial.start_height),
      settings.fineStepPx | 0, settings.coarseStepPx | 0, Boolean(settings.adjustHeight));
  }
  get length() { return this._native.length(); }
  get height() { return this._native.height(); }
  get changes() { return Number(this._native.changes()); }
  step(direction, coarse = false) {
    return take(this._native.step(String(direction), Boolean(coarse)));
  }
  undo() { return this._native.undo(); }
  row(fields) {
    const planRow = { ...this._trial };
    delete planRow.parameters;
    return rowsOfCsv(take(this._native.row(JSON.stringify(planRow), rowFields(fields))))[0];
  }
  dispose() { this._native?.delete(); this._native = null; }
}

class ChoiceSession {
  constructor(native) { this._native = native; }
  get finished() { return this._native.finished(); }
  get planned() { return Number(this._native.planned()); }
  get answered() { return Number(this._native.answered()); }
  get trial() { return trialOf(this._native.trial()); }
  preview(answer) { return take(this._native.preview(String(answer))); }
  answer(answer) { return take(this._native.answer(String(answer))); }
  respond(side, fields) {
    const { step, csv } = take(this._native.respond(String(side), rowFields(fields)));
    return { step, row: rowsOfCsv(csv)[0] };
  }
  dispose() { this._native?.delete(); this._native = null; }
}

class Study {
  constructor(module, native) {
    this._module = module;
    this._native = native;
    const about = take(native.about());
    this.procedure = about.procedure;
    this.forcedChoice = about.procedure !== "adjustment";
    this.settings = about.settings;
    this.conditions = about.conditions;
  }
  plan(seed, participant = "") {
    const answer = take(this._native.plan(seedText(seed), String(participant)));
    return { procedure: this.procedure, seed: answer.seed, csv: answer.csv, counts: answer.counts,
             trials: rowsOfCsv(answer.csv).map((t, i) => ({ ...t, parameters: answer.parameters[i] })) };
  }
  choiceSession(seed, participant = "") {
    const native = new this._module.WebChoiceSession(this._native, seedText(seed), String(participant));
    const error = native.error();
    if (error) { native.delete(); throw new Error(error); }
    return new ChoiceSession(native);
  }
  dispose() { this._native?.delete(); this._native = null; }
}

function makeCore(module) {
  const core = {
    version: module.version(),
    condition(condition) { return new Drawing(module, condition); },
    testImage(condition) {
      const drawing = new Drawing(module, condition);
      try { return drawing.testImage(); } finally { drawing.dispose(); }
    },
    comparisonImage(condition, lengthPx, heightPx) {
      checkPixels(lengthPx, heightPx);
      const drawing = new Drawing(module, condition);
      try { return drawing.comparisonImage(lengthPx, heightPx); } finally { drawing.dispose(); }
    },
    async sha256Hex(bytes) {
      const digest = new Uint8Array(await (await subtleCrypto()).digest("SHA-256", bytes));
      return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
    },
    study(designJsonText, files = {}, { pxPerMm } = {}) {
      const native = new module.WebStudy(String(designJsonText), JSON.stringify(files),
                                         pxPerMm === undefined || pxPerMm === null ? NaN : Number(pxPerMm));
      const error = native.error();
      if (error) { native.delete(); throw new Error(error); }
      return new Study(module, native);
    },
    plan(designJsonText, files, seed, participant = "", options = {}) {
      const study = core.study(designJsonText, files, options);
      try { return study.plan(seed, participant); } finally { study.dispose(); }
    },
    adjustment(trial, settings) { return new Adjustment(module, trial, settings); },
    adjustmentColumns() { return JSON.parse(module.columns("adjustment")); },
    choiceColumns() { return JSON.parse(module.columns("choice")); },
    planColumns(forcedChoice = false) { return JSON.parse(module.columns(forcedChoice ? "choice-plan" : "plan")); },
    sessionName(participant, date = new Date()) { return take(module.sessionName(String(participant), dateOf(date))); },
    isoUtc(date = new Date()) { return module.isoUtc(dateOf(date)); },
    participantProblem(id) { const p = module.participantProblem(String(id)); return p === "" ? null : p; },
  };
  return core;
}

export async function loadCore({ factory, url } = {}) {
  if (!factory) {
    const where = url ?? new URL("../dist/yabane-core.mjs", import.meta.url);
    factory = (await import(/* webpackIgnore: true */ where instanceof URL ? where.href : String(where))).default;
  }
  const module = await factory();
  return makeCore(module);
}

export default loadCore;
