#include "ui/program_start.h"

#include <QLabel>

#include "common/platform.h"
#include "ui/main_menu.h"
#include "ui/message_box.h"

namespace zentrail::ui {

namespace {
constexpr int kStartUpFailed = 2;
}

StartUpFailure DescribeStartUpFailure(const SessionFailure& failure) {
    using Step = SessionFailure::Step;
    switch (failure.step) {
        case Step::kConfigMissing:
            return {kConfigFileMissing, "Configuration file not found: " + failure.detail};
        case Step::kConfigUnreadable:
            return {kConfigFileUnreadable, failure.detail};
        case Step::kSettingsRejected:
            return {kSettingsRejected, failure.detail};
        case Step::kSourceNotOpened:
            return {failure.dbError, failure.detail, failure.headline};
    }
    return {0, failure.detail};
}

std::string StartUpFailureText(const StartUpFailure& failure) {
    const std::string numbered =
        "Error " + std::to_string(failure.number) + ": " + failure.description;
    return failure.headline.empty() ? numbered : failure.headline + "\n" + numbered;
}

int StartProgram(const ProgramStartOptions& startOptions, TallyTransport& tally,
                 StartedProgram& program) {
    SessionOptions options;
    if (startOptions.configOption)
        options.configFile = platform::PathFromUtf8(*startOptions.configOption);
    options.facts = startOptions.facts;
    // The windows export, so the settings must allow a transfer before anything is opened.
    options.use = SettingsUse::kTransfer;
    // Nothing set up yet: the operator fills in the settings before the source is opened. A
    // template that cannot be read fails the start as the file itself would.
    options.firstStart = [&tests = startOptions.settingsTests](const SettingsPlace& place) {
        SettingsDialog dialog(place.configFile, tests);
        dialog.lblRestart->setText(
            "Zentrail has no settings yet: it starts with what is saved here.");
        dialog.exec();
    };
    SessionStart start = StartSession(options);
    if (start.failure) {
        MessageBox::Critical(
            nullptr, "Zentrail",
            QString::fromStdString(StartUpFailureText(DescribeStartUpFailure(*start.failure))));
        return kStartUpFailed;
    }
    program.session = std::move(start.session);
    Session& session = *program.session;
    ScreenContext context{session.config, session.db, tally, session.ReportFolder()};
    context.journalPath = session.JournalPath();
    context.configFile = std::filesystem::absolute(session.configFile);
    program.window = std::make_unique<frmMain>(context);
    AddMainMenu(*program.window, session.configFile, startOptions.settingsTests);
    return 0;
}

int StartProgram(const std::optional<std::string>& configOption, TallyTransport& tally,
                 StartedProgram& program) {
    ProgramStartOptions options;
    options.configOption = configOption;
    return StartProgram(options, tally, program);
}

}  // namespace zentrail::ui
