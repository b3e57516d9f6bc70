#pragma once

#include "app/screen_command.h"

namespace zentrail::cli {

// check: lists, as CSV, the masters the documents of the range name that Tally lacks, after what
// the screen's own masters create; builds everything, sends nothing. Exits 0 only when Tally
// holds them all.
class CheckCommand : public ScreenCommand {
public:
    CheckCommand()
        : ScreenCommand("check", "list the masters the documents need that Tally lacks") {}

protected:
    SettingsUse Use() const override { return SettingsUse::kTransfer; }
    int Run(TransferScreen& screen, CliProgress& progress, const StopOnSignals& stop) override;
};

}  // namespace zentrail::cli
