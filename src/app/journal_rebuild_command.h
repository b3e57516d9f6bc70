#pragma once

#include "app/screen_command.h"

namespace zentrail::cli {

// journal rebuild: recreates the transfer journal's rows of the documents of the range from the
// vouchers Tally holds, so that corrected documents keep their vouchers after a lost journal.
// Lists every document and what became of it as CSV; exits 0 only when every listed document
// was matched.
class JournalRebuildCommand : public ScreenCommand {
public:
    JournalRebuildCommand()
        : ScreenCommand("rebuild",
                        "recreate the journal's rows of the documents from Tally's vouchers") {}

protected:
    SettingsUse Use() const override { return SettingsUse::kTransfer; }
    int Run(TransferScreen& screen, CliProgress& progress, const StopOnSignals& stop) override;
};

}  // namespace zentrail::cli
