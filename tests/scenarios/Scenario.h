/*
 * Runs the game binary as a child process and hands its results to the tests. A test gets a
 * directory from TempDir, may put input there with WriteFile, then calls Run, which waits for the
 * process and returns a Result with the exit code, both output streams and the parsed trace.
 */
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

using Json = nlohmann::ordered_json;

struct Result {
    int exitCode = -1;
    std::string out;                 ///< standard output
    std::string err;                 ///< standard error
    std::vector<Json> trace;         ///< parsed trace lines (when --trace went to a file)
    std::vector<Json> Events(const std::string& ev) const {
        std::vector<Json> r;
        for (auto& j : trace)
            if (j["ev"] == ev) r.push_back(j);
        return r;
    }
    // The pointer refers into `trace`, so it is valid only while this Result lives and its trace
    // is unchanged.
    const Json* First(const std::string& ev) const {
        for (auto& j : trace)
            if (j["ev"] == ev) return &j;
        return nullptr;
    }
};

inline std::string TempDir(const std::string& name) {
    // The process id keeps test processes running at the same time apart. Within one process a
    // repeated name wipes the earlier directory, so runs that must coexist need different names.
    auto d = std::filesystem::temp_directory_path() / ("wobbet-scn-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Runs the wobbet binary with `args` (each argument single-quoted for the shell), tracing into a file.
/// With `timeoutSeconds` a run still going then is killed (exit code 137): a hang fails the test.
inline Result Run(const std::vector<std::string>& args, const std::string& workDir, int timeoutSeconds = 0) {
    Result r;
    const std::string tracePath = workDir + "/trace.jsonl", outPath = workDir + "/out.txt",
                      errPath = workDir + "/err.txt";
    std::string cmd = timeoutSeconds > 0 ? "timeout -s KILL " + std::to_string(timeoutSeconds) + " '" WOBBET_BIN "'"
                                         : std::string("'" WOBBET_BIN "'");
    bool hasTrace = false;
    for (auto& a : args) {
        if (a == "--trace") hasTrace = true;
        cmd += " '" + a + "'";
    }
    if (!hasTrace) cmd += " --trace '" + tracePath + "'";
    cmd += " >'" + outPath + "' 2>'" + errPath + "'";
    int status = std::system(cmd.c_str());
    // Stays -1 when the shell did not exit normally, so it cannot be mistaken for a real exit
    // code.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    // When the caller passes --trace, the trace is taken from standard output, which fits "--trace
    // -". Lines not starting with '{' are skipped, so plain text may be mixed in.
    std::istringstream lines(hasTrace ? r.out : Slurp(tracePath));
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') r.trace.push_back(Json::parse(line));
    return r;
}

inline std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text) {
    std::string p = dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(p) << text;
    return p;
}

}  // namespace scenario
