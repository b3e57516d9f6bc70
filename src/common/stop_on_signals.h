#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zentrail {

// While it lives, a stop asked by the operator (Ctrl+C, SIGTERM, a closed console) calls `stop`
// once, on a thread of its own, so that `stop` may do what a signal handler may not (interrupt a
// running query, post to a window). `stop` gets why, as a log says it: "the program was asked
// to end (SIGTERM)". One at a time.
class StopOnSignals {
public:
    explicit StopOnSignals(std::function<void(const std::string& why)> stop);
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    // Whether a stop signal came. Set by the signal itself, before `stop` runs.
    bool Signalled() const;

private:
    void Watch();

    std::function<void(const std::string& why)> stop_;
    std::mutex mutex_;
    std::condition_variable ending_;
    bool ended_ = false;
    std::thread watcher_;
};

}  // namespace zentrail
