// yabane-session: the first screen of a participant's session, its
// instructions, left with Space; its row is the session's record in the
// data (what the desktop's _session.json holds, as much as a page has):
// yabane_format, the participant, the seed, the session's name, its start,
// the design's and the conditions files' text, and what the browser and
// its screen are.

import { ParameterType } from "jspsych";

import { browserColumns, devicePixelRatio } from "./browser.mjs";
import { showTextUntilKey } from "./text_screen.mjs";

export const sessionFormat = "yabane-web-session 1";

const info = {
  name: "yabane-session",
  version: "0.1.0",
  parameters: {
    // The instructions shown.
    text: { type: ParameterType.STRING, default: "" },
    participant: { type: ParameterType.STRING, default: undefined },
    seed: { type: ParameterType.STRING, default: undefined },
    session: { type: ParameterType.STRING, default: undefined },
    started_utc: { type: ParameterType.STRING, default: undefined },
    // The design file's text, and { file name: text } of its conditions files.
    design: { type: ParameterType.STRING, default: undefined },
    conditions: { type: ParameterType.OBJECT, default: {} },
  },
  data: {
    yabane_format: { type: ParameterType.STRING },
    participant: { type: ParameterType.STRING },
    seed: { type: ParameterType.STRING },
    session: { type: ParameterType.STRING },
    started_utc: { type: ParameterType.STRING },
    design: { type: ParameterType.STRING },
    conditions: { type: ParameterType.OBJECT },
    user_agent: { type: ParameterType.STRING },
    device_pixel_ratio: { type: ParameterType.FLOAT },
    screen_width: { type: ParameterType.INT },
    screen_height: { type: ParameterType.INT },
    window_width: { type: ParameterType.INT },
    window_height: { type: ParameterType.INT },
  },
};

export class SessionPlugin {
  static info = info;

  constructor(jsPsych) {
    this.jsPsych = jsPsych;
  }

  trial(displayElement, trial) {
    showTextUntilKey(this.jsPsych, displayElement, trial.text, [" "], () =>
      this.jsPsych.finishTrial({
        yabane_format: sessionFormat,
        participant: trial.participant,
        seed: trial.seed,
        session: trial.session,
        started_utc: trial.started_utc,
        design: trial.design,
        conditions: trial.conditions,
        device_pixel_ratio: devicePixelRatio(),
        screen_width: window.screen?.width ?? null,
        screen_height: window.screen?.height ?? null,
        ...browserColumns(),
      }),
    );
  }
}
