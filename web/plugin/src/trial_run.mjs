// The course every yabane trial takes, adjustment or forced choice: the
// images drawn by the core (a condition the core cannot draw shows the
// core's message, and the trial ends with it recorded as yabane_error once
// the participant goes on), placed and checked for one image pixel per
// device pixel (where the design requires it and the browser shows
// otherwise, the trial refuses to start, the same way), then shown; the
// row ends the trial with what the browser is. A second Escape in the
// pause stops the study there: the trial's row holds only why.

import { browserColumns } from "./browser.mjs";
import { theCore } from "./core.mjs";
import { TrialStage } from "./stage.mjs";
import { text } from "./texts.mjs";

export class TrialRun {
  // draw(core): the images, { drawing, test, comparison, place } (drawing:
  // the condition's core.condition, freed when the trial ends; place: the
  // stage's placement); throws the core's Error for a condition it cannot
  // draw.
  constructor(jsPsych, displayElement, trial, instructions, draw) {
    this.jsPsych = jsPsych;
    this.trial = trial;
    this.language = trial.settings?.language ?? "ja";
    this.core = theCore();
    this.stage = new TrialStage(jsPsych, displayElement, { language: this.language, instructions });
    this.oneToOne = null;
    this.ended = false;
    this.hashed = new WeakMap();  // image -> Promise of its SHA-256
    this.stage.onStop = () => this.stop();
    try {
      this.images = draw(this.core);
    } catch (e) {
      this.refuse(text(this.language, "cannot.draw", e.message), e.message);
      return;
    }
    this.stage.setImagesVisible(false);
    this.stage.place(this.images.place);
    this.stage.draw(this.stage.test, this.images.test);
    this.stage.draw(this.stage.comparison, this.images.comparison);
  }

  get failed() {
    return this.ended || this.refused === true;
  }

  // Checks 1:1, then shows the trial (or refuses it).
  async start() {
    if (this.refused) return;
    this.oneToOne = await this.stage.oneToOne();
    if (this.oneToOne === false && this.trial.require_one_to_one) {
      const why = "the browser does not show the images at one image pixel per device pixel";
      this.refuse(text(this.language, "not.one.to.one"), why);
      return;
    }
    this.stage.show();
    // The hashes while the observer looks: once the first frame is painted.
    this.stage.afterFrame(() => setTimeout(() => {
      if (this.ended) return;
      this.hashOf(this.images.test);
      this.hashOf(this.images.comparison);
    }, 0));
  }

  refuse(message, why) {
    this.refused = true;
    this.stage.message(message);
    this.stage.onDismiss = () => this.end({ yabane_error: why });
  }

  // The session's columns of a row (adjustment.row's and respond's fields)
  // but for the trial's own.
  fields() {
    const t = this.trial;
    const settings = t.settings ?? {};
    // The design's calibration before the screen's, as on the desktop.
    const pxPerMm = settings.pxPerMm ?? t.px_per_mm ?? null;
    return {
      observer: t.participant,
      session: t.session,
      seed: t.seed,
      rtMs: this.stage.trialMs(),
      devicePixelRatio: this.stage.ratio,
      timeUtc: this.core.isoUtc(new Date()),
      pxPerMm,
      viewingDistanceMm: settings.viewingDistanceMm ?? null,
    };
  }

  // The SHA-256 of an image's BMP file, worked out once per image (its BMP
  // is encoded then, not when it is drawn).
  hashOf(image) {
    let hash = this.hashed.get(image);
    if (!hash) {
      hash = this.core.sha256Hex(image.bmp);
      this.hashed.set(image, hash);
    }
    return hash;
  }

  // The hashes of the images shown now.
  async hashes() {
    const [testSha256, comparisonSha256] = await Promise.all([this.hashOf(this.images.test), this.hashOf(this.images.comparison)]);
    return { testSha256, comparisonSha256 };
  }

  browserData() {
    return {
      device_pixel_ratio: this.stage.ratio,
      one_to_one: this.oneToOne,
      key_to_frame_ms: this.stage.keyToFrameMs(),
      frame_ms: this.stage.frameMs(),
      ...browserColumns(),
    };
  }

  end(data) {
    if (this.ended) return;
    this.ended = true;
    const browser = this.browserData();
    this.stage.finish();
    this.images?.drawing?.dispose();
    this.jsPsych.finishTrial({ ...data, ...browser });
  }

  // A second Escape: the study ends here (the page's on_finish still runs).
  stop() {
    if (this.ended) return;
    this.ended = true;
    const browser = this.browserData();
    this.stage.finish();
    this.images?.drawing?.dispose();
    this.jsPsych.abortExperiment(text(this.language, "stopped"), {
      yabane_error: "stopped by the participant (Escape in the pause)",
      ...browser,
    });
  }
}
