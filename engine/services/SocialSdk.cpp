/*
 * Answers initialisation requests on a later frame and records app activations. Callers queue a
 * callback and one timer on the services system runs Complete, which marks the SDK ready and
 * drains the queue. Activations are accepted only after that point; each is counted, traced and
 * then written to a log line.
 */
#include "engine/services/SocialSdk.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/services/ServicesSystem.h"

namespace engine {

SocialSdk& SocialSdk::Self() { return ServicesSystem::Get().social(); }

bool SocialSdk::IsInitialized() { return Self().initialized_; }
int SocialSdk::activationCount() { return Self().activations_; }

void SocialSdk::Initialize(std::function<void()> onInitComplete) {
    SocialSdk& s = Self();
    if (onInitComplete) s.pending_.push_back(std::move(onInitComplete));
    // While a completion is scheduled, further calls just join the queue, so one timer answers
    // them all.
    if (s.initializing_) return;
    s.initializing_ = true;
    s.system_.After(0, [&s] { s.Complete(); });
}

void SocialSdk::Complete() {
    initializing_ = false;
    // A call made after initialisation comes through here again to run its callback; this check
    // keeps the init event to one trace.
    if (!initialized_) {
        initialized_ = true;
        Trace::Emit("social", Json{{"event", "init"}});
    }
    // The queue is emptied before the calls, so a callback that calls Initialize again queues for
    // a new completion instead of growing the vector being looped over.
    auto callbacks = std::move(pending_);
    pending_.clear();
    for (auto& cb : callbacks) cb();
}

void SocialSdk::ActivateApp() {
    SocialSdk& s = Self();
    if (!s.initialized_) {
        Debug::LogWarning("social SDK: ActivateApp called before initialisation completed; nothing recorded");
        return;
    }
    ++s.activations_;
    Trace::Emit("social", Json{{"event", "activate"}});
    s.AppendToLog();
}

void SocialSdk::AppendToLog() {
    namespace fs = std::filesystem;
    // A failed write ends as a warning; the activation is already counted and traced by then.
    try {
        const fs::path folder = DataFolder::Path();
        CreateFolders(folder);
        const std::time_t wall = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&wall, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        char line[128];
        std::snprintf(line, sizeof line, "%s activate t=%.3f frame=%ld\n", stamp, Time::realtimeSinceStartupAsDouble(),
                      Time::frameCount());
        // Never through a link or into a FIFO: either is an error here.
        AppendToFile(folder / logFileName(), line);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("social SDK: no activation log: ") + e.what());
    }
}

}  // namespace engine
