// What the two kinds of trial share (adjustment.mjs, forced_choice.mjs): the
// full window in the images' own background colour (no edge of an image
// shows), the two images side by side at one image pixel per device pixel,
// each on its side and moved by its shift as the desktop's observer window
// places them (session/image_placement.cpp), a text in place of the images
// for the pause and the instructions, the trial's time on screen, and the
// frames: the mean interval between animation frames while the trial runs,
// and the time from a key to the first frame after what it changed.
//
// Keys the stage itself takes: Escape pauses (the images go, the time
// stops), Space goes on, a second Escape stops the study; F1 shows the
// instructions, Space goes back. A held Space, Escape or F1 does its work
// once. The trial's own keys are the trial's.

import { devicePixelRatio, eventTime } from "./browser.mjs";
import { imageCanvas, imageSize, confirmOneToOne, drawImage } from "./image_canvas.mjs";
import { text } from "./texts.mjs";
import { TrialTime } from "./trial_time.mjs";

// The space between the images, in CSS pixels, as the desktop's window has it.
const imageGap = 24;

// Stimulus pixels as CSS pixels, away from zero, so that no shift is less
// than the jitter allows for (image_placement.cpp's rule).
function logical(stimulusPixels, ratio) {
  const v = stimulusPixels / ratio;
  return v < 0 ? Math.floor(v + 1e-9) : Math.ceil(v - 1e-9);
}

// The colour of an image's top left pixel: the images' background.
function backgroundOf(image) {
  const [r, g, b] = image.rgba;
  return `rgb(${r}, ${g}, ${b})`;
}

