#include "quest_plus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace yabane::study {
namespace {

// Watson (2017), example 3, "Estimation of mean, standard deviation, and
// lapse {1, 3, 2}": the function p = lapse + (1 - 2 lapse) Phi((x - mean) /
// sd), levels -10..10, mean -5..5, sd 1..10, lapse 0..0.04 by 0.01, uniform
// prior, the least expected entropy. Every trial's stimulus and answer as the
// questplus project's tests list them (hoechenberger/questplus,
// questplus/tests/test_qp.py, test_mean_sd_lapse, at commit 15e63bf18fbd);
// its "Correct" is the answer whose probability is p, here "longer".
QuestGrid watsonExample3() {
  QuestGrid grid;
  for (int x = -10; x <= 10; ++x) grid.levelsPx.push_back(x);
  for (int m = -5; m <= 5; ++m) grid.psePx.push_back(m);
  for (int s = 1; s <= 10; ++s) grid.sigmaPx.push_back(s);
  for (int l = 0; l <= 4; ++l) grid.lapse.push_back(0.01 * l);
  grid.trials = 128;
  return grid;
}

const std::vector<int> watsonLevels = {
    0,  -1, 2,  -2, 2,  3,  3,  -5, 3,  3,  3,  3,  -7, -7, -7, -7,  //
    4,  -7, 4,  4,  4,  -8, -8, -8, 4,  -8, 4,  -8, -7, 4,  -7, -7,  //
    4,  -7, 4,  -7, -6, 3,  -4, -5, 3,  3,  -7, 2,  2,  1,  0,  -7,  //
    -6, -6, -6, 2,  -5, 2,  -6, -5, 3,  -5, -5, 3,  4,  -5, -5, 4,   //
    -4, -4, -4, -4, 4,  3,  3,  4,  5,  5,  -5, 5,  -5, -5, 4,  5,   //
    5,  -5, -4, -4, -4, -4, 5,  -4, -4, -3, 4,  4,  5,  5,  -4, 5,   //
    -4, -4, 5,  4,  5,  5,  -5, 5,  -4, -4, -4, -4, 5,  -4, 5,  4,   //
    -4, 4,  -4, -4, -4, 4,  -4, -4, -4, 4,  4,  -4, 4,  4,  4,  -4,
};

std::vector<Answer> watsonAnswers() {
  const std::string answers =  // L: "Correct", S: "Incorrect"
      "LSSLLLLLLLSLSSSSLLSLLSSSLSLSSLSS"
      "LSLSSLSLLLSLLLSSSSSLSSSSLSSSLSSL"
      "SSSLLLSSLLSLSSSLLSSSSSLSSLLSLLSL"
      "SLLSLLSLSSSSLLLLSLSSSLSSSSLLLLLS";
  std::vector<Answer> out;
  for (const char c : answers) out.push_back(c == 'L' ? Answer::Longer : Answer::Shorter);
  return out;
}

TEST(QuestPlus, ChoosesWatsonsLevelsOnHisExample3) {
  const std::vector<Answer> answers = watsonAnswers();
  ASSERT_EQ(answers.size(), watsonLevels.size());
  QuestPlus quest(watsonExample3());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_EQ(quest.levelPx(), watsonLevels[i]) << "trial " << i + 1;
    quest.answer(answers[i]);
  }
  EXPECT_TRUE(quest.finished());
  EXPECT_THROW(quest.answer(Answer::Longer), std::logic_error);
  // The oracle's posterior mode after the 128 trials.
  const QuestEstimate mode = quest.mode();
  EXPECT_EQ(mode.psePx, 0);
  EXPECT_EQ(mode.sigmaPx, 4);
  EXPECT_EQ(mode.lapse, 0.01);
  // Its mean, by R from the same levels and answers (the posterior as the
  // product of pnorm's likelihoods on expand.grid of the three lists).
  const QuestEstimate mean = quest.mean();
  EXPECT_NEAR(mean.psePx, -0.102109611237, 1e-9);
  EXPECT_NEAR(mean.sigmaPx, 4.176822235340, 1e-9);
  EXPECT_NEAR(mean.lapse, 0.019346106898, 1e-9);
}

