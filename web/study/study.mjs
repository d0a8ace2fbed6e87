// One participant's session of a yabane study in the browser, from the
// study folder that `yabane-study web` makes: design.json and its conditions
// files beside index.html, and the assets (yabane-plugins.mjs,
// yabane-core.mjs, jspsych/) beside it too, or one folder up.
//
//   1. The participant's id from the URL (?participant=ID; in JATOS also
//      its study link's query); without one the page refuses to start,
//      unless the design's "web": {"anonymous": true} lets it make one. An
//      id the desktop would refuse as a file name is refused the same way.
//   2. The design read by the core as yabane-study reads it; its seed, or,
//      as yabane-session does for a design without one, a seed drawn for
//      the participant (crypto.getRandomValues, 64 bits), recorded either
//      way, so that `yabane-study plan DESIGN --seed SEED --observer ID`
//      gives the same plan.
//   3. The trials: the instructions (the yabane-session row, the session's
//      record), the credit-card calibration (px_per_mm, which the design's
//      own px_per_mm overrides, as on the desktop), the plan's trials or
//      the forced-choice session's with a break every break_every trials,
//      and the end. With the design's "web": {"require_one_to_one": true}, a
//      browser that cannot show the images at one image pixel per device
//      pixel gets a message in place of each trial.
//   4. The data: inside JATOS, jatos.submitResultData(the JSON of every row)
//      and jatos.endStudy(); elsewhere, the end's text, the data as a JSON
//      file to download and the data shown (for trying a study locally).

const page = new URL(".", document.baseURI);

function problem(message) {
  document.body.replaceChildren();
  const words = document.createElement("div");
  words.className = "yabane-problem";
  words.textContent = message;
  document.body.append(words);
  throw new Error(message);
}

async function exists(url) {
  try {
    return (await fetch(url, { method: "HEAD" })).ok;
  } catch {
    return false;
  }
}

// Where the assets are: beside the page, or one folder up.
async function assetFolder() {
  for (const folder of ["./", "../"]) {
    const url = new URL(folder, page);
    if (await exists(new URL("yabane-plugins.mjs", url))) return url;
  }
  problem("This study folder is incomplete: yabane-plugins.mjs is missing.");
}

async function fetchText(name) {
  const response = await fetch(new URL(name, page));
  if (!response.ok) problem(`This study folder is incomplete: ${name} is missing (${response.status}).`);
  return response.text();
}

function stylesheet(url) {
  const link = document.createElement("link");
  link.rel = "stylesheet";
  link.href = url;
  document.head.prepend(link);
}

function drawnSeed() {
  return crypto.getRandomValues(new BigUint64Array(1))[0].toString();
}

