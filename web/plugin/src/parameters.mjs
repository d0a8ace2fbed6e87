// The parameters both kinds of trial take from the page: the design's
// settings and the session's columns.

import { ParameterType } from "jspsych";

export const sessionParameters = {
  // The design's settings as the core reads them (core.study(...).settings).
  settings: { type: ParameterType.OBJECT, default: undefined },
  // The data's observer, session name and seed (decimal text).
  participant: { type: ParameterType.STRING, default: undefined },
  session: { type: ParameterType.STRING, default: undefined },
  seed: { type: ParameterType.STRING, default: undefined },
  // The screen's calibration (the credit-card trial's), when the design
  // gives none.
  px_per_mm: { type: ParameterType.FLOAT, default: null },
  // Refuse to start, with a message, where the browser shows the images
  // otherwise than one image pixel per device pixel.
  require_one_to_one: { type: ParameterType.BOOL, default: false },
  // The text F1 shows; the design's instructions or the keys' when null.
  instructions: { type: ParameterType.STRING, default: null },
};
