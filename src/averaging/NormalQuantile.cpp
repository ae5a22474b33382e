// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/NormalQuantile.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace ostrel {
namespace {

using Coefficients = std::array<double, 8>;

// AS 241's three rational approximations, coefficients from the constant term up. The divisors'
// constant terms are all 1.
constexpr Coefficients kCentralNumerator{3.3871328727963666080e+00, 1.3314166789178437745e+02,
                                         1.9715909503065514427e+03, 1.3731693765509461125e+04,
                                         4.5921953931549871457e+04, 6.7265770927008700853e+04,
                                         3.3430575583588128105e+04, 2.5090809287301226727e+03};
constexpr Coefficients kCentralDivisor{1.0,
                                       4.2313330701600911252e+01,
                                       6.8718700749205790830e+02,
                                       5.3941960214247511077e+03,
                                       2.1213794301586595867e+04,
                                       3.9307895800092710610e+04,
                                       2.8729085735721942674e+04,
                                       5.2264952788528545610e+03};
constexpr Coefficients kNearNumerator{1.42343711074968357734e+00, 4.63033784615654529590e+00,
                                      5.76949722146069140550e+00, 3.64784832476320460504e+00,
                                      1.27045825245236838258e+00, 2.41780725177450611770e-01,
                                      2.27238449892691845833e-02, 7.74545014278341407640e-04};
constexpr Coefficients kNearDivisor{1.0,
                                    2.05319162663775882187e+00,
                                    1.67638483018380384940e+00,
                                    6.89767334985100004550e-01,
                                    1.48103976427480074590e-01,
                                    1.51986665636164571966e-02,
                                    5.47593808499534494600e-04,
                                    1.05075007164441684324e-09};
constexpr Coefficients kFarNumerator{6.65790464350110377720e+00, 5.46378491116411436990e+00,
                                     1.78482653991729133580e+00, 2.96560571828504891230e-01,
                                     2.65321895265761230930e-02, 1.24266094738807843860e-03,
                                     2.71155556874348757815e-05, 2.01033439929228813265e-07};
constexpr Coefficients kFarDivisor{1.0,
                                   5.99832206555887937690e-01,
                                   1.36929880922735805310e-01,
                                   1.48753612908506148525e-02,
                                   7.86869131145613259100e-04,
                                   1.84631831751005468180e-05,
                                   1.42151175831644588870e-07,
                                   2.04426310338993978564e-15};

// Where the central approximation gives way to the tails: |p - 1/2| above 0.425. Its variable
// is 0.425^2 - (p - 1/2)^2, with the square written as AS 241 writes it, not rounded from 0.425.
constexpr double kCentralReach = 0.425;
constexpr double kCentralReachSquared = 0.180625;
// In the tails r = sqrt(-ln p): the near approximation is centred on 1.6, and the far one takes
// over above 5 (p below about 1e-11).
constexpr double kNearCentre = 1.6;
constexpr double kFarTail = 5.0;

double polynomial(const Coefficients& c, double x) {
    double value = c.back();
    for (auto it = c.rbegin() + 1; it != c.rend(); ++it)
        value = value * x + *it;
    return value;
}

double ratio(const Coefficients& numerator, const Coefficients& divisor, double x) {
    return polynomial(numerator, x) / polynomial(divisor, x);
}

// The quantile of 1/2 + q, for |q| <= kCentralReach.
double central(double q) {
    return q * ratio(kCentralNumerator, kCentralDivisor, kCentralReachSquared - q * q);
}

// The deviate beyond which the upper tail holds `tail` (at most 1/2 - kCentralReach): the
// quantile of 1 - tail.
double upperDeviate(double tail) {
    const double r = std::sqrt(-std::log(tail));
    if (r <= kFarTail)
        return ratio(kNearNumerator, kNearDivisor, r - kNearCentre);
    return ratio(kFarNumerator, kFarDivisor, r - kFarTail);
}

void requireOpenUnit(double value, const char* what) {
    if (!(value > 0.0 && value < 1.0))
        throw std::invalid_argument(what);
}

} // namespace

double NormalQuantile::lowerTail(double p) {
    requireOpenUnit(p, "a probability strictly between 0 and 1");
    const double q = p - 0.5;
    if (std::fabs(q) <= kCentralReach)
        return central(q);
    // The smaller tail, exact: 1 - p has no rounding for p of 1/2 or more.
    return q < 0.0 ? -upperDeviate(p) : upperDeviate(1.0 - p);
}

double NormalQuantile::twoSided(double level) {
    requireOpenUnit(level, "a level strictly between 0 and 1");
    const double half = level / 2.0;
    if (half <= kCentralReach)
        return central(half);
    return upperDeviate((1.0 - level) / 2.0);
}

} // namespace ostrel
