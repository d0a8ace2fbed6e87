# Recomputes every cell of a summary's <name>_methods.csv with base R from
# the adjustment data files and the forced-choice fits of the same files
# (yabane-study fit with the summary's seed), and compares each cell:
#   Rscript method_comparison_oracle.R METHODS.csv FIT.csv ADJUSTMENT.csv...
# The adjustment PSE is the mean final length, its standard error sd / sqrt(n)
# with n - 1 degrees of freedom; the forced-choice PSE's standard error is
# read from its 95 % bootstrap interval (width / (2 qnorm(0.975))). An
# observer's interval is the difference +- qt(0.975, nu) sqrt(se_a^2 + se_f^2),
# nu by Welch-Satterthwaite with the fit's part taken as known; a condition's
# mean difference has t.test's interval and the limits of agreement
# mean +- 1.96 sd(differences).
# Numbers must agree to 1e-9 relative (absolute below 1), texts and counts
# exactly, empty cells both empty. Prints each disagreement and exits 1 if
# there is any.

args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 3) stop("usage: Rscript method_comparison_oracle.R METHODS.csv FIT.csv ADJUSTMENT.csv...")

as_text <- c(observer = "character", condition = "character")
methods <- read.csv(args[1], na.strings = "", encoding = "UTF-8", stringsAsFactors = FALSE, colClasses = as_text)
fit <- read.csv(args[2], na.strings = "", encoding = "UTF-8", stringsAsFactors = FALSE,
                colClasses = c(as_text, flags = "character"))
fit <- fit[fit$observer != "ALL", ]
adjustment <- do.call(rbind, lapply(args[-(1:2)], function(path) {
  d <- read.csv(path, na.strings = "", encoding = "UTF-8", stringsAsFactors = FALSE, colClasses = as_text)
  d[d$practice == 0, c("observer", "condition", "final_length")]
}))

columns <- c("observer", "condition", "n_observers", "adjustment_pse_px", "choice_pse_px", "difference_px",
             "difference_ci_low", "difference_ci_high", "sd_px", "loa_low", "loa_high")
stopifnot(identical(names(methods), columns))

pairs <- NULL
for (condition in unique(adjustment$condition)) {
  for (observer in sort(unique(adjustment$observer))) {
    x <- adjustment$final_length[adjustment$observer == observer & adjustment$condition == condition]
    f <- fit[fit$observer == observer & fit$condition == condition, ]
    if (length(x) == 0 || nrow(f) == 0) next
    se_a <- sd(x) / sqrt(length(x))
    se_f <- (f$pse_ci_high - f$pse_ci_low) / (2 * qnorm(0.975))
    variance <- se_a^2 + se_f^2
    nu <- variance^2 / (se_a^4 / (length(x) - 1))
    difference <- f$pse_px - mean(x)
    half <- qt(0.975, nu) * sqrt(variance)
    pairs <- rbind(pairs, data.frame(observer = observer, condition = condition, n_observers = 1L,
                                     adjustment_pse_px = mean(x), choice_pse_px = f$pse_px,
                                     difference_px = difference, difference_ci_low = difference - half,
                                     difference_ci_high = difference + half, sd_px = NA, loa_low = NA,
                                     loa_high = NA, stringsAsFactors = FALSE))
  }
}
conditions <- NULL
for (condition in unique(pairs$condition)) {
  d <- pairs$difference_px[pairs$condition == condition]
  ci <- as.numeric(t.test(d, conf.level = 0.95)$conf.int)
  conditions <- rbind(conditions, data.frame(observer = "ALL", condition = condition, n_observers = length(d),
                                             adjustment_pse_px = NA, choice_pse_px = NA, difference_px = mean(d),
                                             difference_ci_low = ci[1], difference_ci_high = ci[2], sd_px = sd(d),
                                             loa_low = mean(d) - 1.96 * sd(d), loa_high = mean(d) + 1.96 * sd(d),
                                             stringsAsFactors = FALSE))
}
expected <- rbind(pairs, conditions)

problems <- character()
problem <- function(...) problems <<- c(problems, paste0(...))
# The rows' order: the pairs by condition in the adjustment files' order is
# not the summary's; compare them by observer and condition.
key <- function(t) paste(t$observer, t$condition, sep = "\r")
if (!setequal(key(methods), key(expected)) || nrow(methods) != nrow(expected)) {
  problem("rows: methods.csv has ", paste(key(methods), collapse = ", "), "; R has ",
          paste(key(expected), collapse = ", "))
} else {
  actual <- methods[match(key(expected), key(methods)), ]
  if (!identical(methods$observer == "ALL", sort(methods$observer == "ALL")))
    problem("the ALL rows do not all come after the pairs")
  checked <- 0
  for (i in seq_len(nrow(expected))) {
    for (column in columns[-(1:2)]) {
      a <- actual[[column]][i]
      e <- expected[[column]][i]
      where <- paste(expected$observer[i], expected$condition[i], column)
      if (is.na(a) != is.na(e)) { problem(where, ": methods.csv ", a, ", R ", e); next }
      if (is.na(e)) next
      checked <- checked + 1
      if (abs(a - e) > 1e-9 * max(abs(e), 1))
        problem(where, ": methods.csv ", format(a, digits = 17), ", R ", format(e, digits = 17))
    }
  }
}
if (length(problems) > 0) {
  writeLines(c(paste0("methods.csv disagrees with R in ", length(problems), " place(s):"), paste0("  ", problems)))
  quit(status = 1)
}
cat(sprintf("methods.csv agrees with R: %d rows, %d numbers\n", nrow(expected), checked))
