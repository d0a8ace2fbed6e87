# Recomputes every column of a summary.csv from the data files it was made
# from, with base R alone, and compares each cell:
#   Rscript summary_oracle.R summary.csv DATA.csv...
# Numbers must agree to 1e-9 relative (absolute 1e-9 for values below 1),
# counts, texts and the rows' order exactly; an empty cell must be empty in
# both. The bootstrap interval is random and not compared (summarise it with
# --bootstrap 0: both its cells are then empty, and so checked).
# Prints each disagreeing cell and exits 1 if there is any; else prints the
# largest difference found and exits 0.

args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 2) stop("usage: Rscript summary_oracle.R summary.csv DATA.csv...")

read <- function(path) {
  read.csv(path, na.strings = "", encoding = "UTF-8", check.names = FALSE,
           stringsAsFactors = FALSE,
           colClasses = c(observer = "character", condition = "character", flags = "character"))
}

data <- do.call(rbind, lapply(args[-1], function(path) {
  d <- read.csv(path, na.strings = "", encoding = "UTF-8", stringsAsFactors = FALSE,
                colClasses = c(observer = "character", condition = "character", kind = "character"))
  if (!"practice" %in% names(d)) d$practice <- 0  # version 1 has no practice trials
  d[, c("observer", "session", "trial", "condition", "series", "practice", "kind", "fin_angle",
        "shaft_length", "final_length", "px_per_mm", "viewing_distance_mm", "rt_ms")]
}))
# The figure kind by name (the data file's version 2) or number (version 1).
kinds <- c("inward", "outward", "stacked", "brentano")
data$kind <- ifelse(data$kind %in% kinds, match(data$kind, kinds) - 1, suppressWarnings(as.integer(data$kind)))
stopifnot(!anyNA(data$kind), all(data$practice %in% c(0, 1)),
          all(data$series %in% c("ascending", "descending")))
data <- data[data$practice == 0, ]

# The mean's 95 % Student t interval; NA for fewer than two values or
# values that do not vary (t.test refuses them: "data are essentially
# constant").
t_interval <- function(x) {
  if (anyNA(x) || length(x) < 2 || sd(x) == 0) return(c(NA, NA))
  as.numeric(t.test(x, conf.level = 0.95)$conf.int)
}

# Welch's 95 % interval of mean(a) - mean(b) and its degrees of freedom; NA
# unless each has two values and one of them varies.
welch <- function(a, b) {
  if (length(a) < 2 || length(b) < 2 || (sd(a) == 0 && sd(b) == 0)) return(c(NA, NA, NA))
  test <- t.test(a, b, var.equal = FALSE, conf.level = 0.95)
  c(as.numeric(test$conf.int), as.numeric(test$parameter))
}

mean_or_na <- function(x) if (length(x) == 0) NA_real_ else mean(x)
sd_or_na <- function(x) if (length(x) < 2) NA_real_ else sd(x)
se_or_na <- function(x) if (length(x) < 2) NA_real_ else sd(x) / sqrt(length(x))
df_or_na <- function(x) if (length(x) < 2) NA_real_ else length(x) - 1
# The mean where every value is there, else NA.
mean_of_all <- function(x) if (anyNA(x)) NA_real_ else mean(x)
degrees <- function(radians) radians * 180 / pi
visual_angle <- function(size_mm, distance_mm) degrees(2 * atan(size_mm / (2 * distance_mm)))

flag_text <- function(no_spread, series_no_spread, outside, fast) {
  parts <- c(if (no_spread) "no spread",
             if (series_no_spread) "no spread in the series",
             if (outside > 0) paste0(outside, " outside \u00b150 %"),
             if (fast > 0) paste0(fast, " faster than 300 ms"))
  paste(parts, collapse = "; ")
}

kind_name <- function(kind) if (kind >= 0 && kind < length(kinds)) kinds[kind + 1] else as.character(kind)

