#pragma once
// The statistics and the picture of `make fairness` (bench/fairness.cpp).
#include <string>
#include <vector>

namespace fairness {

/// Regularised upper incomplete gamma Q(a, x): the chi-square p-value is Q(df / 2, chi2 / 2).
double GammaQ(double a, double x);

/// One Pearson chi-square test of observed counts against expected shares.
struct Test {
    std::string name, what;
    std::vector<long> observed;
    std::vector<double> expected;
    double chi2 = 0, p = 1;
    int df = 0;
};

/// The test of `observed` against `probs` (shares summing to 1).
Test ChiSquare(const std::string& name, const std::string& what, const std::vector<long>& observed,
               const std::vector<double>& probs);
/// n equal shares.
std::vector<double> Uniform(size_t n);

/// A PNG of bars (observed over expected, a line at the fair share), one panel per test, two a row.
void Picture(const std::vector<const Test*>& tests, const std::string& path);

}  // namespace fairness
