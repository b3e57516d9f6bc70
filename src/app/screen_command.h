#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/cli_command.h"
#include "app/cli_progress.h"
#include "common/stop_on_signals.h"
#include "screens/calendar_date.h"
#include "screens/transfer_screen.h"
#include "shell/session.h"
#include "tally/http_client.h"

namespace zentrail::cli {

// The screens of the registration table by name, the built ones first:
// "item, sales, purchase, ...".
std::string ScreenList();

// A command on one screen's documents of a date range: takes SCREEN, --from and --to, starts
// the session, opens the screen and runs its Get Data before the command's own work.
class ScreenCommand : public Command {
public:
    using Command::Command;
    void AddOptions(CLI::App& command) override;
    int Execute(const GlobalOptions& global) final;

protected:
    // The settings the command needs checked.
    virtual SettingsUse Use() const = 0;
    // Adds to the screen's context before the screen is made.
    virtual void Prepare(ScreenContext& context) const { (void)context; }
    // Where the screen's log goes as it is added (none: it is not printed).
    virtual std::FILE* LogOut() const { return nullptr; }
    // The command's work once Get Data has listed the documents. Ctrl+C and SIGTERM have
    // already asked the screen to stop when `stop` tells they came.
    virtual int Run(TransferScreen& screen, CliProgress& progress, const StopOnSignals& stop) = 0;
    // Tells on stderr that `what` was stopped by a signal; the result is the exit status.
    static int Stopped(const std::string& what);
    // Runs `work`; an error of the source or any other is told on stderr, a stop by a signal
    // as Stopped(what). Gives the exit status when `work` did not run to its end.
    static std::optional<int> ExitOnFailure(const std::string& what, const StopOnSignals& stop,
                                            const std::function<void()>& work);

private:
    std::string screenName_;
    std::string from_;
    std::string to_;
};

}  // namespace zentrail::cli
