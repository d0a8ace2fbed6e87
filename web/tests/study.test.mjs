// The study's parts in WebAssembly against the native programs: the plan
// of every example design equal to `yabane-study plan --seed`, byte for
// byte; sessions simulated natively (`yabane-study simulate`) replayed
// through the module's adjustment and forced-choice session, each row equal
// to the native row and each image's SHA-256 to the hashes it holds; the
// kept corpus's data rows drawn again to their hashes.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";

import { core, paths, readText, root, run } from "./support.mjs";

const files = { "conditions.csv": readText("examples", "conditions.csv") };
const seeds = ["1", "20261217", "18446744073709551615"];
const questDesign = JSON.stringify({ conditions: "conditions.csv", procedure: "quest", seed: 7, side: "random" });

function csvRows(text) {
  const lines = text.split("\n").filter(Boolean);
  const header = lines[0].split(",");
  // The files compared here hold no quoted cells (checked, not assumed).
  for (const line of lines) assert.ok(!line.includes('"'), line);
  return lines.slice(1).map((line) => Object.fromEntries(line.split(",").map((cell, i) => [header[i], cell])));
}

// A row as the page's data has it, back to the file's text of each cell.
function cellsOf(row) {
  return Object.fromEntries(Object.entries(row).map(([k, v]) => [k, v === null ? "" : String(v)]));
}

function fieldsOf(row) {
  return {
    observer: row.observer, session: row.session, seed: row.seed, rtMs: Number(row.rt_ms),
    testSha256: row.test_sha256, comparisonSha256: row.comparison_sha256,
    devicePixelRatio: Number(row.device_pixel_ratio), timeUtc: row.time_utc,
    pxPerMm: row.px_per_mm === "" ? null : Number(row.px_per_mm),
    viewingDistanceMm: row.viewing_distance_mm === "" ? null : Number(row.viewing_distance_mm),
    testX: Number(row.test_x ?? 0), testY: Number(row.test_y ?? 0),
    comparisonX: Number(row.comparison_x ?? 0), comparisonY: Number(row.comparison_y ?? 0),
  };
}

async function simulate(designText, args) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "yabane-web-"));
  fs.writeFileSync(path.join(folder, "design.json"), designText);
  fs.writeFileSync(path.join(folder, "conditions.csv"), files["conditions.csv"]);
  await run(paths.study, ["simulate", path.join(folder, "design.json"), "--observer", "P01", "--out",
                          path.join(folder, "out"), ...args]);
  const out = path.join(folder, "out");
  const data = fs.readdirSync(out).find((f) => /Z\.csv$/.test(f));
  const steps = fs.readdirSync(out).find((f) => /_steps\.csv$/.test(f));
  return { data: fs.readFileSync(path.join(out, data), "utf8"), steps: fs.readFileSync(path.join(out, steps), "utf8") };
}

async function hashes(c, parameters, length, height) {
  return [await c.sha256Hex(c.testImage(parameters).bmp), await c.sha256Hex(c.comparisonImage(parameters, length, height).bmp)];
}

test("core.plan: every example design's plan as yabane-study plan --seed prints it", async () => {
  const c = await core();
  const designs = ["design.json", "english.json", "constant.json", "staircase.json"];
  for (const name of designs) {
    for (const seed of seeds) {
      const expected = await run(paths.study, ["plan", path.join(root, "examples", name), "--seed", seed]);
      const plan = c.plan(readText("examples", name), files, seed);
      assert.equal(plan.csv, expected, `${name} --seed ${seed}`);
      assert.equal(plan.seed, seed);
      assert.equal(plan.trials.length, expected.split("\n").filter(Boolean).length - 1);
    }
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "yabane-web-"));
  fs.writeFileSync(path.join(folder, "design.json"), questDesign);
  fs.writeFileSync(path.join(folder, "conditions.csv"), files["conditions.csv"]);
  assert.equal(c.plan(questDesign, files, "99").csv, await run(paths.study, ["plan", path.join(folder, "design.json"), "--seed", "99"]));
});

test("core.plan: a bad design or seed throws the core's message", async () => {
  const c = await core();
  assert.throws(() => c.plan('{"conditions": "conditions.csv", "reps": 0}', files, "1"), /design\.json: key 'reps'/);
  assert.throws(() => c.plan('{"conditions": "missing.csv"}', files, "1"), /missing\.csv/);
  assert.throws(() => c.plan(readText("examples", "design.json"), files, "18446744073709551616"), /seed '18446744073709551616'/);
  assert.throws(() => c.testImage({ "fin-length": "5x" }), /column 'fin-length'/);
  assert.throws(() => c.testImage({ kind: "sideways" }), /column 'kind'/);
});

