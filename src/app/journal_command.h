#pragma once

#include <filesystem>
#include <string>

#include "app/cli_command.h"
#include "app/journal_rebuild_command.h"

namespace zentrail::cli {

// journal: prints, as CSV, the last request of every master and document of a screen that the
// transfer journal holds; with dates, only documents dated within them. With --check, checks the
// whole journal for damage instead; `journal rebuild` recreates rows from Tally's vouchers.
class JournalCommand : public Command {
public:
    JournalCommand()
        : Command("journal", "print what was sent to Tally, the last request of each document") {}
    void AddOptions(CLI::App& command) override;
    int Execute(const GlobalOptions& global) override;

private:
    int Check(const std::filesystem::path& path) const;
    std::string screenName_;
    std::string from_;
    std::string to_;
    bool check_ = false;
    JournalRebuildCommand rebuild_;
    CLI::App* rebuildCommand_ = nullptr;
};

}  // namespace zentrail::cli
