# Checks bootstrap.h's intervals of the mean against R's boot package
# (boot.ci) on what bootstrap_oracle_data wrote:
#   Rscript bootstrap_oracle.R DIR NAME...
# For each NAME, two kinds of check:
#   - from the same given resample means (NAME.means), the deterministic
#     parts must agree to 1e-9 relative: BCa's acceleration (R: jackknife
#     influence values from empinf), z0, the BCa and percentile ends (R:
#     bca.ci and norm.inter on the same statistics);
#   - our own intervals from 99,999 resamples against R's from its own
#     99,999 (set.seed(1)): random on both sides, so each end of ours must
#     lie between R's quantiles at the end's probability ± 4 standard errors
#     of the difference of two such estimates, √(2 p (1 - p) / B): a real
#     disagreement moves an end far beyond that, resampling noise stays
#     inside it but for about 1 run in 15,000 per end.
# Prints each disagreement and exits 1 if there is any; else exits 0.
suppressPackageStartupMessages(library(boot))

args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 2) stop("usage: Rscript bootstrap_oracle.R DIR NAME...")
problems <- character(0)
problem <- function(...) problems <<- c(problems, paste0(...))

same <- function(what, ours, r) {
  if (!isTRUE(abs(ours - r) <= 1e-9 * max(1, abs(r))))
    problem(what, ": ours ", format(ours, digits = 17), ", R ", format(r, digits = 17))
}

# Our end must lie within R's quantiles of `statistics` at probability p
# ± 4 √(2 p (1 - p) / B), mapped to the interval's scale by `to_end`.
within_noise <- function(what, ours, statistics, p, to_end) {
  B <- length(statistics)
  spread <- 4 * sqrt(2 * p * (1 - p) / B)
  range <- sort(to_end(quantile(statistics, c(max(p - spread, 0), min(p + spread, 1)), type = 1,
                               names = FALSE)))
  if (!(ours >= range[1] && ours <= range[2]))
    problem(what, ": ours ", format(ours, digits = 10), ", outside R's ",
            format(range[1], digits = 10), " to ", format(range[2], digits = 10))
}

for (name in args[-1]) {
  path <- function(ext) file.path(args[1], paste0(name, ".", ext))
  x <- scan(path("values"), quiet = TRUE)
  t <- scan(path("means"), quiet = TRUE)
  ours_table <- read.csv(path("ours"), stringsAsFactors = FALSE)
  ours <- setNames(ours_table$value, ours_table$name)
  n <- length(x)
  same(paste(name, "mean"), ours[["mean"]], mean(x))
  t0 <- ours[["mean"]]
  # With no resample mean equal to the mean, our half-count of ties and R's
  # count of those below only agree.
  if (any(t == t0)) problem(name, ": a given resample mean equals the mean; pick other data")

  # The deterministic parts, from the same statistics.
  L <- empinf(data = x, statistic = function(d, i) mean(d[i]), stype = "i", type = "jack")
  a <- sum(L^3) / (6 * sum(L^2)^1.5)
  same(paste(name, "acceleration"), ours[["acceleration"]], a)
  same(paste(name, "z0"), ours[["z0"]], qnorm(sum(t < t0) / length(t)))
  bca <- boot:::bca.ci(NULL, conf = 0.95, t0 = t0, t = t, L = L)
  same(paste(name, "BCa low (given means)"), ours[["given_bca_low"]], bca[4])
  same(paste(name, "BCa high (given means)"), ours[["given_bca_high"]], bca[5])
  percentile <- suppressWarnings(boot:::norm.inter(t, c(0.025, 0.975)))[, 2]
  same(paste(name, "percentile low (given means)"), ours[["given_percentile_low"]], percentile[1])
  same(paste(name, "percentile high (given means)"), ours[["given_percentile_high"]], percentile[2])

  # Our intervals from our resamples against R's resampling.
  set.seed(1)
  b <- boot(x, function(d, i) c(mean(d[i]), var(d[i]) / length(i)), R = length(t))
  means <- b$t[, 1]
  identity <- function(q) q
  within_noise(paste(name, "percentile low"), ours[["percentile_low"]], means, 0.025, identity)
  within_noise(paste(name, "percentile high"), ours[["percentile_high"]], means, 0.975, identity)
  w <- qnorm(sum(means < b$t0[1]) / length(means))
  z <- w + qnorm(c(0.025, 0.975))
  adjusted <- pnorm(w + z / (1 - a * z))
  within_noise(paste(name, "BCa low"), ours[["bca_low"]], means, adjusted[1], identity)
  within_noise(paste(name, "BCa high"), ours[["bca_high"]], means, adjusted[2], identity)
  studentized <- (means - b$t0[1]) / sqrt(b$t[, 2])
  to_end <- function(q) b$t0[1] - sqrt(b$t0[2]) * q
  within_noise(paste(name, "studentized low"), ours[["studentized_low"]], studentized, 0.975, to_end)
  within_noise(paste(name, "studentized high"), ours[["studentized_high"]], studentized, 0.025, to_end)
  # And boot.ci's own ends from the same resamples, against the quantiles
  # used above: the check reads boot.ci's conventions right.
  ci <- boot.ci(b, conf = 0.95, type = c("perc", "bca", "stud"))
  within_noise(paste(name, "R's studentized low"), ci$student[4], studentized, 0.975, to_end)
  within_noise(paste(name, "R's BCa high"), ci$bca[5], means, adjusted[2], identity)
}

if (length(problems) > 0) {
  writeLines(problems)
  quit(status = 1)
}
cat("bootstrap intervals agree with R's boot", format(packageVersion("boot")), "\n")
