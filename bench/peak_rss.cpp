// bench_peak_rss: runs one program (no shell: the arguments go to it as they are) on one core
// and prints its peak resident memory, wall and CPU time and exit status as one JSON object.
//
//   bench_peak_rss [--label TEXT] -- PROGRAM [ARGS...]
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Returns the exit status, so main can end with this call.
int Usage() {
    std::fprintf(stderr, "usage: bench_peak_rss [--label TEXT] -- PROGRAM [ARGS...]\n");
    return 2;
}

double Seconds(const timeval& tv) { return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6; }

}  // namespace

int main(int argc, char** argv) {
    std::string label;
    int first = -1;
    // Only what stands before "--" is read as an option; the rest belongs to the program. A
    // "--label" with no value after it falls through to the usage text.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            first = i + 1;
            break;
        }
        if (std::strcmp(argv[i], "--label") == 0 && i + 1 < argc) {
            label = argv[++i];
            continue;
        }
        return Usage();
    }
    if (first < 0 || first >= argc) return Usage();

    std::vector<char*> args(argv + first, argv + argc);
    // execv finds the end of the arguments by this null pointer.
    args.push_back(nullptr);

    // The child pins itself to the core the parent is on. The setting survives exec, so the
    // program inherits it. A negative result leaves the child unpinned.
    const int cpu = ::sched_getcpu();
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("bench_peak_rss: fork");
        return 1;
    }
    if (pid == 0) {
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            ::sched_setaffinity(0, sizeof(set), &set);
        }
        ::execv(args[0], args.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        std::perror("bench_peak_rss: exec");
        ::_exit(127);
    }
    int status = 0;
    rusage ru{};
    // wait4 fills in the usage of this child, so the figures leave out the measuring process
    // itself.
    if (::wait4(pid, &status, 0, &ru) < 0) {
        std::perror("bench_peak_rss: wait");
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    nlohmann::ordered_json out;
    if (!label.empty()) out["label"] = label;
    std::vector<std::string> cmd(argv + first, argv + argc);
    out["command"] = cmd;
    // A program killed by a signal gets exit -1 and the signal's number, while a normal end gives
    // signal 0.
    out["exit"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out["signal"] = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    out["wall_s"] = wall;
    out["cpu_s"] = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
    // ru_maxrss is in kibibytes on Linux.
    out["peak_rss_mb"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    std::printf("%s\n", out.dump().c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
