#include "common/stop_on_signals.h"

#include <atomic>
#include <chrono>

#include "common/platform.h"

namespace zentrail {

namespace {

// A handler may only set lock-free flags; the watcher thread acts on them.
std::atomic<bool> gSignalled{false};
std::atomic<platform::StopRequest> gRequest{platform::StopRequest::kInterrupt};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<platform::StopRequest>::is_always_lock_free);

void OnStopRequest(platform::StopRequest request) {
    gRequest.store(request);
    gSignalled.store(true);
}

// How often the watcher looks at the flag: short beside a person's patience.
constexpr std::chrono::milliseconds kLook{20};

}  // namespace

StopOnSignals::StopOnSignals(std::function<void(const std::string& why)> stop)
    : stop_(std::move(stop)) {
    gSignalled = false;
    platform::CatchStopRequests(OnStopRequest);
    watcher_ = std::thread([this] { Watch(); });
}

StopOnSignals::~StopOnSignals() {
    platform::ReleaseStopRequests();
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    ending_.notify_all();
    watcher_.join();
}

bool StopOnSignals::Signalled() const { return gSignalled; }

void StopOnSignals::Watch() {
    std::unique_lock lock(mutex_);
    while (!ending_.wait_for(lock, kLook, [this] { return ended_; })) {
        if (gSignalled) {
            stop_(std::string("the program was asked to end (") +
                  platform::StopRequestName(gRequest.load()) + ")");
            return;
        }
    }
}

}  // namespace zentrail
