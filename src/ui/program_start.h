#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/session.h"
#include "tally/tally_transport.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"

namespace zentrail::ui {

// Why the program could not start: a number and a description, as the operator is told.
struct StartUpFailure {
    long number = 0;
    std::string description;
    // What is wrong in plain words, shown above the number; may be empty.
    std::string headline{};
};

// Numbers of the failures that are not the database's.
inline constexpr long kConfigFileMissing = 2;     // --config names no file
inline constexpr long kConfigFileUnreadable = 1;  // the file exists but cannot be read
inline constexpr long kSettingsRejected = 3;      // a setting the program cannot work with

// A session's failure as the start-up box tells it.
StartUpFailure DescribeStartUpFailure(const SessionFailure& failure);

// "Error N: description", below the headline if there is one, as the start-up box shows it.
std::string StartUpFailureText(const StartUpFailure& failure);

// The desktop program once started: its session and its main window, which closes first.
struct StartedProgram {
    std::unique_ptr<Session> session;
    std::unique_ptr<frmMain> window;
};

struct ProgramStartOptions {
    std::optional<std::string> configOption;  // --config, as UTF-8
    std::optional<SettingsFacts> facts;       // where the settings are kept; none: this machine's
    SettingsTestOptions settingsTests{};      // how the settings dialog's connection tests work
};

// Start-up of the desktop program: prepares and reads the settings, then opens the source
// connection. On a first start (no --config and no Config.txt yet) the settings dialog comes
// first, modal, for the file the program will use; saved or not, the start then reads the file
// as it is. On success `program` holds the session and the main window (not yet shown), and the
// result is 0; otherwise the failure is shown in a message box and the result is the program's
// exit status.
int StartProgram(const ProgramStartOptions& options, TallyTransport& tally,
                 StartedProgram& program);
int StartProgram(const std::optional<std::string>& configOption, TallyTransport& tally,
                 StartedProgram& program);

}  // namespace zentrail::ui
