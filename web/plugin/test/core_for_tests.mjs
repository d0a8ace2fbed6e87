// The core the tests draw with: the WASM module as built (web/dist, else
// the build-web folder), or, where it is not built, null, and the tests that
// need it are skipped with a message saying so.
import { existsSync } from "node:fs";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";

import { loadCore } from "../../core/index.mjs";

const here = (path) => fileURLToPath(new URL(path, import.meta.url));

export const repository = here("../../../");

export function modulePath() {
  for (const path of [here("../../dist/yabane-core.mjs"), here("../../../build-web/yabane-core.mjs")])
    if (existsSync(path)) return path;
  return null;
}

export async function realCore() {
  const path = modulePath();
  if (!path) return null;
  // The module takes jest's jsdom for node, whose CommonJS __dirname it
  // reads (for files it never opens: the WebAssembly is inside it).
  globalThis.__dirname ??= dirname(path);
  return loadCore({ url: path });
}

export const notBuilt =
  "yabane-core.mjs is not built (emcmake cmake -S web -B build-web && cmake --build build-web): skipped";

// The desktop's programs, for what the browser must equal.
export function desktopProgram(name) {
  for (const dir of ["build-b", "build"]) {
    const path = `${repository}${dir}/cli/${name}`;
    if (existsSync(path)) return path;
  }
  return null;
}

export function run(program, args, options = {}) {
  return execFileSync(program, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"], ...options });
}
