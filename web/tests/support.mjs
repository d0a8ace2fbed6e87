// What the node tests of the WebAssembly core share: where the built
// modules and native programs are (from the environment that run-tests
// sets, else the usual build folders), and loading them.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { loadCore } from "../core/index.mjs";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const webBuild = process.env.YABANE_WEB_BUILD ?? path.join(root, "build-web");
const nativeBuild = process.env.YABANE_NATIVE_BUILD ?? path.join(root, "build");

export const paths = {
  core: path.join(webBuild, "yabane-core.mjs"),
  check: path.join(webBuild, "yabane-core-check.mjs"),
  study: process.env.YABANE_STUDY ?? path.join(nativeBuild, "cli/yabane-study"),
  nativeDigests: process.env.YABANE_NATIVE_DIGESTS ?? path.join(nativeBuild, "web/tests/native_digests"),
};

export function core() {
  return loadCore({ url: paths.core });
}

export async function checkModule() {
  const factory = (await import(paths.check)).default;
  return factory();
}

export function readText(...parts) {
  return fs.readFileSync(path.join(root, ...parts), "utf8");
}

// Runs a program; resolves to its stdout, rejects with its stderr.
export function run(program, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ["pipe", "pipe", "pipe"] });
    const out = [];
    const err = [];
    child.stdout.on("data", (d) => out.push(d));
    child.stderr.on("data", (d) => err.push(d));
    child.on("error", reject);
    child.on("close", (status) => {
      if (status === 0) resolve(Buffer.concat(out).toString("utf8"));
      else reject(new Error(`${program} ${args.join(" ")} exited ${status}: ${Buffer.concat(err).toString("utf8")}`));
    });
    if (input !== undefined) child.stdin.end(input);
    else child.stdin.end();
  });
}
