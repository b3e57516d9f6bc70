#include "app/reconcile_command.h"

#include <iostream>

#include "app/csv_output.h"
#include "shell/db_error.h"

namespace zentrail::cli {

int ReconcileCommand::Run(TransferScreen& screen, CliProgress&, const StopOnSignals& stop) {
    std::vector<ReconcileEntry> entries;
    try {
        entries = screen.Reconcile();
    } catch (const DbError& e) {
        std::cerr << "zentrail-cli: error " << e.Number() << ": " << e.Description() << "\n";
        return kExitProblems;
    } catch (const std::exception& e) {
        if (stop.Signalled()) return Stopped("reconcile");
        std::cerr << "zentrail-cli: " << e.what() << "\n";
        return kExitProblems;
    }
    const auto line = [&entries](size_t at) {
        return ReconcileCsvLine(at == 0 ? nullptr : &entries[at - 1]);
    };
    if (!PrintLinesUntilStopped(std::cout, entries.size() + 1, line, stop))
        return Stopped("reconcile");
    const bool agree = AllAgree(entries);
    std::cerr << (agree ? "Tally and the source agree: " : "Tally and the source differ: ")
              << Reconciliation::Summary(entries) << "\n";
    return agree ? kExitClean : kExitProblems;
}

}  // namespace zentrail::cli