export class TrialStage {
  constructor(jsPsych, displayElement, { language = "ja", instructions = "" } = {}) {
    this.jsPsych = jsPsych;
    this.language = language;
    this.instructions = instructions;
    this.ratio = devicePixelRatio();
    this.time = new TrialTime();
    this.screen = "trial";  // "trial", "paused", "instructions", "message"
    this.onStop = null;     // a second Escape: the page's to end the study
    this.onTrialKey = null; // the trial's own keys, in a trial
    this.onShown = null;    // the trial appeared again
    this.onHidden = null;   // the trial left the screen
    this.onDismiss = null;  // Space or Enter on a message
    this.keyFrames = [];
    this.trialOnly = [];           // elements shown with the trial, hidden with it
    this.imagesShown = () => true; // whether the images are on show in the trial

    this.root = document.createElement("div");
    this.root.className = "yabane-stage";
    Object.assign(this.root.style, { position: "fixed", inset: "0", overflow: "hidden", cursor: "none" });
    this.test = imageCanvas(this.ratio);
    this.comparison = imageCanvas(this.ratio);
    this.text = document.createElement("div");
    this.text.className = "yabane-text";
    Object.assign(this.text.style, { position: "absolute", inset: "40px", whiteSpace: "pre-wrap", display: "none" });
    this.root.append(this.test, this.comparison, this.text);
    displayElement.append(this.root);

    this.frameCount = 0;
    this.frameSum = 0;
    this.lastFrame = null;
    this.running = true;
    const frame = (stamp) => {
      if (!this.running) return;
      if (this.lastFrame !== null && this.time.shown) {
        this.frameSum += stamp - this.lastFrame;
        this.frameCount += 1;
      }
      this.lastFrame = stamp;
      requestAnimationFrame(frame);
    };
    if (typeof requestAnimationFrame === "function") requestAnimationFrame(frame);

    this.cleanups = [];
    this.listen(jsPsych.getDisplayContainerElement(), "keydown", (event) => this.#key(event));
  }

  // Listens until the trial ends.
  listen(target, type, listener, options) {
    target.addEventListener(type, listener, options);
    this.cleanups.push(() => target.removeEventListener(type, listener, options));
  }

  // The images' places: the test on testSide ("left" or "right"), each
  // moved by its shift in stimulus pixels, the pair centred in the window
  // with room for shifts up to jitterPx, in CSS pixels on whole device
  // pixels.
  place(placement) {
    // A zoom changes the ratio too: the canvases keep 400 x 400 device pixels.
    if (!this.placement) this.listen(window, "resize", () => {
      this.ratio = devicePixelRatio();
      for (const canvas of [this.test, this.comparison]) canvas.style.width = canvas.style.height = `${imageSize / this.ratio}px`;
      this.place(this.placement);
    });
    this.placement = placement;
    const { testSide = "left", jitterPx = 0, testShift = [0, 0], comparisonShift = [0, 0] } = placement;
    const r = this.ratio;
    const side = imageSize / r;
    const jitter = logical(jitterPx, r);
    const w = window.innerWidth, h = window.innerHeight;
    const left = Math.floor((w - (2 * side + imageGap + 2 * jitter)) / 2);
    const right = left + side + imageGap + 2 * jitter;
    const top = Math.floor((h - side) / 2);
    const put = (canvas, x, shift) => {
      canvas.style.left = `${Math.round((x + logical(shift[0], r)) * r) / r}px`;
      canvas.style.top = `${Math.round((top + logical(shift[1], r)) * r) / r}px`;
    };
    const testLeft = testSide === "left";
    put(this.test, testLeft ? left : right, testShift);
    put(this.comparison, testLeft ? right : left, comparisonShift);
  }

  // Where an image's top left corner is, in device pixels from the
  // window's top left corner.
  positionOf(canvas) {
    const box = canvas.getBoundingClientRect();
    return [Math.round(box.left * this.ratio), Math.round(box.top * this.ratio)];
  }

  draw(canvas, image) {
    drawImage(canvas, image);
    this.root.style.background = backgroundOf(image);
  }

  oneToOne() {
    return confirmOneToOne([this.test, this.comparison]);
  }

  setImagesVisible(visible) {
    this.test.style.visibility = visible ? "visible" : "hidden";
    this.comparison.style.visibility = visible ? "visible" : "hidden";
  }

  // The trial on screen from the next frame on (that is when it is seen).
  show() {
    this.screen = "trial";
    this.text.style.display = "none";
    for (const element of this.trialOnly) element.style.visibility = "visible";
    this.setImagesVisible(this.imagesShown());
    this.afterFrame(() => {
      if (this.screen !== "trial" || !this.running) return;
      this.time.show(performance.now());
      this.onShown?.();
    });
  }

  hide(screen, message) {
    this.time.hide(performance.now());
    this.onHidden?.();
    this.screen = screen;
    this.setImagesVisible(false);
    for (const element of this.trialOnly) element.style.visibility = "hidden";
    this.text.textContent = message;
    this.text.style.display = "block";
  }

  // A message in place of the trial, which ends it: nothing else is taken.
  message(message) {
    this.hide("message", message);
  }

  // Calls `then` at the first animation frame from now (where the browser
  // has none, at once).
  afterFrame(then) {
    if (typeof requestAnimationFrame === "function") requestAnimationFrame(then);
    else then();
  }

  // The time from the key event to the first frame after the change it
  // made, kept for keyToFrameMs.
  markKeyFrame(event) {
    const pressed = eventTime(event);
    this.afterFrame(() => this.keyFrames.push(performance.now() - pressed));
  }

  keyToFrameMs() {
    return this.keyFrames.length ? this.keyFrames.reduce((a, b) => a + b, 0) / this.keyFrames.length : null;
  }

  frameMs() {
    return this.frameCount ? this.frameSum / this.frameCount : null;
  }

  #key(event) {
    const key = event.key;
    if (["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", " ", "Backspace", "F1", "Enter", "Escape"].includes(key))
      event.preventDefault?.();
    const once = key === " " || key === "Enter" || key === "Escape" || key === "F1";
    if (once && event.repeat) return;
    switch (this.screen) {
      case "trial":
        if (key === "Escape") this.hide("paused", text(this.language, "paused"));
        else if (key === "F1") this.hide("instructions", this.instructions);
        else this.onTrialKey?.(event);
        break;
      case "paused":
        if (key === " ") this.show();
        else if (key === "Escape") this.onStop?.();
        break;
      case "instructions":
        if (key === " ") this.show();
        else if (key === "Escape") this.hide("paused", text(this.language, "paused"));
        break;
      case "message":
        if (key === " " || key === "Enter") this.onDismiss?.();
        break;
    }
  }

  // The trial's time on screen so far, in whole ms.
  trialMs() {
    return Math.round(this.time.ms(performance.now()));
  }

  finish() {
    this.running = false;
    this.time.hide(performance.now());
    for (const cleanup of this.cleanups.splice(0)) cleanup();
  }
}
