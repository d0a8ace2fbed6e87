// The data each yabane trial records, as jsPsych's `data` declarations:
// every column of the desktop's data file of its kind (the adjustment's
// study/sessions/data_file.h, forced choice's choice_file.h; the core gives
// their names, core.adjustmentColumns() / core.choiceColumns(), and a test
// holds these lists to them), then what the browser is.

import { ParameterType } from "jspsych";

const { STRING, INT, FLOAT, BOOL } = ParameterType;

const parameterColumns = {
  kind: STRING, colour: STRING, shaft_length: INT, shaft_width: INT, frame_thickness: INT, frame_grey: INT,
  interior_grey: INT, fin_thickness: INT, fin_grey: INT, fin_length: INT, fin_angle: INT, stack_gap: INT,
};

// The desktop file's columns in its order.
export const adjustmentColumnTypes = {
  observer: STRING, session: STRING, seed: STRING, trial: INT, condition: STRING, rep: INT, series: STRING,
  practice: INT, block: STRING, test_side: STRING, test_shift_x: INT, test_shift_y: INT, comparison_shift_x: INT,
  comparison_shift_y: INT, ...parameterColumns, start_length: INT, start_height: INT, final_length: INT,
  final_height: INT, error_px: INT, error_pct: FLOAT, px_per_mm: FLOAT, final_length_mm: FLOAT,
  viewing_distance_mm: FLOAT, error_deg: FLOAT, n_steps: INT, rt_ms: INT, test_sha256: STRING,
  comparison_sha256: STRING, device_pixel_ratio: FLOAT, time_utc: STRING, test_x: INT, test_y: INT,
  comparison_x: INT, comparison_y: INT,
};

export const choiceColumnTypes = {
  observer: STRING, session: STRING, seed: STRING, trial: INT, condition: STRING, procedure: STRING,
  staircase: INT, offset_px: INT, comparison_length: INT, comparison_height: INT, comparison_side: STRING,
  response: STRING, comparison_longer: INT, reversal: INT, quest_pse_mode: FLOAT, quest_pse_mean: FLOAT,
  quest_sigma_mode: FLOAT, quest_sigma_mean: FLOAT, ...parameterColumns, px_per_mm: FLOAT,
  viewing_distance_mm: FLOAT, rt_ms: INT, test_sha256: STRING, comparison_sha256: STRING,
  device_pixel_ratio: FLOAT, time_utc: STRING,
};

// What the browser is, on every trial's row.
export const browserColumnTypes = {
  device_pixel_ratio: FLOAT, one_to_one: BOOL, key_to_frame_ms: FLOAT, frame_ms: FLOAT, user_agent: STRING,
  window_width: INT, window_height: INT,
};

// Why a trial could not start or did not end with an answer; then the row
// has no answer columns.
export const errorColumnTypes = { yabane_error: STRING };

export function dataDeclarations(columnTypes) {
  const all = { ...columnTypes, ...browserColumnTypes, ...errorColumnTypes };
  return Object.fromEntries(Object.entries(all).map(([name, type]) => [name, { type }]));
}
