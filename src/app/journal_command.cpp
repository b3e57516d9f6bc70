#include "app/journal_command.h"

#include <iostream>

#include "app/csv_output.h"
#include "app/screen_command.h"
#include "common/platform.h"
#include "screens/calendar_date.h"
#include "screens/journal/transfer_journal.h"
#include "screens/screen_registry.h"
#include "shell/configuration.h"
#include "shell/session.h"

namespace zentrail::cli {

void JournalCommand::AddOptions(CLI::App& command) {
    command.add_option("SCREEN", screenName_, ScreenList());
    command.add_option("--from", from_, "first document day, YYYY-MM-DD");
    command.add_option("--to", to_, "last document day, YYYY-MM-DD");
    command.add_flag("--check", check_,
                     "check the whole journal for damage; exit status 1 when any is found");
    rebuildCommand_ = command.add_subcommand(rebuild_.Name(), rebuild_.Description());
    rebuild_.AddOptions(*rebuildCommand_);
}

int JournalCommand::Execute(const GlobalOptions& global) {
    const std::filesystem::path path = JournalBeside(
        global.configPath.empty() ? ConfigFilePath() : platform::PathFromUtf8(global.configPath));
    if (rebuildCommand_->parsed()) return rebuild_.Execute(global);
    if (check_) return Check(path);
    if (screenName_.empty()) return Fail("name a screen (" + ScreenList() + "), or --check");
    const MenuEntry* entry = FindScreen(screenName_);
    if (entry == nullptr)
        return Fail("unknown screen '" + screenName_ + "'; the screens are " + ScreenList());
    std::optional<std::string> from, to;
    for (auto [text, flag, bound] : {std::tuple{&from_, "--from", &from}, {&to_, "--to", &to}}) {
        if (text->empty()) continue;
        if (!CalendarDate::FromIso(*text))
            return Fail(std::string(flag) + " is not a date of the form YYYY-MM-DD: " + *text);
        *bound = *text;
    }
    if (!std::filesystem::exists(path))
        return Fail("no transfer journal at " + platform::PathText(path) +
                    ": nothing was exported yet");
    try {
        TransferJournal journal(path);
        PrintCsvLine(std::cout,
                     {"kind", "identity", "number or name", "date", "outcome", "voucher key",
                      "sent", "completed", "message"},
                     true);
        for (const JournalRow& row : journal.Latest(entry->definition->Design().name, from, to))
            PrintCsvLine(std::cout, {row.kind, row.identity, row.number, row.date,
                                     row.outcome ? OutcomeToken(*row.outcome) : row.state, row.key,
                                     row.started, row.ended, row.message});
    } catch (const JournalError& e) {
        std::cerr << "zentrail-cli: " << e.what() << "\n";
        return kExitProblems;
    }
    return kExitClean;
}

int JournalCommand::Check(const std::filesystem::path& path) const {
    if (!std::filesystem::exists(path))
        return Fail("no transfer journal at " + platform::PathText(path) +
                    ": nothing was exported yet");
    try {
        const TransferJournal journal(path);
        const std::vector<std::string> damage = journal.Check();
        for (const std::string& line : damage) std::cout << line << "\n";
        if (damage.empty()) {
            std::cout << "The transfer journal " << platform::PathText(path) << " is whole\n";
            return kExitClean;
        }
        std::cout << "The transfer journal " << platform::PathText(path)
                  << " is damaged: " << damage.size()
                  << (damage.size() == 1 ? " problem" : " problems")
                  << "; restore it from a backup, or move it aside and export with "
                     "--new-journal\n";
    } catch (const JournalError& e) {
        std::cerr << "zentrail-cli: " << e.what() << "\n";
    }
    return kExitProblems;
}

}  // namespace zentrail::cli
