// yabane-forced-choice: one trial of a forced-choice session, as the
// desktop's choice window runs it (session/choice_window.h): the test
// figure and the comparison rectangle side by side at one image pixel per
// device pixel, the comparison on the trial's side and the test on the
// other, and below them one line that asks which looks longer.
//
// Keys: Left answers "the left one looks longer", Right "the right one",
// once the trial has been on screen for min_view_ms since it last appeared;
// a held arrow answers once (its repeats answer nothing, so a key held
// since the last trial answers nothing). No feedback and no undo. With
// exposure_ms, both images go after that long on screen (a pause stops the
// time) and the question stays until the answer, which still counts.
// Escape pauses; F1 shows the instructions.
//
// The trial is the current one of the core's forced-choice session
// (`choice`, study.choiceSession(...)), whose procedure (constant stimuli,
// staircases, QUEST+) the answer moves on; a page runs the trial while
// the session is not finished. The row: every column of the desktop's
// forced-choice data file, as the core makes it from the answer, and what
// the browser is.

import { ParameterType } from "jspsych";

import { choiceColumnTypes, dataDeclarations } from "./columns.mjs";
import { sessionParameters } from "./parameters.mjs";
import { choiceInstructionsText, text } from "./texts.mjs";
import { TrialRun } from "./trial_run.mjs";

const info = {
  name: "yabane-forced-choice",
  version: "0.1.0",
  parameters: {
    // The core's forced-choice session; its current trial is run.
    choice: { type: ParameterType.OBJECT, default: undefined },
    ...sessionParameters,
  },
  data: dataDeclarations(choiceColumnTypes),
};

const answers = { ArrowLeft: "left", ArrowRight: "right" };

export class ForcedChoicePlugin {
  static info = info;

  constructor(jsPsych) {
    this.jsPsych = jsPsych;
  }

  trial(displayElement, trial) {
    const settings = trial.settings;
    const choice = trial.choice;
    const language = settings.language ?? "ja";
    const exposureMs = settings.exposureMs ?? null;
    const instructions = trial.instructions ?? choiceInstructionsText(language, settings.instructions ?? null, exposureMs !== null);
    const run = new TrialRun(this.jsPsych, displayElement, trial, instructions, (core) => {
      const current = choice.trial;
      const drawing = core.condition(current.parameters);
      return {
        drawing,
        test: drawing.testImage(),
        comparison: drawing.comparisonImage(current.comparison_length, current.comparison_height),
        place: { testSide: current.comparison_side === "left" ? "right" : "left" },
      };
    });
    if (run.failed) return;
    const stage = run.stage;

    const prompt = document.createElement("div");
    prompt.className = "yabane-prompt";
    prompt.textContent = text(language, "choice.prompt");
    Object.assign(prompt.style, { position: "absolute", left: "40px", right: "40px", bottom: "40px", textAlign: "center" });
    stage.root.append(prompt);
    stage.trialOnly.push(prompt);

    // With exposure_ms the images go once the trial has been on screen that long.
    let timer = null;
    const exposed = () => exposureMs === null || stage.time.ms(performance.now()) < exposureMs;
    stage.imagesShown = exposed;
    const awaitExposureEnd = () => {
      clearTimeout(timer);
      if (exposureMs === null) return;
      const left = exposureMs - stage.time.ms(performance.now());
      timer = setTimeout(() => {
        if (stage.screen !== "trial") return;
        if (exposed()) awaitExposureEnd();
        else stage.setImagesVisible(false);
      }, Math.max(left, 1));
    };
    stage.onShown = awaitExposureEnd;
    stage.onHidden = () => clearTimeout(timer);

    let answering = false;
    stage.onTrialKey = async (event) => {
      const side = answers[event.key];
      if (!side || event.repeat || answering) return;
      if (!stage.time.shownFor(performance.now(), settings.minViewMs ?? 0)) return;
      answering = true;
      clearTimeout(timer);
      const fields = run.fields();
      // The images as they were shown, though the blank may have replaced them.
      const { row } = choice.respond(side, { ...fields, ...(await run.hashes()) });
      run.end(row);
    };

    run.start();
  }
}