TEST(QuestPlus, OfEqualLevelsChoosesTheLowest) {
  // One set of parameters: nothing is left to learn, every level leaves an
  // entropy of 0, and the first level is the one shown, answer after answer.
  QuestPlus quest({.levelsPx = {-3, 5, 9}, .psePx = {2}, .sigmaPx = {4}, .lapse = {0.02}, .trials = 3});
  for (const Answer a : {Answer::Longer, Answer::Shorter}) {
    EXPECT_EQ(quest.levelPx(), -3);
    quest.answer(a);
  }
  EXPECT_EQ(quest.levelPx(), -3);
}

TEST(QuestPlus, PosteriorIsTheProductOfTheLikelihoods) {
  // After answers at the first two levels the posterior is, by Bayes' rule
  // on a uniform prior, proportional to the product of the two answers'
  // likelihoods: worked here on a small grid with erfc for Phi.
  const QuestGrid grid{.levelsPx = {-2, 0, 3}, .psePx = {-1, 1.5}, .sigmaPx = {1, 2}, .lapse = {0, 0.1}, .trials = 5};
  QuestPlus quest(grid);
  const int first = quest.levelPx();
  quest.answer(Answer::Longer);
  const int second = quest.levelPx();
  quest.answer(Answer::Shorter);
  const auto phi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
  std::vector<double> expected;
  for (const double pse : grid.psePx)
    for (const double sigma : grid.sigmaPx)
      for (const double lapse : grid.lapse) {
        const auto longer = [&](int x) { return lapse + (1 - 2 * lapse) * phi((x - pse) / sigma); };
        expected.push_back(longer(first) * (1 - longer(second)));
      }
  const double sum = std::accumulate(expected.begin(), expected.end(), 0.0);
  ASSERT_EQ(quest.posterior().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(quest.posterior()[i], expected[i] / sum, 1e-12) << i;
  // The mean is the posterior's weighted sum, the mode its largest cell.
  double meanPse = 0, meanSigma = 0;
  std::size_t largest = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    meanPse += expected[i] / sum * grid.psePx[i / 4];
    meanSigma += expected[i] / sum * grid.sigmaPx[i / 2 % 2];
    if (expected[i] > expected[largest]) largest = i;
  }
  EXPECT_NEAR(quest.mean().psePx, meanPse, 1e-12);
  EXPECT_NEAR(quest.mean().sigmaPx, meanSigma, 1e-12);
  EXPECT_EQ(quest.mode().psePx, grid.psePx[largest / 4]);
  EXPECT_EQ(quest.mode().sigmaPx, grid.sigmaPx[largest / 2 % 2]);
  EXPECT_EQ(quest.mode().lapse, grid.lapse[largest % 2]);
}

TEST(QuestPlus, ModesButForRoundingAreTheCellsEqualToTheLargest) {
  // At level 0 a "longer" then a "shorter" leave the cells of pse -4 and 4
  // equal in exact arithmetic, p(longer) p(shorter) the same two factors,
  // whatever their last bits; the wider sigma and the lapse make Phi(z)
  // Phi(-z) larger, so (+-4, 3) are the modes, (+-4, 2) not.
  const QuestGrid grid{.levelsPx = {0}, .psePx = {-4, 4}, .sigmaPx = {2, 3}, .lapse = {0, 0.02}, .trials = 4};
  QuestPlus quest(grid);
  // After one "longer" alone: pse -4 and the narrow sigma, Phi(2) against
  // Phi(4/3) or Phi(-2).
  EXPECT_TRUE(quest.isModeAfter(Answer::Longer, -4, 2));
  EXPECT_FALSE(quest.isModeAfter(Answer::Longer, 4, 2));
  EXPECT_FALSE(quest.isModeAfter(Answer::Longer, -4, 3));
  quest.answer(Answer::Longer);
  EXPECT_TRUE(quest.isModeAfter(Answer::Shorter, -4, 3));
  EXPECT_TRUE(quest.isModeAfter(Answer::Shorter, 4, 3));
  EXPECT_FALSE(quest.isModeAfter(Answer::Shorter, 4, 2));
  EXPECT_FALSE(quest.isModeAfter(Answer::Shorter, 0, 3));  // not in the grid
  // The run itself unchanged: mode() is one of them, the first of equal ones
  // but for its last bits.
  const QuestEstimate mode = quest.estimatesAfter(Answer::Shorter).first;
  EXPECT_TRUE(quest.isModeAfter(Answer::Shorter, mode.psePx, mode.sigmaPx));
  EXPECT_EQ(quest.trialsDone(), 1);
}