# A row of the expected table, as a one-row data frame: `values` are those
# whose mean is the PSE, `errors` a list of the constant errors in %, mm
# and degrees, `series` a list of asc, desc, n_asc, n_desc, observers, diff,
# ci (2) and df.
table_row <- function(observer, condition, kind, fin_angle, shaft, values, n_settings, n_observers,
                      errors, series, outside, fast) {
  across <- observer == "ALL"
  ci <- t_interval(values)
  ce <- mean(values) - shaft
  pct <- t_interval(errors$pct)
  mm <- t_interval(errors$mm)
  deg <- t_interval(errors$deg)
  no_spread <- length(values) >= 2 && sd(values) == 0
  data.frame(observer = observer, condition = condition, kind = kind_name(kind), fin_angle = fin_angle,
             shaft_length = shaft, n_settings = n_settings, n_observers = n_observers,
             pse_px = mean(values),
             median_px = if (across) NA_real_ else median(values),
             median_between_px = if (across) median(values) else NA_real_,
             sd_px = if (across) NA_real_ else sd_or_na(values),
             sd_between_px = if (across) sd_or_na(values) else NA_real_,
             se_px = se_or_na(values), df = df_or_na(values),
             ci_low_px = ci[1], ci_high_px = ci[2], boot_low_px = NA_real_, boot_high_px = NA_real_,
             ce_px = ce, ce_pct = if (shaft == 0) NA_real_ else 100 * ce / shaft,
             ce_ci_low_pct = pct[1], ce_ci_high_pct = pct[2],
             ce_mm = mean_of_all(errors$mm), ce_ci_low_mm = mm[1], ce_ci_high_mm = mm[2],
             ce_deg = mean_of_all(errors$deg), ce_ci_low_deg = deg[1], ce_ci_high_deg = deg[2],
             asc_mean_px = series$asc, desc_mean_px = series$desc,
             n_asc = series$n_asc, n_desc = series$n_desc, series_observers = series$observers,
             series_diff_px = series$diff, series_df = series$df,
             series_ci_low_px = series$ci[1], series_ci_high_px = series$ci[2],
             flags = flag_text(no_spread, series$no_spread, outside, fast), outside = outside, fast = fast,
             stringsAsFactors = FALSE, check.names = FALSE)
}

observer_row <- function(d) {
  x <- d$final_length
  shaft <- d$shaft_length[1]
  asc <- x[d$series == "ascending"]
  desc <- x[d$series == "descending"]
  error_pct <- if (shaft == 0) rep(NA_real_, length(x)) else 100 * (x - shaft) / shaft
  error_mm <- (x - shaft) / d$px_per_mm
  error_deg <- visual_angle(x / d$px_per_mm, d$viewing_distance_mm) -
    visual_angle(shaft / d$px_per_mm, d$viewing_distance_mm)
  w <- welch(asc, desc)
  series <- list(asc = mean_or_na(asc), desc = mean_or_na(desc), n_asc = length(asc), n_desc = length(desc),
                 observers = NA_real_, diff = mean_or_na(asc) - mean_or_na(desc), ci = w[1:2], df = w[3],
                 no_spread = length(asc) >= 2 && length(desc) >= 2 && sd(asc) == 0 && sd(desc) == 0)
  table_row(d$observer[1], d$condition[1], d$kind[1], d$fin_angle[1], shaft, x, length(x), 1,
            list(pct = error_pct, mm = error_mm, deg = error_deg), series,
            sum(100 * abs(x - shaft) > 50 * abs(shaft)), sum(d$rt_ms < 300))
}

