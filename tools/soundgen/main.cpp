// wobbet-soundgen OUTDIR [--report]: synthesises the app's sound effects and music loops as
// 16-bit mono WAV files at 44.1 kHz. Output is deterministic: the same build writes the same bytes.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tools/soundgen/SoundSet.h"
#include "tools/soundgen/WavWriter.h"

namespace {
double Db(double x) { return x > 0 ? 20.0 * std::log10(x) : -200.0; }
}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--report") report = true;
        else if (a == "-h" || a == "--help") {
            std::puts("usage: wobbet-soundgen OUTDIR [--report]");
            return 0;
        } else if (outDir.empty()) outDir = a;
        else {
            std::fprintf(stderr, "wobbet-soundgen: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fputs("usage: wobbet-soundgen OUTDIR [--report]\n", stderr);
        return 2;
    }
    try {
        std::filesystem::create_directories(outDir);
        const auto& set = soundgen::SoundSet();
        // Recipes are independent and deterministic, so they may run side by side.
        std::vector<std::future<soundgen::Signal>> jobs;
        for (const auto& r : set) jobs.push_back(std::async(std::launch::async, r.make));
        for (std::size_t i = 0; i < set.size(); ++i) {
            const soundgen::Signal s = jobs[i].get();
            soundgen::WavWriter::Write(std::filesystem::path(outDir) / (set[i].name + ".wav"), s);
            if (report) {
                const auto st = s.Stats();
                std::printf("%-14s %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS  dc %+.5f  clipped %zu%s\n",
                            set[i].name.c_str(), st.seconds, Db(st.peak), Db(st.rms), st.dc, st.clipped,
                            set[i].loop ? "  loop" : "");
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wobbet-soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
