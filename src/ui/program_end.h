#pragma once

#include <QObject>
#include <string>

#include "common/stop_on_signals.h"

namespace zentrail::ui {

// Ends the desktop program in order when it is asked to end from outside its windows: SIGTERM
// (a log-out), SIGINT, a closed console, the session's end. A run in progress stops after its
// current request as on Stop, with its report and journal finished and its closing message in
// the log; then the program quits. With nothing running it quits at once. One at a time.
class ProgramEnd : public QObject {
    Q_OBJECT
public:
    ProgramEnd();

private:
    // On the windows' thread: stops what runs, then quits once all of it has ended.
    void End(const std::string& why);
    // The session ends: the system ends the program soon after this returns, so it waits a
    // little for the runs to end in order.
    void EndWithTheSession();

    int running_ = 0;  // runs not yet ended since End
    StopOnSignals signals_;
};

}  // namespace zentrail::ui
