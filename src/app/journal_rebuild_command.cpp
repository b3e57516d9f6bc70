#include "app/journal_rebuild_command.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "app/csv_output.h"

namespace zentrail::cli {

int JournalRebuildCommand::Run(TransferScreen& screen, CliProgress&, const StopOnSignals& stop) {
    std::vector<TransferScreen::RebuiltRow> rows;
    if (const std::optional<int> failed =
            ExitOnFailure("journal rebuild", stop, [&] { rows = screen.RebuildJournal(); }))
        return *failed;
    const auto line = [&rows](size_t at) {
        if (at == 0) return CsvLine({"number", "date", "party", "result", "voucher key"}, true);
        const TransferScreen::RebuiltRow& row = rows[at - 1];
        return CsvLine(
            {row.document.number, row.document.date, row.document.party, row.result, row.key});
    };
    if (!PrintLinesUntilStopped(std::cout, rows.size() + 1, line, stop))
        return Stopped("journal rebuild");
    const auto count = [&rows](const char* result) {
        return std::count_if(rows.begin(), rows.end(), [&](const TransferScreen::RebuiltRow& r) {
            return r.result == result;
        });
    };
    const long rebuilt = count("rebuilt"), kept = count("already in the journal");
    const long unmatched = static_cast<long>(rows.size()) - rebuilt - kept;
    std::cerr << rebuilt << " rebuilt, " << kept << " already in the journal, " << unmatched
              << " not matched\n";
    return unmatched == 0 ? kExitClean : kExitProblems;
}

}  // namespace zentrail::cli
