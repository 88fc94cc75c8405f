/*
 * Computes chi-square tests of observed counts and draws them as bar panels in a PNG. ChiSquare
 * turns shares into expected counts, sums the deviations and gets its p-value from GammaQ; Picture
 * then reads the observed and expected counts of finished tests. Uniform supplies the shares for a
 * test of equal chances. The functions keep no state between calls.
 */
#include "bench/FairnessStats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/render/RenderSystem.h"

namespace fairness {

// Numerical Recipes' series below a + 1, its continued fraction above.
double GammaQ(double a, double x) {
    // No deviation at all means p = 1; this also keeps log(x) away from zero.
    if (x <= 0) return 1;
    const double gln = std::lgamma(a);
    // Each form is used where it converges quickly. For a = 2, x = 2 the series applies and gives
    // Q of about 0.406.
    if (x < a + 1) {
        double ap = a, sum = 1 / a, del = sum;
        for (int n = 0; n < 1000; ++n) {
            ap += 1;
            del *= x / ap;
            sum += del;
            if (std::fabs(del) < std::fabs(sum) * 1e-15) break;
        }
        // The series yields the lower part, hence the 1 minus. The factor is built from logarithms
        // so that large powers and gamma values do not overflow.
        return 1 - sum * std::exp(-x + a * std::log(x) - gln);
    }
    // x is at least a + 1 here, so b starts at 2 or more and 1 / b is fine. The huge c stands for
    // infinity.
    double b = x + 1 - a, c = 1 / 1e-300, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        // Keeps a vanishing denominator from causing a division by zero; the same goes for c.
        if (std::fabs(d) < 1e-300) d = 1e-300;
        c = b + an / c;
        if (std::fabs(c) < 1e-300) c = 1e-300;
        d = 1 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < 1e-15) break;
    }
    // The fraction gives Q directly, without a subtraction from 1, so very small p-values keep
    // their precision.
    return std::exp(-x + a * std::log(x) - gln) * h;
}

// `probs` needs an entry for each count. Counts 30, 50, 40 against three equal shares expect 40
// each: chi2 = 2.5 + 2.5 + 0 = 5, df = 2, p about 0.082. With no observations chi2 stays 0 and p
// is 1.
Test ChiSquare(const std::string& name, const std::string& what, const std::vector<long>& obs,
               const std::vector<double>& probs) {
    Test t{name, what, obs, {}};
    long n = 0;
    for (long o : obs) n += o;
    for (size_t i = 0; i < obs.size(); ++i) {
        const double e = probs[i] * static_cast<double>(n);
        t.expected.push_back(e);
        if (e > 0) t.chi2 += (static_cast<double>(obs[i]) - e) * (static_cast<double>(obs[i]) - e) / e;
    }
    t.df = static_cast<int>(obs.size()) - 1;
    t.p = GammaQ(t.df / 2.0, t.chi2 / 2.0);
    return t;
}

std::vector<double> Uniform(size_t n) {
    return std::vector<double>(n, 1.0 / static_cast<double>(n));
}

void Picture(const std::vector<const Test*>& tests, const std::string& path) {
    const int panelW = 300, panelH = 160, pad = 12, cols = 2;
    // Rounds up, so three tests take two rows and the image is 636 by 356.
    const int rows = static_cast<int>((tests.size() + cols - 1) / cols);
    const int w = cols * panelW + (cols + 1) * pad, h = rows * panelH + (rows + 1) * pad;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w * h * 4), 255);
    auto put = [&](int x, int y, std::array<int, 3> c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        // Callers count y upwards from the bottom while the buffer starts with the top row, so y =
        // 0 lands in the last row.
        const size_t at = static_cast<size_t>(((h - 1 - y) * w + x) * 4);
        rgba[at] = static_cast<std::uint8_t>(c[0]), rgba[at + 1] = static_cast<std::uint8_t>(c[1]),
        rgba[at + 2] = static_cast<std::uint8_t>(c[2]), rgba[at + 3] = 255;
    };
    for (size_t t = 0; t < tests.size(); ++t) {
        // As y points up, the first tests get the largest py: with two rows, test 0 starts at 184
        // and test 2 at 12.
        const int px = pad + static_cast<int>(t % cols) * (panelW + pad),
                  py = pad + (rows - 1 - static_cast<int>(t / cols)) * (panelH + pad);
        for (int y = 0; y < panelH; ++y)
            for (int x = 0; x < panelW; ++x) put(px + x, py + y, {244, 242, 252});
        const Test& test = *tests[t];
        const size_t n = test.observed.size();
        const double barW = static_cast<double>(panelW - 16) / static_cast<double>(n);
        // Heights: observed / expected, 1 at 60 % of the panel.
        for (size_t i = 0; i < n; ++i) {
            const double ratio = test.expected[i] > 0 ? static_cast<double>(test.observed[i]) / test.expected[i] : 0;
            // Ratios above 1.6 are cut off to stay in the panel. A ratio of 1 gives 92 pixels, 1.6
            // or more the full 148.
            const int bh = static_cast<int>(std::min(1.6, ratio) / 1.6 * (panelH - 12));
            const int x0 = px + 8 + static_cast<int>(static_cast<double>(i) * barW) + 1;
            const int x1 = px + 8 + static_cast<int>(static_cast<double>(i + 1) * barW) - 1;
            const std::array<int, 3> c = i % 2 ? std::array<int, 3>{120, 104, 235} : std::array<int, 3>{236, 92, 172};
            for (int x = x0; x < x1; ++x)
                for (int y = 0; y < bh; ++y) put(x, py + 6 + y, c);
        }
        // Same scale as the bars at ratio 1, and drawn after them so that it stays visible on top.
        const int fair = py + 6 + static_cast<int>(1.0 / 1.6 * (panelH - 12));
        for (int x = px + 4; x < px + panelW - 4; ++x) put(x, fair, {40, 32, 90});
    }
    engine::WritePng(path, w, h, rgba);
}

}  // namespace fairness
