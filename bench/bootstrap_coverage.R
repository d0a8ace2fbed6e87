# R's coverage of the true mean by the mean's 95 % intervals: boot.ci's
# percentile, BCa and studentized intervals (package boot) and t.test's, on
# the data sets that yabane-bootstrap-bench wrote, so that its coverage and
# R's are of the same data sets. The data sets are ours; the resampling is
# R's own, from set.seed(SEED). Not a CI test (minutes per thousand sets):
#   yabane-bootstrap-bench --coverage=1000 --data=sets.csv   # ours, and the sets
#   Rscript bootstrap_coverage.R sets.csv [B [SEED [n...]]]  # R's, on the same sets
# B is 999 unless given (as the bench's), the counts n all in the file
# unless given. A data set where boot.ci gives no interval (it stops, or
# returns none) counts as not covering, as in the bench, and is counted in
# brackets.
suppressPackageStartupMessages(library(boot))

args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 1) stop("usage: Rscript bootstrap_coverage.R SETS.csv [B [SEED [n...]]]")
B <- if (length(args) >= 2) as.integer(args[2]) else 999L
seed <- if (length(args) >= 3) as.integer(args[3]) else 1L
sets <- read.csv(args[1], stringsAsFactors = FALSE)
counts <- if (length(args) >= 4) as.integer(args[-(1:3)]) else sort(unique(sets$n))

# The mean and the variance of the mean, as boot.ci's studentized interval
# needs them.
statistic <- function(x, i) {
  y <- x[i]
  c(mean(y), var(y) / length(y))
}

methods <- c("t", "percentile", "BCa", "studentized")

# Each method's interval of one data set, NA where it gives none.
intervals <- function(x) {
  ends <- matrix(NA_real_, nrow = 4, ncol = 2, dimnames = list(methods, c("low", "high")))
  ends["t", ] <- t.test(x, conf.level = 0.95)$conf.int
  b <- boot(x, statistic, R = B)
  ci <- function(type, part) {
    out <- tryCatch(suppressWarnings(boot.ci(b, conf = 0.95, type = type)), error = function(e) NULL)
    if (is.null(out) || is.null(out[[part]])) return(c(NA, NA))
    tail(as.numeric(out[[part]]), 2)
  }
  ends["percentile", ] <- ci("perc", "percent")
  ends["BCa", ] <- ci("bca", "bca")
  ends["studentized", ] <- ci("stud", "student")
  ends
}

set.seed(seed)
cat(sprintf("R's coverage of the true mean, %%, boot %s, B = %d, set.seed(%d)\n",
            packageVersion("boot"), B, seed))
cat("in brackets: data sets without an interval\n")
for (population in unique(sets$population)) {
  of_population <- sets[sets$population == population, ]
  table <- matrix("", nrow = 4, ncol = length(counts),
                  dimnames = list(methods, paste("n =", counts)))
  for (k in seq_along(counts)) {
    cell <- of_population[of_population$n == counts[k], ]
    if (nrow(cell) == 0) next
    true_mean <- cell$true_mean[1]
    covered <- setNames(numeric(4), methods)
    none <- setNames(numeric(4), methods)
    ids <- unique(cell$set)
    for (id in ids) {
      ends <- intervals(cell$value[cell$set == id])
      given <- !is.na(ends[, 1]) & !is.na(ends[, 2])
      none <- none + !given
      covered <- covered + (given & ends[, 1] <= true_mean & true_mean <= ends[, 2])
    }
    table[, k] <- sprintf("%5.1f%s", 100 * covered / length(ids),
                          ifelse(none > 0, paste0("(", none, ")"), ""))
  }
  cat("\n", population, " (", length(unique(of_population$set)), " data sets a cell)\n", sep = "")
  print(noquote(table))
}
