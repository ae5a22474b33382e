// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Criterion.h"

#include <array>
#include <cctype>
#include <cmath>

namespace ostrel {
namespace {

struct KindName {
    Criterion::Kind kind;
    std::string_view name;
};

// kindNamed and nameOf both search this table, so a kind with no row here cannot be named on the
// command line.
constexpr std::array kKindNames{
    KindName{Criterion::Kind::Aic, "AIC"},     KindName{Criterion::Kind::Aicc, "AICc"},
    KindName{Criterion::Kind::Bic, "BIC"},     KindName{Criterion::Kind::Qaic, "QAIC"},
    KindName{Criterion::Kind::Qaicc, "QAICc"},
};

// Lowers byte by byte, so both sides of a comparison change alike.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A kind without a row falls back to "AIC".
std::string_view nameOf(Criterion::Kind kind) {
    for (const KindName& entry : kKindNames)
        if (entry.kind == kind)
            return entry.name;
    return "AIC";
}

} // namespace

// With no sample size, n and ln n stay 0; ln n is taken once here rather than for each BIC value.
Criterion::Criterion(Kind kind, std::optional<double> sampleSize, double cHat)
    : kind_(kind), name_(nameOf(kind)), sampleSize_(sampleSize.value_or(0.0)), cHat_(cHat),
      logSampleSize_(sampleSize ? std::log(*sampleSize) : 0.0) {}

Criterion Criterion::labelled(std::string label) {
    Criterion criterion;
    criterion.name_ = std::move(label);
    return criterion;
}

// The copy keeps its kind, name and c-hat; kinds that take no n keep their old n and ln n.
Criterion Criterion::withSampleSize(double sampleSize) const {
    Criterion criterion = *this;
    if (needsSampleSize(kind_)) {
        criterion.sampleSize_ = sampleSize;
        criterion.logSampleSize_ = std::log(sampleSize);
    }
    return criterion;
}

// Both sides are lowered, so "AICC" and "aicc" give Aicc; a name not in the table gives no kind.
std::optional<Criterion::Kind> Criterion::kindNamed(std::string_view key) {
    for (const KindName& entry : kKindNames)
        if (lowerCase(entry.name) == lowerCase(key))
            return entry.kind;
    return std::nullopt;
}

bool Criterion::needsSampleSize(Kind kind) {
    return kind == Kind::Aicc || kind == Kind::Bic || kind == Kind::Qaicc;
}

bool Criterion::needsCHat(Kind kind) {
    return kind == Kind::Qaic || kind == Kind::Qaicc;
}

std::string Criterion::key() const {
    return lowerCase(name_);
}

bool Criterion::hasSmallSampleCorrection() const {
    return kind_ == Kind::Aicc || kind_ == Kind::Qaicc;
}

// For QAIC and QAICc with c-hat above 1, c-hat counts as one more parameter: K = 3 gives K' = 4.
double Criterion::countedParameters(double k) const {
    return needsCHat(kind_) && countsCHat() ? k + 1.0 : k;
}

// This is the {beyond} of kTooManyParameters: 2 when c-hat is counted, else 1.
int Criterion::observationsBeyondK() const {
    return needsCHat(kind_) && countsCHat() ? 2 : 1;
}

// Kinds without the correction accept any K.
bool Criterion::acceptsParameters(double k) const {
    if (!hasSmallSampleCorrection())
        return true;
    // Whole numbers of at most 2^52 + 2: the comparison is exact.
    return sampleSize_ > countedParameters(k) + 1.0;
}

// For example, K' = 2 and n = 10 give 2·2·3/7 = 12/7.
DoubleDouble Criterion::smallSampleCorrection(double countedK) const {
    // The numerator is exact as a pair, and n - K' - 1 is an exact whole number.
    const DoubleDouble numerator = DoubleDouble::product(2.0 * countedK, countedK + 1.0);
    return numerator.dividedBy(sampleSize_ - countedK - 1.0);
}

DoubleDouble Criterion::value(double aic, double k) const {
    switch (kind_) {
    case Kind::Aic:
        return DoubleDouble(aic);
    case Kind::Aicc:
        return DoubleDouble(aic) + smallSampleCorrection(k);
    // BIC adds -2K + K ln n to the AIC.
    case Kind::Bic:
        // ln n is the library's, within a unit in its last place; the rest is exact.
        return (DoubleDouble::sum(aic, -2.0 * k) + DoubleDouble::product(k, logSampleSize_));
    case Kind::Qaic:
    case Kind::Qaicc: {
        // With c-hat of 1, the values are the AIC or the AICc, to the bit.
        if (!countsCHat()) {
            // (AIC - 2K)/1 + 2K is the AIC itself: taken as read, with nothing to round.
            return kind_ == Kind::Qaic ? DoubleDouble(aic)
                                       : DoubleDouble(aic) + smallSampleCorrection(k);
        }
        // For example, AIC 100, K 3 and c-hat 2 give K' = 4 and QAIC = (100 - 6)/2 + 8 = 55.
        const double countedK = countedParameters(k);
        const DoubleDouble qaic =
            DoubleDouble::sum(aic, -2.0 * k).dividedBy(cHat_) + DoubleDouble(2.0 * countedK);
        return kind_ == Kind::Qaic ? qaic : qaic + smallSampleCorrection(countedK);
    }
    }
    // Reached only by a kind outside the five named.
    return DoubleDouble(aic);
}

} // namespace ostrel