// QUEST+'s posterior goes through erfc and log, whose last bits differ
// between glibc and emscripten's libm (quest_pse_mean 12.861558019693325
// against ...323 by trial 4 of seed 5, its mode by trial 22): it computes
// them by its own (study/design/portable_math.h), so its rows are the
// desktop's bit for bit.
for (const [name, designText, seed] of [["staircase", readText("examples", "staircase.json"), "3"],
                                        ["constant", readText("examples", "constant.json"), "4"],
                                        ["quest", questDesign, "5"]]) {
  test(`a forced-choice session (${name}) replayed: each row and image hash as the native session's`, async () => {
    const c = await core();
    const native = csvRows((await simulate(designText, ["--seed", seed, "--pse-px", "6", "--sigma-px", "9"])).data);
    const study = c.study(designText, files);
    const session = study.choiceSession(native[0].seed);
    assert.ok(native.length > 0);
    for (const row of native) {
      assert.equal(session.finished, false);
      const trial = session.trial;
      assert.equal(String(trial.trial), row.trial);
      assert.equal(trial.offset_px === null ? "" : String(trial.offset_px), row.offset_px);
      const { row: ours } = session.respond(row.response, fieldsOf(row));
      assert.deepEqual(cellsOf(ours), row, `trial ${row.trial}`);
      assert.deepEqual(await hashes(c, trial.parameters, trial.comparison_length, trial.comparison_height),
                       [row.test_sha256, row.comparison_sha256], `trial ${row.trial}'s images`);
    }
    assert.equal(session.finished, true);
    assert.deepEqual(c.choiceColumns(), Object.keys(native[0]));
    session.dispose();
    study.dispose();
  });
}

test("an adjustment session replayed step by step: each row and image hash as the native session's", async () => {
  const c = await core();
  const designText = readText("examples", "design.json");
  const { data, steps } = await simulate(designText, ["--seed", "8", "--pse-px", "10", "--sigma-px", "5"]);
  const native = csvRows(data);
  const stepRows = csvRows(steps);
  const study = c.study(designText, files);
  const plan = study.plan(native[0].seed);
  const keys = { Right: ["longer", false], Left: ["shorter", false], Up: ["taller", false], Down: ["lower", false] };
  for (const row of native) {
    const trial = plan.trials[Number(row.trial) - 1];
    const adjustment = c.adjustment(trial, study.settings);
    for (const step of stepRows.filter((s) => s.trial === row.trial && s.key !== "start")) {
      if (step.key === "undo") assert.ok(adjustment.undo());
      else {
        const [direction] = keys[step.key.replace("Shift+", "")];
        assert.ok(adjustment.step(direction, step.key.startsWith("Shift+")));
      }
      assert.deepEqual([adjustment.length, adjustment.height], [Number(step.length), Number(step.height)], step.key);
    }
    assert.deepEqual(cellsOf(adjustment.row(fieldsOf(row))), row, `trial ${row.trial}`);
    assert.deepEqual(await hashes(c, trial.parameters, adjustment.length, adjustment.height),
                     [row.test_sha256, row.comparison_sha256], `trial ${row.trial}'s images`);
    // The height is not adjusted in this design: the step does nothing.
    assert.equal(adjustment.step("taller", false), false);
    adjustment.dispose();
  }
  assert.deepEqual(c.adjustmentColumns(), Object.keys(native[0]));
});

test("the kept corpus's data rows: both images drawn again to the hashes they hold", async () => {
  const c = await core();
  const corpus = ["v1/S01_20261217T101500Z.csv", "v1/F01_19700101T000000Z.csv", "v1/Q01_19700101T000000Z.csv",
                  "v2/S01_20261217T101500Z.csv"];
  const options = { kind: "kind", colour: "colour", shaft_length: "shaft-length", shaft_width: "shaft-width",
                    frame_thickness: "frame-thickness", frame_grey: "frame-grey", interior_grey: "interior-grey",
                    fin_thickness: "fin-thickness", fin_grey: "fin-grey", fin_length: "fin-length",
                    fin_angle: "fin-angle", stack_gap: "stack-gap" };
  let rows = 0;
  for (const file of corpus) {
    for (const row of csvRows(readText("tests", "formats", file))) {
      const parameters = Object.fromEntries(Object.entries(options).map(([column, option]) => [option, row[column]]));
      const length = row.final_length ?? row.comparison_length;
      const height = row.final_height ?? row.comparison_height;
      assert.deepEqual(await hashes(c, parameters, length, height), [row.test_sha256, row.comparison_sha256], `${file} trial ${row.trial}`);
      ++rows;
    }
  }
  assert.ok(rows >= 10, `${rows} rows`);
});

test("names and times as the desktop writes them", async () => {
  const c = await core();
  const at = new Date(Date.UTC(2026, 11, 17, 10, 15, 3, 250));
  assert.equal(c.sessionName("S01", at), "S01_20261217T101503Z");
  assert.equal(c.isoUtc(at), "2026-12-17T10:15:03.250Z");
  assert.equal(c.participantProblem("S01"), null);
  assert.notEqual(c.participantProblem("a/b"), null);
  assert.throws(() => c.sessionName("a/b", at), /cannot be a participant's id/);
});
