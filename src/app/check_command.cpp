#include "app/check_command.h"

#include <iostream>
#include <optional>

#include "app/csv_output.h"

namespace zentrail::cli {

int CheckCommand::Run(TransferScreen& screen, CliProgress&, const StopOnSignals& stop) {
    std::vector<MissingMasters> missing;
    if (const std::optional<int> failed =
            ExitOnFailure("check", stop, [&] { missing = screen.CheckMasters(); }))
        return *failed;
    // One line a missing name, its kind first.
    std::vector<std::pair<const char*, const std::string*>> names;
    for (const MissingMasters& kind : missing)
        for (const std::string& name : kind.names)
            names.emplace_back(NamedKindPlural(kind.kind), &name);
    const auto line = [&names](size_t at) {
        if (at == 0) return CsvLine({"kind", "name"}, true);
        return CsvLine({names[at - 1].first, *names[at - 1].second});
    };
    if (!PrintLinesUntilStopped(std::cout, names.size() + 1, line, stop)) return Stopped("check");
    for (const MissingMasters& kind : missing)
        std::cerr << MissingMastersText(kind, screen.design().documents) << "\n";
    if (missing.empty()) std::cerr << "Tally holds every master the documents name\n";
    return missing.empty() ? kExitClean : kExitProblems;
}

}  // namespace zentrail::cli
