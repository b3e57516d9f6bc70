#include "app/export_command.h"

#include <cstdio>

#include "common/platform.h"

namespace zentrail::cli {

void ExportCommand::AddOptions(CLI::App& command) {
    ScreenCommand::AddOptions(command);
    // Fault switch for trying a full disk by hand: the run report takes only this many bytes.
    command.add_option("--report-capacity", reportCapacity_)->group("");
    command.add_flag("--skip-unchanged", skipUnchanged_,
                     "do not send again what Tally holds unchanged since it was sent");
    command.add_flag("--update-masters", updateMasters_,
                     "send masters changed in the source since Tally took them as alterations, "
                     "so that Tally takes the new details (address, GSTIN ...)");
    command.add_flag("--new-journal", newJournal_,
                     "start a new transfer journal although earlier exports left run reports or "
                     "logs beside it; documents corrected since they were sent may then be "
                     "doubled in Tally");
    command.add_flag("--check-masters", checkMasters_,
                     "send nothing when the documents name masters Tally lacks (exit status 1); "
                     "without it the export says so and goes on");
    CLI::Option* save = command.add_option(
        "--save-requests", saveRequestsTo_,
        "also write each request, as posted, to DIR/NNNNN-<kind>-<number>.xml; DIR must be new "
        "or empty");
    save->option_text("DIR");
    command
        .add_flag("--no-post", noPost_,
                  "save the requests (--save-requests) without posting them; no Tally is needed")
        ->needs(save);
}

void ExportCommand::Prepare(ScreenContext& context) const {
    context.reportCapacity = reportCapacity_;
    context.saveRequestsTo = platform::PathFromUtf8(saveRequestsTo_);
    context.post = !noPost_;
}

int ExportCommand::Run(TransferScreen& screen, CliProgress& progress, const StopOnSignals&) {
    // Ctrl+C and SIGTERM stop the export; the run still ends with its log and counts.
    screen.skipUnchanged = skipUnchanged_;
    screen.updateMasters = updateMasters_;
    screen.newJournal = newJournal_;
    screen.stopOnMissingMasters = checkMasters_;
    screen.Export();
    progress.Finish();
    progress.PrintMessages();
    // Whoever reads only the last line reads how the run ended.
    std::printf("%s\n", screen.LastHeadline().c_str());
    std::fflush(stdout);
    const RunCounts& run = screen.LastRun();
    // A report or journal that could not be written is the run's fault, not the settings'.
    if (run.failed && run.reportError.empty() && run.journalError.empty()) return kExitUsage;
    return run.Clean() ? kExitClean : kExitProblems;
}

}  // namespace zentrail::cli
