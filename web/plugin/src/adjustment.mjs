// yabane-adjustment: one trial of the method of adjustment, as the desktop
// observer window runs it (session/observer_window.h): the test figure and
// the comparison rectangle side by side at one image pixel per device
// pixel, the test on the plan's side and each moved by its shift, no
// numbers on screen.
//
// Keys: Right / Left lengthen / shorten the comparison by the fine step,
// with Shift by the coarse step; Up / Down do the same for its height when
// the design adjusts it; the mouse wheel steps the length finely; Backspace
// undoes the last step; Space or Enter confirms once the trial has been on
// screen for min_view_ms since it last appeared (a held Space or Enter
// confirms once, never the next trial); Escape pauses; F1 shows the
// instructions. Each step's image is drawn at once, before the next event
// is taken, so held keys never queue steps behind the screen.
//
// The row: every column of the desktop's data file, as the core makes it
// from the trial confirmed (the hashes are of the images as shown), and
// what the browser is (columns.mjs).

import { ParameterType } from "jspsych";

import { adjustmentColumnTypes, dataDeclarations } from "./columns.mjs";
import { instructionsText } from "./texts.mjs";
import { TrialRun } from "./trial_run.mjs";
import { sessionParameters } from "./parameters.mjs";

const steps = {
  ArrowRight: "longer",
  ArrowLeft: "shorter",
  ArrowUp: "taller",
  ArrowDown: "lower",
};

// One wheel notch: 100 pixels of scroll, or 3 lines.
function notches(event) {
  if (event.deltaMode === 1) return event.deltaY / 3;
  if (event.deltaMode === 2) return event.deltaY;
  return event.deltaY / 100;
}

const info = {
  name: "yabane-adjustment",
  version: "0.1.0",
  parameters: {
    // The plan's trial (core.plan(...).trials[i]): its columns and its
    // condition as `parameters`.
    planned: { type: ParameterType.OBJECT, default: undefined },
    // The condition drawn (renderer option names -> text); the planned
    // trial's own when null.
    condition: { type: ParameterType.OBJECT, default: null },
    ...sessionParameters,
  },
  data: dataDeclarations(adjustmentColumnTypes),
};

export class AdjustmentPlugin {
  static info = info;

  constructor(jsPsych) {
    this.jsPsych = jsPsych;
  }

  trial(displayElement, trial) {
    const settings = trial.settings;
    const planned = trial.planned;
    const condition = trial.condition ?? planned.parameters;
    const language = settings.language ?? "ja";
    const instructions =
      trial.instructions ?? instructionsText(language, settings.instructions ?? null, settings.adjustHeight, settings.testSide);
    let adjustment = null;
    const run = new TrialRun(this.jsPsych, displayElement, trial, instructions, (core) => {
      // The condition converted once: each step only draws.
      const drawing = core.condition(condition);
      adjustment = core.adjustment(planned, settings);
      return {
        drawing,
        test: drawing.testImage(),
        comparison: drawing.comparisonImage(adjustment.length, adjustment.height),
        place: {
          testSide: planned.test_side,
          jitterPx: settings.jitterPx ?? 0,
          testShift: [planned.test_shift_x ?? 0, planned.test_shift_y ?? 0],
          comparisonShift: [planned.comparison_shift_x ?? 0, planned.comparison_shift_y ?? 0],
        },
      };
    });
    if (run.failed) return;
    const stage = run.stage;
    let confirming = false;

    // A step's work: the comparison drawn into rgba and put into its canvas;
    // its BMP and hash wait for the answer.
    const redraw = (event) => {
      run.images.comparison = run.images.drawing.comparisonImage(adjustment.length, adjustment.height);
      stage.draw(stage.comparison, run.images.comparison);
      stage.markKeyFrame(event);
    };

    const confirm = async () => {
      if (confirming || !stage.time.shownFor(performance.now(), settings.minViewMs ?? 0)) return;
      confirming = true;
      const fields = run.fields();
      const [testX, testY] = stage.positionOf(stage.test);
      const [comparisonX, comparisonY] = stage.positionOf(stage.comparison);
      const row = adjustment.row({ ...fields, ...(await run.hashes()), testX, testY, comparisonX, comparisonY });
      adjustment.dispose();
      run.end(row);
    };

    stage.onTrialKey = (event) => {
      if (confirming || !stage.time.shown) return;
      const direction = steps[event.key];
      if (direction) {
        if (adjustment.step(direction, event.shiftKey)) redraw(event);
      } else if (event.key === "Backspace") {
        if (adjustment.undo()) redraw(event);
      } else if (event.key === " " || event.key === "Enter") {
        confirm();
      }
    };

    let wheelNotches = 0;
    const wheel = (event) => {
      if (stage.screen !== "trial" || confirming || !stage.time.shown) return;
      event.preventDefault();
      // Away from the observer (deltaY < 0) lengthens, as the desktop's wheel.
      wheelNotches -= notches(event);
      for (; wheelNotches >= 1; wheelNotches -= 1) if (adjustment.step("longer", false)) redraw(event);
      for (; wheelNotches <= -1; wheelNotches += 1) if (adjustment.step("shorter", false)) redraw(event);
    };
    stage.listen(window, "wheel", wheel, { passive: false });
    stage.onHidden = () => { wheelNotches = 0; };

    run.start();
  }
}
