#pragma once

#include "app/screen_command.h"

namespace zentrail::cli {

// reconcile: compares the documents of the range with the vouchers Tally holds in those dates
// and with the transfer journal, and lists each as CSV; Tally is only read. Exits 0 only when
// every document agrees.
class ReconcileCommand : public ScreenCommand {
public:
    ReconcileCommand()
        : ScreenCommand("reconcile",
                        "compare the documents with the vouchers Tally holds; sends nothing") {}

protected:
    SettingsUse Use() const override { return SettingsUse::kTransfer; }
    int Run(TransferScreen& screen, CliProgress& progress, const StopOnSignals& stop) override;
};

}  // namespace zentrail::cli
