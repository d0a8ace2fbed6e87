// yabane's jsPsych 8 trials: the method of adjustment, forced choice and
// the credit-card calibration, drawing the core's exact pixels (the core:
// web/core/index.mjs, handed over with useCore before the first trial).

export { AdjustmentPlugin } from "./adjustment.mjs";
export { ForcedChoicePlugin } from "./forced_choice.mjs";
export { CalibrationPlugin, cardWidthMm, cardHeightMm } from "./calibration.mjs";
export { TextScreenPlugin } from "./text_screen.mjs";
export { useCore } from "./core.mjs";
export { text, instructionsText, choiceInstructionsText } from "./texts.mjs";
export { SessionPlugin, sessionFormat } from "./session.mjs";
