// How long a trial has been on screen, in ms: the time between each
// appearance and the moment it next left the screen, summed, so that the
// time a pause or the instructions hid it is never counted (the desktop's
// study/sessions/trial_time.h, the same rules).

export class TrialTime {
  #shownAt = null;
  #before = 0;

  show(nowMs) {
    if (this.#shownAt === null) this.#shownAt = nowMs;
  }
  hide(nowMs) {
    if (this.#shownAt === null) return;
    this.#before += nowMs - this.#shownAt;
    this.#shownAt = null;
  }
  get shown() {
    return this.#shownAt !== null;
  }
  // The time on screen in all.
  ms(nowMs) {
    return this.#before + (this.#shownAt === null ? 0 : nowMs - this.#shownAt);
  }
  // Whether the trial is on screen and has been for minMs since it last appeared.
  shownFor(nowMs, minMs) {
    return this.#shownAt !== null && nowMs - this.#shownAt >= minMs;
  }
}
