// Marks the checks that walk every pixel. They decide nothing the fuzzer
// should steer by, and with its coverage and comparison hooks in every loop
// they would cost ten times the drawing they check.
#pragma once

#define YABANE_UNTRACED __attribute__((no_sanitize("coverage")))
