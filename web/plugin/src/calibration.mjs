// yabane-calibration: the screen's pixels per mm, measured as the desktop's
// calibration window measures them (session/calibration_window.h): the
// participant holds a card of the ID-1 size (85.60 x 53.98 mm, a bank card)
// against the screen and adjusts a rectangle of the card's proportions,
// drawn at one device pixel per pixel of its size, until it is as large as
// the card. Right / Up widen it by one device pixel, Left / Down narrow it,
// with Shift by ten; the mouse wheel by one; Backspace undoes the last step;
// Space or Enter ends the trial with px_per_mm (device pixels per mm) and
// card_width_px. The rectangle starts at the size a screen of 96 CSS pixels
// per inch would give, and stays at least a pixel wide and no wider than
// the window.

import { ParameterType } from "jspsych";

import { browserColumns, devicePixelRatio } from "./browser.mjs";
import { text } from "./texts.mjs";

export const cardWidthMm = 85.6;
export const cardHeightMm = 53.98;

const info = {
  name: "yabane-calibration",
  version: "0.1.0",
  parameters: {
    // "ja" or "en": the language of the instructions above the rectangle.
    language: { type: ParameterType.STRING, default: "ja" },
    // Where the rectangle starts, in device pixels per mm; null: 96 CSS
    // pixels per inch.
    start_px_per_mm: { type: ParameterType.FLOAT, default: null },
  },
  data: {
    px_per_mm: { type: ParameterType.FLOAT },
    card_width_px: { type: ParameterType.INT },
    device_pixel_ratio: { type: ParameterType.FLOAT },
    user_agent: { type: ParameterType.STRING },
    window_width: { type: ParameterType.INT },
    window_height: { type: ParameterType.INT },
  },
};

export class CalibrationPlugin {
  static info = info;

  constructor(jsPsych) {
    this.jsPsych = jsPsych;
  }

  trial(displayElement, trial) {
    const ratio = devicePixelRatio();
    const startPxPerMm = trial.start_px_per_mm ?? (96 / 25.4) * ratio;
    const widths = [Math.max(1, Math.round(startPxPerMm * cardWidthMm))];
    const width = () => widths[widths.length - 1];

    const root = document.createElement("div");
    root.className = "yabane-calibration";
    const words = document.createElement("div");
    words.className = "yabane-text";
    words.style.whiteSpace = "pre-wrap";
    words.textContent = text(trial.language, "calibrate");
    const card = document.createElement("canvas");
    card.className = "yabane-card";
    card.style.imageRendering = "pixelated";
    root.append(words, card);
    displayElement.append(root);

    const draw = () => {
      const w = width();
      const h = Math.max(1, Math.round((w * cardHeightMm) / cardWidthMm));
      card.width = w;
      card.height = h;
      card.style.width = `${w / ratio}px`;
      card.style.height = `${h / ratio}px`;
      const context = card.getContext("2d");
      if (!context) return;
      context.fillStyle = "#fff";
      context.fillRect(0, 0, w, h);
      context.strokeStyle = "#000";
      context.lineWidth = 1;
      context.strokeRect(0.5, 0.5, w - 1, h - 1);
    };
    const step = (pixels) => {
      const next = width() + pixels;
      if (next < 1 || next > window.innerWidth * ratio) return;
      widths.push(next);
      draw();
    };

    const container = this.jsPsych.getDisplayContainerElement();
    const key = (event) => {
      const size = event.shiftKey ? 10 : 1;
      if (["ArrowRight", "ArrowUp", "ArrowLeft", "ArrowDown", " ", "Backspace"].includes(event.key)) event.preventDefault?.();
      if (event.key === "ArrowRight" || event.key === "ArrowUp") step(size);
      else if (event.key === "ArrowLeft" || event.key === "ArrowDown") step(-size);
      else if (event.key === "Backspace" && widths.length > 1) {
        widths.pop();
        draw();
      } else if ((event.key === " " || event.key === "Enter") && !event.repeat) end();
    };
    let wheelDelta = 0;
    const wheel = (event) => {
      event.preventDefault();
      wheelDelta -= event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY / 3;
      for (; wheelDelta >= 1; wheelDelta -= 1) step(1);
      for (; wheelDelta <= -1; wheelDelta += 1) step(-1);
    };
    const end = () => {
      container.removeEventListener("keydown", key);
      window.removeEventListener("wheel", wheel);
      this.jsPsych.finishTrial({
        px_per_mm: width() / cardWidthMm,
        card_width_px: width(),
        device_pixel_ratio: ratio,
        ...browserColumns(),
      });
    };
    container.addEventListener("keydown", key);
    window.addEventListener("wheel", wheel, { passive: false });
    draw();
  }
}