TEST(QuestPlus, ResumedByReplayGoesOnAsTheUninterruptedRun) {
  const std::vector<Answer> answers = watsonAnswers();
  QuestPlus run(watsonExample3());
  std::vector<QuestPlus> states{run};
  for (std::size_t i = 0; i < 64; ++i) {
    run.answer(answers[i]);
    states.push_back(run);
  }
  for (const std::size_t k : {0u, 1u, 7u, 30u, 64u}) {
    SCOPED_TRACE("resumed after trial " + std::to_string(k));
    QuestPlus resumed = QuestPlus::replayed(watsonExample3(), std::span(answers).first(k));
    EXPECT_EQ(resumed, states[k]);  // the posterior bit for bit, and the next level
    EXPECT_EQ(resumed.levelPx(), watsonLevels[k]);
    resumed.answer(answers[k]);
    EXPECT_EQ(resumed.levelPx(), watsonLevels[k + 1]);
  }
}

TEST(QuestPlus, CheckNamesTheBadValue) {
  struct BadCase {
    std::function<void(QuestGrid&)> change;
    std::string what;  // the error's what(): key and reason
  };
  const std::vector<BadCase> cases = {
      {[](QuestGrid& g) { g.levelsPx.clear(); }, "key 'levels_px': empty"},
      {[](QuestGrid& g) { g.levelsPx = {0, 2, 1}; }, "key 'levels_px[2]': a number from 2 to 100000"},
      {[](QuestGrid& g) { g.levelsPx = {0, 2, 2}; }, "key 'levels_px[2]': 2 is listed twice"},
      {[](QuestGrid& g) { g.levelsPx = {-100'001, 0}; }, "key 'levels_px[0]': a number from -100000 to 100000"},
      {[](QuestGrid& g) { g.psePx.clear(); }, "key 'pse_px': empty"},
      {[](QuestGrid& g) { g.psePx = {-1.5, -2}; }, "key 'pse_px[1]': a number from -1.5 to 100000"},
      {[](QuestGrid& g) { g.psePx = {0, std::nan("")}; }, "key 'pse_px[1]': a number from -100000 to 100000"},
      {[](QuestGrid& g) { g.sigmaPx = {}; }, "key 'sigma_px': empty"},
      {[](QuestGrid& g) { g.sigmaPx = {1, 0}; }, "key 'sigma_px[1]': must be a number above 0"},
      {[](QuestGrid& g) { g.sigmaPx = {-1, 2}; }, "key 'sigma_px[0]': must be a number above 0"},
      {[](QuestGrid& g) { g.sigmaPx = {3, 2}; }, "key 'sigma_px[1]': a number from 3 to 100000"},
      {[](QuestGrid& g) { g.lapse = {}; }, "key 'lapse': empty"},
      {[](QuestGrid& g) { g.lapse = {-0.01, 0}; }, "key 'lapse[0]': a number from 0 to 0.499"},
      {[](QuestGrid& g) { g.lapse = {0, 0.5}; }, "key 'lapse[1]': a number from 0 to 0.499"},
      {[](QuestGrid& g) { g.lapse = {0.02, 0.01}; }, "key 'lapse[1]': a number from 0.02 to 0.499"},
      {[](QuestGrid& g) { g.trials = 0; }, "key 'trials': a whole number from 1 to 100000"},
  };
  for (const BadCase& c : cases) {
    QuestGrid grid = watsonExample3();
    c.change(grid);
    try {
      QuestPlus quest(grid);
      ADD_FAILURE() << "accepted; expected " << c.what;
    } catch (const ProcedureError& e) {
      EXPECT_EQ(e.what(), c.what);
    }
  }
  // One value a list, a lapse just below a coin toss: good.
  EXPECT_NO_THROW(check({.levelsPx = {0}, .psePx = {0}, .sigmaPx = {0.5}, .lapse = {0.499}, .trials = 1}));
}

}  // namespace
}  // namespace yabane::study
