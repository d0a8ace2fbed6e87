// What the browser is, as each of yabane's rows records it.

export function devicePixelRatio() {
  const ratio = Number(window.devicePixelRatio);
  return Number.isFinite(ratio) && ratio > 0 ? ratio : 1;
}

export function browserColumns() {
  return {
    user_agent: navigator.userAgent,
    window_width: window.innerWidth,
    window_height: window.innerHeight,
  };
}

// The moment a key event happened, on performance.now()'s clock: the
// event's own time stamp where it is on that clock (browsers stamp input
// when it arrives, before it waits in the event queue), else now.
export function eventTime(event) {
  const now = performance.now();
  const stamp = event?.timeStamp;
  return typeof stamp === "number" && stamp > 0 && stamp <= now && now - stamp < 10000 ? stamp : now;
}
