// npm run build: web/dist, the assets of a study folder (web/plugin's share of
// them): the plugins bundled as an ES module (yabane-plugins.mjs, with
// jsPsych's initJsPsych and the core's loader) and as a script that sets
// the global `yabane` (yabane-plugins.js, for a page of script tags; its
// loadCore needs the url of yabane-core.mjs), jsPsych's browser files and
// CSS (jspsych/), and the study page's template (study/). The WASM module,
// yabane-core.mjs, is web/CMakeLists.txt's (emscripten), copied there by
// its build; this says so when it is missing.
import { build } from "esbuild";
import { copyFileSync, cpSync, existsSync, mkdirSync, statSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const at = (path) => fileURLToPath(new URL(path, import.meta.url));
const dist = at("../../dist/");
const entry = at("../src/bundle.mjs");

mkdirSync(dist, { recursive: true });
// node:crypto is the core's way to hash in node, never taken in a browser.
const common = { entryPoints: [entry], bundle: true, external: ["node:crypto"], minify: true, target: "es2022", legalComments: "eof", logLevel: "warning" };
await build({ ...common, format: "esm", outfile: `${dist}yabane-plugins.mjs` });
await build({
  ...common,
  format: "iife",
  globalName: "yabane",
  outfile: `${dist}yabane-plugins.js`,
  // The IIFE has no import.meta: loadCore takes yabane-core.mjs's url there.
  define: { "import.meta.url": "undefined" },
});

mkdirSync(`${dist}jspsych`, { recursive: true });
for (const file of ["dist/index.browser.min.js", "css/jspsych.css"])
  copyFileSync(at(`../node_modules/jspsych/${file}`), `${dist}jspsych/${file.split("/").pop()}`);
cpSync(at("../../study/"), `${dist}study/`, { recursive: true });

const size = (file) => {
  const bytes = readFileSync(`${dist}${file}`);
  return `${file}: ${bytes.length} bytes (${gzipSync(bytes).length} gzipped)`;
};
for (const file of ["yabane-plugins.mjs", "yabane-plugins.js", "jspsych/index.browser.min.js"]) console.log(size(file));
if (existsSync(`${dist}yabane-core.mjs`)) console.log(size("yabane-core.mjs"));
else console.log("yabane-core.mjs is not in web/dist yet: build it with emcmake cmake -S web -B build-web && cmake --build build-web");
