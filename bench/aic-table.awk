# SPDX-License-Identifier: GPL-3.0-or-later
# The same table with awk, as a shell script might make it: every model held in arrays, then
# the difference, weight, evidence ratio and its base-10 logarithm with 17 significant digits.
#   awk -f aic-table.awk INPUT > OUTPUT
BEGIN { FS = "\t" }
{
    name[NR] = $1
    aic[NR] = $2 + 0
    if (NR == 1 || aic[NR] < lowest)
        lowest = aic[NR]
}
END {
    for (i = 1; i <= NR; i++) {
        weight[i] = exp(-(aic[i] - lowest) / 2)
        total += weight[i]
    }
    print "model\taic\tdelta_aic\tweight\tevidence_ratio\tlog10_evidence_ratio"
    for (i = 1; i <= NR; i++) {
        delta = aic[i] - lowest
        w = weight[i] / total
        printf "%s\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\n", name[i], aic[i], delta, w,
            1 / total / w, delta / (2 * log(10))
    }
}
