// The one core (web/core/index.mjs, loaded once per page) that every yabane
// trial draws with: the page loads it and hands it over with useCore()
// before the first trial runs.

let shared = null;

export function useCore(core) {
  shared = core;
}

export function theCore() {
  if (!shared) throw new Error("yabane's core is not loaded: call useCore(await loadCore()) before the first yabane trial");
  return shared;
}
