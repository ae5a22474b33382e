# SPDX-License-Identifier: GPL-3.0-or-later
# What an R user would run instead of ostrel-report -f tsv: read the model set with data.table,
# compute the AIC difference, Akaike weight and evidence ratio as vectors, and write a TSV.
# With "sort", the rows go in increasing AIC with rank, cumulative weight and relative
# likelihood, the columns of --sort.
#   Rscript aic-table.R INPUT OUTPUT [sort]
suppressPackageStartupMessages(library(data.table))
setDTthreads(0) # every core, as ostrel-report uses them
args <- commandArgs(trailingOnly = TRUE)
models <- fread(args[1], sep = "\t", header = FALSE, col.names = c("model", "aic"))
models[, delta_aic := aic - min(aic)]
models[, weight := exp(-delta_aic / 2)]
models[, weight := weight / sum(weight)]
models[, evidence_ratio := max(weight) / weight]
models[, log10_evidence_ratio := delta_aic / (2 * log(10))]
if (length(args) > 2 && args[3] == "sort") {
    setorder(models, aic)
    models[, rank := frank(aic, ties.method = "min")]
    models[, cumulative_weight := cumsum(weight)]
    models[, relative_likelihood := exp(-delta_aic / 2)]
}
fwrite(models, args[2], sep = "\t")
