// Debian's Chromium, headless, driven by puppeteer-core (no browser is
// downloaded), and a study folder served on 127.0.0.1: what the browser
// tests (e2e.mjs) and the benchmark (bench.mjs) share.
import puppeteer from "puppeteer-core";
import { copyFileSync, cpSync, existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { serve } from "./serve.mjs";

const at = (path) => fileURLToPath(new URL(path, import.meta.url));
export const repository = at("../../../");
export const dist = at("../../dist/");

export const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";

// The WASM module as built: web/dist's copy, else the build folder's.
export function modulePath() {
  for (const path of [`${dist}yabane-core.mjs`, `${repository}build-web/yabane-core.mjs`]) if (existsSync(path)) return path;
  return null;
}

// What the browser tests need, or why they are skipped.
export function missing() {
  if (!existsSync(chromium)) return `${chromium} is not installed (apt-get install chromium)`;
  if (!modulePath()) return "yabane-core.mjs is not built (emcmake cmake -S web -B build-web && cmake --build build-web)";
  if (!existsSync(`${dist}yabane-plugins.mjs`)) return "web/dist has no plugins: npm run build";
  return null;
}

// A study folder as `yabane-study web` makes it: web/dist's assets, the
// page at its top, the module, the design and its conditions file.
export function studyFolder(files) {
  const folder = mkdtempSync(join(tmpdir(), "yabane-study-"));
  for (const entry of readdirSync(dist)) if (entry !== "study") cpSync(join(dist, entry), join(folder, entry), { recursive: true });
  cpSync(join(dist, "study"), folder, { recursive: true });
  copyFileSync(modulePath(), join(folder, "yabane-core.mjs"));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
  return folder;
}

// A browser whose screen has this device pixel ratio (a real one: the
// emulated ratio of a page's viewport leaves devicePixelContentBox in CSS
// pixels, so 1:1 could not be confirmed).
export async function launch(devicePixelRatio = 1) {
  const profile = mkdtempSync(join(tmpdir(), "yabane-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    defaultViewport: null,
    userDataDir: profile,
    args: [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--force-color-profile=srgb", "--window-size=1400,900", `--force-device-scale-factor=${devicePixelRatio}`,
    ],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

export { serve };
