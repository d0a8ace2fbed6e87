// The bundle's contents (web/dist/yabane-plugins.mjs and .js): the trials,
// jsPsych's initJsPsych for a page that has no jsPsych of its own, and the
// core's loader (web/core/index.mjs; give it the url of yabane-core.mjs).
export * from "./index.mjs";
export { initJsPsych } from "jspsych";
export { loadCore } from "../../core/index.mjs";
