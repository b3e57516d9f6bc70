#include "app/reconcile_command.h"

#include <iostream>
#include <optional>

#include "app/csv_output.h"

namespace zentrail::cli {

int ReconcileCommand::Run(TransferScreen& screen, CliProgress&, const StopOnSignals& stop) {
    std::vector<ReconcileEntry> entries;
    if (const std::optional<int> failed =
            ExitOnFailure("reconcile", stop, [&] { entries = screen.Reconcile(); }))
        return *failed;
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
