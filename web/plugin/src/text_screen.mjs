// yabane-text: a screen of text between the trials (the instructions, a
// break, the end), left with Space (or the keys given). The page runs it
// with record_data: false, so that the data holds only yabane's own rows.

import { ParameterType } from "jspsych";

const info = {
  name: "yabane-text",
  version: "0.1.0",
  parameters: {
    text: { type: ParameterType.STRING, default: "" },
    // The keys that leave the screen (KeyboardEvent.key); none: it stays.
    keys: { type: ParameterType.KEYS, default: [" "] },
  },
  data: {},
};

export class TextScreenPlugin {
  static info = info;

  constructor(jsPsych) {
    this.jsPsych = jsPsych;
  }

  trial(displayElement, trial) {
    showTextUntilKey(this.jsPsych, displayElement, trial.text, trial.keys, () => this.jsPsych.finishTrial({}));
  }
}

// Shows `text` until one of `keys` (KeyboardEvent.key, a held key's repeats
// not counted) is pressed, then calls done(); with no keys it stays.
export function showTextUntilKey(jsPsych, displayElement, text, keys, done) {
  const words = document.createElement("div");
  words.className = "yabane-text yabane-screen";
  words.style.whiteSpace = "pre-wrap";
  words.textContent = text;
  displayElement.append(words);
  if (keys.length === 0) return;
  const container = jsPsych.getDisplayContainerElement();
  const key = (event) => {
    if (event.repeat || !keys.includes(event.key)) return;
    event.preventDefault?.();
    container.removeEventListener("keydown", key);
    done();
  };
  container.addEventListener("keydown", key);
}