function anonymousId() {
  const bytes = crypto.getRandomValues(new Uint8Array(6));
  return "anon-" + Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

const assets = await assetFolder();
stylesheet(new URL("jspsych/jspsych.css", assets));
const yabane = await import(new URL("yabane-plugins.mjs", assets).href);
const jatos = window.jatos ?? null;
if (jatos) await new Promise((resolve) => jatos.onLoad(resolve));

const core = await yabane.loadCore({ url: new URL("yabane-core.mjs", assets).href });
yabane.useCore(core);

// The design, as given, and the conditions file it names.
const designText = await fetchText("design.json");
let designJson;
try {
  designJson = JSON.parse(designText);
} catch (e) {
  problem(`design.json: not JSON: ${e.message}`);
}
const web = designJson?.web ?? {};
const files = {};
if (typeof designJson?.conditions === "string") files[designJson.conditions] = await fetchText(designJson.conditions);

const query = new URLSearchParams(location.search);
let participant = query.get("participant") ?? jatos?.urlQueryParameters?.participant ?? null;
if (participant === null || participant === "") {
  if (web.anonymous !== true)
    problem("This study's link needs the participant's id: add ?participant=YOUR_ID to the address.");
  participant = anonymousId();
}
const idProblem = core.participantProblem(participant);
if (idProblem) problem(`participant ${JSON.stringify(participant)}: ${idProblem}`);

const ratio = window.devicePixelRatio || 1;
// A provisional calibration (96 CSS pixels per inch) for reading the
// design's settings before the screen is measured.
const provisionalPxPerMm = (96 / 25.4) * ratio;
let study;
try {
  study = core.study(designText, files, { pxPerMm: provisionalPxPerMm });
} catch (e) {
  problem(e.message);
}
const settings = study.settings;
const seed = settings.seed ?? drawnSeed();
// Whether the plan can be made for this participant at all (blocks
// counterbalanced by a number the id must end in, for one).
try {
  if (study.forcedChoice) study.choiceSession(seed, participant).dispose();
  else study.plan(seed, participant);
} catch (e) {
  problem(e.message);
}
const started = new Date();
const session = core.sessionName(participant, started);
const language = settings.language ?? "ja";

const instructions = study.forcedChoice
  ? yabane.choiceInstructionsText(language, settings.instructions, settings.exposureMs != null)
  : yabane.instructionsText(language, settings.instructions, settings.adjustHeight, settings.testSide);

// After the calibration: the study at the screen's size, and its trials.
let pxPerMm = null;
let plan = null;
let choice = null;
let done = 0;
const total = () => (choice ? choice.planned : plan.trials.length);
const more = () => (choice ? !choice.finished : done < plan.trials.length);

function prepare(calibrated) {
  pxPerMm = settings.pxPerMm ?? calibrated;
  study = core.study(designText, files, { pxPerMm });
  if (study.forcedChoice) choice = study.choiceSession(seed, participant);
  else plan = study.plan(seed, participant);
}

const sessionColumns = {
  settings: () => study.settings,
  participant,
  session,
  seed,
  px_per_mm: () => pxPerMm,
  require_one_to_one: web.require_one_to_one === true,
  instructions,
  on_finish: () => {
    done += 1;
  },
};
const trial = study.forcedChoice
  ? { type: yabane.ForcedChoicePlugin, choice: () => choice, ...sessionColumns }
  : { type: yabane.AdjustmentPlugin, planned: () => plan.trials[done], ...sessionColumns };
const breakScreen = {
  timeline: [{ type: yabane.TextScreenPlugin, text: () => yabane.text(language, "break", done, total()), record_data: false }],
  conditional_function: () => settings.breakEvery > 0 && done % settings.breakEvery === 0 && more(),
};

const jsPsych = yabane.initJsPsych({
  on_finish: async () => {
    const data = jsPsych.data.get().json();
    if (jatos) {
      await jatos.submitResultData(data);
      jatos.endStudy();
      return;
    }
    showEnd(data);
  },
});

function showEnd(data) {
  const display = jsPsych.getDisplayElement();
  const words = document.createElement("div");
  words.className = "yabane-text yabane-screen";
  words.style.whiteSpace = "pre-wrap";
  words.textContent = yabane.text(language, "end", done);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([data], { type: "application/json" }));
  link.download = `${session}.json`;
  link.textContent = `${session}.json`;
  link.className = "yabane-download";
  const shown = document.createElement("pre");
  shown.className = "yabane-data";
  shown.textContent = data;
  display.append(words, link, shown);
  document.body.style.cursor = "auto";
  window.yabaneData = data;  // for the page's own tests
}

await jsPsych.run([
  {
    type: yabane.SessionPlugin,
    text: instructions,
    participant,
    seed,
    session,
    started_utc: core.isoUtc(started),
    design: designText,
    conditions: files,
  },
  {
    type: yabane.CalibrationPlugin,
    language,
    on_finish: (data) => {
      try {
        prepare(data.px_per_mm);
      } catch (e) {
        problem(e.message);
      }
    },
  },
  { timeline: [trial, breakScreen], loop_function: more, conditional_function: more },
]);
