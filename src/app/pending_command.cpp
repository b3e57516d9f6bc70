#include "app/pending_command.h"

#include <iostream>

#include "app/csv_output.h"
#include "shell/db_error.h"

namespace zentrail::cli {

int PendingCommand::Run(TransferScreen& screen, CliProgress&, const StopOnSignals& stop) {
    std::vector<PendingDocument> pending;
    try {
        pending = screen.PendingDocuments();
    } catch (const DbError& e) {
        std::cerr << "zentrail-cli: error " << e.Number() << ": " << e.Description() << "\n";
        return kExitProblems;
    } catch (const std::exception& e) {
        std::cerr << "zentrail-cli: " << e.what() << "\n";
        return kExitProblems;
    }
    // The field names first, then one line a pending document.
    const auto line = [&pending](size_t at) {
        if (at == 0) return CsvLine({"number or name", "date", "party", "why"}, true);
        const PendingDocument& document = pending[at - 1];
        return CsvLine({document.document.number, document.document.date, document.document.party,
                        document.why});
    };
    if (!PrintLinesUntilStopped(std::cout, pending.size() + 1, line, stop))
        return Stopped("pending");
    return kExitClean;
}

}  // namespace zentrail::cli
