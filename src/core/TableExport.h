// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"

#include <ostream>

namespace ostrel {

// Machine-readable forms of a computed ModelSet for scripts: numbers in shortest round-trip form.
// log10_evidence_ratio stays finite where the ratio itself overflows.
class TableExport {
public:
    static void writeTsv(std::ostream& out, const ModelSet& set);
    static void writeJson(std::ostream& out, const ModelSet& set);

    // delta / (2 ln 10): the base-10 logarithm of exp(delta / 2).
    static double log10EvidenceRatio(double deltaAic);
};

} // namespace ostrel