# The row across observers of one condition, from its observers' rows; the
# series over the observers with both series.
across_row <- function(rows) {
  both <- rows[!is.na(rows$series_diff_px), ]
  diffs <- both$series_diff_px
  series <- list(asc = mean_or_na(both$asc_mean_px), desc = mean_or_na(both$desc_mean_px),
                 n_asc = sum(both$n_asc), n_desc = sum(both$n_desc), observers = nrow(both),
                 diff = mean_or_na(diffs), ci = t_interval(diffs), df = df_or_na(diffs),
                 no_spread = length(diffs) >= 2 && sd(diffs) == 0)
  table_row("ALL", rows$condition[1], match(rows$kind[1], kinds) - 1, rows$fin_angle[1], rows$shaft_length[1],
            rows$pse_px, sum(rows$n_settings), nrow(rows),
            list(pct = rows$ce_pct, mm = rows$ce_mm, deg = rows$ce_deg), series,
            sum(rows$outside), sum(rows$fast))
}

# Conditions by kind, fin angle, shaft length, label; observers by name; in
# byte order (radix sorts strings in the C locale).
keys <- unique(data[, c("condition", "kind", "fin_angle", "shaft_length")])
keys <- keys[order(keys$kind, keys$fin_angle, keys$shaft_length, keys$condition, method = "radix"), ]
expected <- NULL
for (label in keys$condition) {
  in_condition <- data[data$condition == label, ]
  observers <- sort(unique(in_condition$observer), method = "radix")
  rows <- do.call(rbind, lapply(observers, function(o) {
    d <- in_condition[in_condition$observer == o, ]
    observer_row(d[order(d$session, d$trial, method = "radix"), ])
  }))
  expected <- rbind(expected, rows, across_row(rows))
}

expected$outside <- NULL
expected$fast <- NULL

actual <- read(args[1])
actual$flags[is.na(actual$flags)] <- ""  # an empty cell: nothing flagged
problems <- character(0)
problem <- function(...) problems <<- c(problems, paste0(...))
if (!identical(names(actual), names(expected)))
  problem("columns: summary.csv has ", paste(names(actual), collapse = ","),
          "; expected ", paste(names(expected), collapse = ","))
if (nrow(actual) != nrow(expected))
  problem("rows: summary.csv has ", nrow(actual), ", expected ", nrow(expected))

exact <- c("observer", "condition", "kind", "fin_angle", "shaft_length", "n_settings", "n_observers", "n_asc",
           "n_desc", "series_observers", "flags")
largest <- list(difference = 0, relative = 0, where = "none")
if (length(problems) == 0) {
  for (i in seq_len(nrow(expected))) {
    where <- paste0("line ", i + 1, " (", expected$observer[i], ", ", expected$condition[i], ")")
    for (column in names(expected)) {
      a <- actual[[column]][i]
      e <- expected[[column]][i]
      if (column %in% exact) {
        same <- identical(as.character(a), as.character(e)) || (is.na(a) && is.na(e))
        if (!same) problem(where, " ", column, ": summary.csv ", a, ", R ", e)
        next
      }
      if (is.na(a) || is.na(e)) {
        if (!(is.na(a) && is.na(e)))
          problem(where, " ", column, ": summary.csv ", if (is.na(a)) "empty" else format(a, digits = 17),
                  ", R ", if (is.na(e)) "empty" else format(e, digits = 17))
        next
      }
      difference <- abs(a - e)
      if (difference > largest$difference)
        largest <- list(difference = difference, relative = difference / max(abs(e), 1),
                        where = paste(where, column))
      if (difference > 1e-9 * max(abs(e), 1))
        problem(where, " ", column, ": summary.csv ", format(a, digits = 17), ", R ",
                format(e, digits = 17), " (difference ", format(difference, digits = 3), ")")
    }
  }
}

if (length(problems) > 0) {
  writeLines(c(paste0("summary.csv disagrees with R in ", length(problems), " place(s):"),
               paste0("  ", problems)))
  quit(status = 1)
}
numbers <- setdiff(names(expected), exact)
filled <- sum(!is.na(as.matrix(expected[, numbers])))
cat(sprintf("summary.csv agrees with R: %d rows, %d columns (%d numbers, %d empty cells); largest difference %.3g (%.3g relative, %s)\n",
            nrow(expected), ncol(expected), filled, length(as.matrix(expected[, numbers])) - filled,
            largest$difference, largest$relative, largest$where))
