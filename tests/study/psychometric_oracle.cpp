// One fit of psychometric_oracle_test: reads "x k n" lines, fits them with
// γ = 0.5 and λ in [0, 0.05] by psychometric_fit.h, and checks the fit
// against psignifit's parameters and deviance given on the command line:
//   psychometric_oracle XRN SHAPE ALPHA BETA GAMMA LAMBDA DEVIANCE
// Fails (exit status 1) where our deviance exceeds psignifit's, or where
// ours at psignifit's parameters is not psignifit's within 1e-5 (then the two programs
// would not fit the same function).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "psychometric_fit.h"

using namespace yabane::study;

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s XRN SHAPE ALPHA BETA GAMMA LAMBDA DEVIANCE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<LevelCounts> counts;
  LevelCounts c;
  while (in >> c.level >> c.k >> c.n) counts.push_back(c);
  const std::string shape = argv[2];
  const Sigmoid sigmoid = shape == "normal" ? Sigmoid::Normal : shape == "logistic" ? Sigmoid::Logistic : Sigmoid::Weibull;
  const PsychometricParameters theirs{std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6])};
  const double theirDeviance = std::atof(argv[7]);

  const PsychometricFit fit = fitPsychometric(counts, {sigmoid, 0.5, std::nullopt, 0.05});
  const double oursAtTheirs = deviance(sigmoid, theirs, counts);
  std::printf("%-8s ours:      alpha %.9g beta %.9g lapse %.3g deviance %.9g (%zu levels)\n", shape.c_str(),
              fit.parameters.alpha, fit.parameters.beta, fit.parameters.lapse, fit.deviance, counts.size());
  std::printf("%-8s psignifit: alpha %.9g beta %.9g lapse %.3g deviance %.9g (ours at these: %.9g)\n",
              shape.c_str(), theirs.alpha, theirs.beta, theirs.lapse, theirDeviance, oursAtTheirs);
  bool ok = true;
  // psignifit's Φ is an approximation (its normal deviance here is 2.7e-6
  // off ours at its parameters; logistic and Weibull agree to 1e-11): 1e-5
  // still tells a different function, which would move the deviance by far
  // more.
  if (std::abs(oursAtTheirs - theirDeviance) > 1e-5) {
    std::printf("FAILED: our deviance at psignifit's parameters differs from psignifit's\n");
    ok = false;
  }
  // Ours no larger than psignifit's, also in the same arithmetic.
  if (!(fit.deviance <= theirDeviance + 1e-9) || !(fit.deviance <= oursAtTheirs + 1e-9)) {
    std::printf("FAILED: our deviance exceeds psignifit's by %.3g\n", fit.deviance - std::min(theirDeviance, oursAtTheirs));
    ok = false;
  }
  return ok && counts.size() == 8 ? 0 : 1;
}
