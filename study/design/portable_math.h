// The natural logarithm, the exponential and the complementary error
// function of a double, giving the same bits on every IEEE machine: each is
// one fixed algorithm of the double's basic operations (+ - * /, conversions
// and the exact setting of its bits), with no call to the system's maths
// library. QUEST+ (quest_plus.h) needs them: its posterior goes through
// erfc and log, whose last bits differ between glibc (the desktop) and the
// maths library of the WebAssembly build (web/), and a session replayed in
// the browser must choose the same levels and write the same estimates as
// on the desktop.
//
// The algorithms are those of Sun's fdlibm (e_log.c, e_exp.c, s_erf.c, of
// 1993 and 2004), each within one unit in the last place of the true value
// (erfc's asymptotic branch within a few), written again here as C++. Their
// notice:
//
// ====================================================
// Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
// Copyright (C) 2004 by Sun Microsystems, Inc. All rights reserved.
//
// Developed at SunSoft, a Sun Microsystems, Inc. business.
// Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice
// is preserved.
// ====================================================
//
// The source file is compiled with -ffp-contract=off in both builds, so
// that no product and sum is fused into one rounding where the other build
// rounds twice; x86-64's double arithmetic is SSE2's (never the x87's), as
// WebAssembly's is, each step rounded to a double.
#pragma once

namespace yabane::study::portable {

// log(x): -inf at +-0, NaN below 0 and at NaN, +inf at +inf.
double log(double x);

// e^x: +inf above 709.78..., 0 below -745.13..., exactly 1 at 0.
double exp(double x);

// erfc(x) = 1 - erf(x) = (2 / sqrt(pi)) * integral of e^(-t^2) from x to
// infinity: 0 at +inf and above 28, 2 at -inf and below -6.
double erfc(double x);

}  // namespace yabane::study::portable
