// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DoubleDouble.h"

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// The information criterion a set is ranked by, worked out from each model's AIC and its number
// of estimated parameters K (so that -2 ln L = AIC - 2K), for a sample of n observations and an
// overdispersion factor c-hat:
//
//   AICc  = AIC + 2K(K+1)/(n-K-1)
//   BIC   = AIC - 2K + K ln n
//   QAIC  = (AIC - 2K)/c-hat + 2K',  K' = K + 1 when c-hat > 1 (c-hat is then estimated too)
//   QAICc = QAIC + 2K'(K'+1)/(n-K'-1)
//
// With c-hat = 1, QAIC is the AIC and QAICc the AICc, to the last bit. Values that already are
// some criterion can also be ranked as they are under a name of their own (a label).
class Criterion {
public:
    enum class Kind { Aic, Aicc, Bic, Qaic, Qaicc };

    // Largest n and K taken: every whole number up to a little beyond it is a double, so K + 2
    // and n - K - 1 are exact.
    static constexpr double kLargestCount = 4503599627370496.0; // 2^52

    // The AIC itself.
    Criterion() = default;
    // `sampleSize` is a whole number from 1 to kLargestCount where the kind needs one; `cHat`
    // is finite and at least 1.
    Criterion(Kind kind, std::optional<double> sampleSize, double cHat = 1.0);
    // Values ranked as they are, shown under `label` ("BIC", "WAIC").
    static Criterion labelled(std::string label);
    // The same criterion for a sample of `sampleSize` observations, a whole number from 1 to
    // kLargestCount; a criterion that takes no n is returned as it is.
    Criterion withSampleSize(double sampleSize) const;

    // "aicc" and the like, as the command line names them, in any letter case ("AICc").
    static std::optional<Kind> kindNamed(std::string_view key);
    static bool needsSampleSize(Kind kind);
    static bool needsCHat(Kind kind);

    Kind kind() const { return kind_; }
    // Whether the values are worked out from the AIC and K rather than ranked as read.
    bool isComputed() const { return kind_ != Kind::Aic; }
    // Whether the values are ranked as read under a name other than the AIC's.
    bool isLabelled() const { return kind_ == Kind::Aic && name_ != "AIC"; }
    // "AICc", or the label; the report's heading.
    const std::string& name() const { return name_; }
    // The name in lower case, for table columns: "aicc".
    std::string key() const;

    // K', the parameters the small-sample correction counts.
    double countedParameters(double k) const;
    // Whether the criterion has a finite, positive penalty for a model of K parameters: the
    // small-sample correction needs n - K' - 1 > 0.
    bool acceptsParameters(double k) const;
    // How many more observations than K the small-sample correction needs: K' + 1 - K.
    int observationsBeyondK() const;
    double sampleSize() const { return sampleSize_; }

    // The criterion's value for a model; `k` must be accepted.
    DoubleDouble value(double aic, double k) const;

private:
    bool hasSmallSampleCorrection() const;
    bool countsCHat() const { return cHat_ > 1.0; }
    // 2K'(K'+1)/(n-K'-1), from its exact numerator and denominator.
    DoubleDouble smallSampleCorrection(double countedK) const;

    Kind kind_ = Kind::Aic;
    std::string name_ = "AIC";
    double sampleSize_ = 0.0;
    double cHat_ = 1.0;
    double logSampleSize_ = 0.0;
};

} // namespace ostrel
