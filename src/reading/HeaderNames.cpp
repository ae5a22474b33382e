// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/HeaderNames.h"

#include "model/Criterion.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ostrel {
namespace {

using Role = HeaderNames::Role;

// One name a header may give a column, with the role it gives it; the table's order is also the
// order namesFor lists names in.
struct KnownName {
    std::string_view name; // in lower case
    Role role;
};

// The names R's AIC(), logLik() and nobs(), AICcmodavg's and MuMIn's tables, pandas' exports
// and ostrel-report's own tables give their columns.
constexpr std::array kKnownNames{
    KnownName{"model", Role::Name},
    KnownName{"models", Role::Name},
    KnownName{"name", Role::Name},
    KnownName{"modnames", Role::Name},
    KnownName{"aic", Role::Aic},
    KnownName{"aicc", Role::Criterion},
    KnownName{"bic", Role::Criterion},
    KnownName{"qaic", Role::Criterion},
    KnownName{"qaicc", Role::Criterion},
    KnownName{"k", Role::K},
    KnownName{"df", Role::K},
    KnownName{"npar", Role::K},
    KnownName{"loglik", Role::LogLikelihood},
    KnownName{"ll", Role::LogLikelihood},
    KnownName{"log_likelihood", Role::LogLikelihood},
    KnownName{"n", Role::N},
    KnownName{"nobs", Role::N},
    KnownName{"weight", Role::Derived},
    KnownName{"weights", Role::Derived},
    KnownName{"aicwt", Role::Derived},
    KnownName{"aiccwt", Role::Derived},
    KnownName{"bicwt", Role::Derived},
    KnownName{"qaicwt", Role::Derived},
    KnownName{"qaiccwt", Role::Derived},
    KnownName{"cum.wt", Role::Derived},
    KnownName{"cumulative_weight", Role::Derived},
    KnownName{"modellik", Role::Derived},
    KnownName{"relative_likelihood", Role::Derived},
    KnownName{"evidence_ratio", Role::Derived},
    KnownName{"log10_evidence_ratio", Role::Derived},
    KnownName{"rank", Role::Derived},
    KnownName{"in_confidence_set", Role::Derived},
};

// Lowers byte by byte; the cast to unsigned char keeps bytes above 127 from reaching tolower as
// negative values, which it does not accept.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A difference from the best: delta, Delta_AICc, delta_aic, or the letter itself.
bool isDifference(std::string_view lower) {
    // These prefixes are matched as bytes after lowerCase, so the Greek and mathematical deltas
    // are listed as they are written.
    for (const std::string_view start : {"delta", "\u0394", "\u2206", "\u03b4"})
        if (lower.starts_with(start))
            return true;
    return false;
}

} // namespace

// Finds a name's role by its whole name, regardless of case, and only then by its start: "AICc"
// becomes "aicc" and a Criterion, "Delta_AICc" is in no entry but starts with "delta" and is
// Derived, and "score" has no role.
HeaderNames::Role HeaderNames::roleOf(std::string_view name) {
    const std::string lower = lowerCase(name);
    const auto known = std::find_if(kKnownNames.begin(), kKnownNames.end(),
                                    [&](const KnownName& entry) { return entry.name == lower; });
    if (known != kKnownNames.end())
        return known->role;
    return isDifference(lower) ? Role::Derived : Role::None;
}

// The AIC itself gives nothing, so placeValues renames the values only for another criterion, and
// then by Criterion's own spelling of it, not the header's.
std::optional<std::string> HeaderNames::criterionOf(std::string_view name) {
    const std::optional<Criterion::Kind> kind = Criterion::kindNamed(name);
    if (!kind || *kind == Criterion::Kind::Aic)
        return std::nullopt;
    return Criterion(*kind, 1.0).name();
}

// "aic" and "AIC" are the same name.
bool HeaderNames::sameName(std::string_view a, std::string_view b) {
    return lowerCase(a) == lowerCase(b);
}

// For Role::N this gives "n or nobs", for Role::Name "model, models, name or modnames", and for a
// role no entry has, an empty string.
std::string HeaderNames::namesFor(Role role) {
    std::string names;
    std::size_t listed = 0;
    const auto count = std::count_if(kKnownNames.begin(), kKnownNames.end(),
                                     [&](const KnownName& entry) { return entry.role == role; });
    for (const KnownName& entry : kKnownNames) {
        if (entry.role != role)
            continue;
        ++listed;
        // Nothing before the first name, " or " before the last, and ", " before any other.
        names += listed == 1 ? "" : listed == static_cast<std::size_t>(count) ? " or " : ", ";
        names += entry.name;
    }
    return names;
}

} // namespace ostrel
