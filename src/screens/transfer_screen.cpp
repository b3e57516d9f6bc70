#include "screens/transfer_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "common/ascii.h"
#include "common/platform.h"
#include "screens/journal/body_digest.h"
#include "screens/line_reader.h"
#include "screens/run_headline.h"
#include "shell/recordset.h"
#include "tally/date_text.h"
#include "tally/masters/master_alteration.h"
#include "tally/masters/tally_master.h"
#include "tally/number_text.h"
#include "tally/readback/voucher_reader.h"
#include "tally/tally_builder.h"
#include "tally/xml_escape.h"

namespace zentrail {

namespace {

// Failed exchanges in a row after which Tally counts as gone, or as unable to read us.
constexpr int kFailedExchangesToGiveUp = 3;
constexpr const char* kNotAnswering = "Tally is not answering";
constexpr const char* kNotReading = "Tally could not read three requests in a row";
constexpr const char* kStoppedByOperator = "Export stopped by the operator";
// The largest round-off a voucher may carry against its document's own total.
constexpr double kLargestRoundOff = 0.5;

LogRecord::Kind KindOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::TallyError:
        case Outcome::NotSent:
        case Outcome::Unconfirmed:
            return LogRecord::Kind::Error;
        case Outcome::Difference:
        case Outcome::Stopped:
        case Outcome::KeptByTally:
        case Outcome::NewVoucher:
        case Outcome::NotInSource:
            return LogRecord::Kind::Warning;
        default:
            return LogRecord::Kind::Info;
    }
}

// A picker's day as Tally's export requests take it: YYYYMMDD.
std::string TallyDateOf(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

// A document's date as the journal keeps it: YYYY-MM-DD when it reads as a date.
std::string JournalDate(const std::string& date) {
    if (date.empty()) return date;
    try {
        const std::string compact = VoucherDate(date);
        return compact.substr(0, 4) + "-" + compact.substr(4, 2) + "-" + compact.substr(6, 2);
    } catch (const std::exception&) {
        return date;
    }
}

std::string CountLine(const char* label, long count) {
    return std::string("\n") + label + ": " + std::to_string(count);
}

// Appends each row of the listing to the grid, its texts trimmed.
class GridFiller : public RowSink {
public:
    explicit GridFiller(TransferGrid& grid) : grid_(grid) {}
    void Columns(const std::vector<std::string>& fieldNames) override {
        cells_.resize(fieldNames.size());
        labelField_ = fieldNames.size() > 1 ? 1 : 0;
    }
    void Row(std::span<const std::optional<std::string_view>> values) override {
        for (size_t i = 0; i < cells_.size() && i < values.size(); ++i)
            cells_[i] = values[i] ? BlankTrimmed(*values[i]) : std::string_view();
        grid_.AddRow(cells_);
    }
    // The field that names a row while the listing is shown: the second, if there is one.
    size_t LabelField() const { return labelField_; }

private:
    TransferGrid& grid_;
    std::vector<std::string_view> cells_;
    size_t labelField_ = 0;
};

}  // namespace

std::string LogLine(const LogRecord& record) {
    return "\r\n" + record.text + (record.document.empty() ? "" : " " + record.document);
}

TransferScreen::TransferScreen(ScreenContext context, const ScreenDefinition& definition)
    : context_(context), definition_(definition) {
    dtpFrom = dtpTo = CalendarDate::Today();
}

void TransferScreen::Load() { Reset(); }

void TransferScreen::Reset() {
    ResetControls();
    title = definition_.Design().title + context_.config.strConfigSummary;
    Notify(ScreenControl::Title);
    ssdbgItem.RemoveColumns();
    Notify(ScreenControl::GridColumns);
}

void TransferScreen::ResetControls() {
    log_.clear();
    Notify(ScreenControl::LogCleared);
    ssdbgItem.Clear();
    ssdbgItem.caption = TransferGrid::kDesignCaption;
    Notify(ScreenControl::GridRows);
    Notify(ScreenControl::GridCaption);
    dtpFrom = dtpTo = CalendarDate::Today();
    Notify(ScreenControl::Dates);
    ChangeProgress([&](Progress& progress) {
        progress = Progress{};
        progress.caption = definition_.Design().frameCaption;
    });
}

void TransferScreen::Exit() { observer_->CloseRequested(); }

void TransferScreen::SetDates(const CalendarDate& from, const CalendarDate& to) {
    dtpFrom = from;
    dtpTo = to;
    Notify(ScreenControl::Dates);
}

void TransferScreen::ChangeProgress(const std::function<void(Progress&)>& change) {
    Progress changed = progress_;
    change(changed);
    if (changed == progress_) return;
    progress_ = std::move(changed);
    observer_->ProgressChanged(progress_);
}

void TransferScreen::SetFrameCaption(const std::string& caption) {
    ChangeProgress([&](Progress& progress) { progress.caption = caption; });
}

void TransferScreen::SetProgress(long value) {
    ChangeProgress([&](Progress& progress) { progress.current = value; });
}

void TransferScreen::SetProgressRange(long max) {
    ChangeProgress([&](Progress& progress) {
        progress.total = max;
        progress.current = 0;
    });
}

void TransferScreen::ShowItem(const std::string& text) {
    ChangeProgress([&](Progress& progress) { progress.document = text; });
}

void TransferScreen::SetCurrentCount(long count) {
    ChangeProgress([&](Progress& progress) { progress.handled = count; });
}

void TransferScreen::SetTotalCount(long count) {
    ChangeProgress([&](Progress& progress) { progress.listed = count; });
}

void TransferScreen::AppendLog(LogRecord::Kind kind, std::string text, std::string document) {
    LogRecord record{.id = log_.empty() ? 1 : log_.back().id + 1,
                     .time = std::chrono::system_clock::now(),
                     .kind = kind,
                     .text = std::move(text),
                     .document = std::move(document)};
    log_.push_back(std::move(record));
    observer_->Logged(log_.back());
}

std::string TransferScreen::LogText() const {
    std::string text;
    for (const LogRecord& record : log_) text += LogLine(record);
    return text;
}

void TransferScreen::BuildColumns() {
    // Only the field names are needed: the statement is prepared, its rows never read.
    const std::vector<std::string> names =
        context_.db.ColumnNames(definition_.ColumnQuery(Dates()));
    SetFrameCaption("Creating Columns as per Brindle");
    long last = static_cast<long>(names.size()) - 1;
    SetProgressRange(last < 0 ? 0 : last);
    for (size_t i = 0; i < names.size(); ++i) {
        SetProgress(static_cast<long>(i));
        ShowItem(names[i]);
        ssdbgItem.AddColumn(names[i]);
    }
    Notify(ScreenControl::GridColumns);
    // The columns the documents are built from are known from here on, or the listing is refused.
    listingColumns_ = BoundColumns(definition_.ListingColumns(), names, "The listing");
}

void TransferScreen::WatchSourceLocks() {
    // How the source is read, when that needs telling: once a screen.
    if (const std::string notice = context_.db.Notice(); !notice.empty() && !toldSourceNotice_) {
        toldSourceNotice_ = true;
        AppendLog(LogRecord::Kind::Warning, notice);
    }
    context_.db.SetWait(SourceWait{.onWaiting =
                                       [this] {
                                           AppendLog(LogRecord::Kind::Info, kWaitingForSource);
                                           ShowItem(kWaitingForSource);
                                       },
                                   .giveUp = [this] { return StopWanted(); }});
}

bool TransferScreen::StopWanted() {
    // Kept once asked, so that every later look agrees with the first.
    if (!stop_ && observer_->StopRequested()) stop_ = true;
    return stop_;
}

void TransferScreen::RequestStop(std::string reason) {
    const std::lock_guard lock(listingMutex_);
    if (requestedStopReason_.empty() && !reason.empty())
        requestedStopReason_ = "Export stopped: " + reason;
    stop_ = true;
    if (listingConnection_ != nullptr) listingConnection_->Interrupt();
}

std::string TransferScreen::StopRequestReason() {
    // Kept once read, so that the run's log, report and outcomes give one reason.
    const std::lock_guard lock(listingMutex_);
    if (requestedStopReason_.empty()) requestedStopReason_ = kStoppedByOperator;
    return requestedStopReason_;
}

void TransferScreen::SetListingConnection(SourceConnection* connection) {
    const std::lock_guard lock(listingMutex_);
    listingConnection_ = connection;
}

namespace {

struct GetDataStop {};

// Hands the rows on to the grid until the operator stops; a query that streams its rows is
// then left between two of them, even when the interrupt came before it started.
class StoppableRows : public RowSink {
public:
    StoppableRows(RowSink& rows, const std::atomic<bool>& stop) : rows_(rows), stop_(stop) {}
    void Columns(const std::vector<std::string>& fieldNames) override { rows_.Columns(fieldNames); }
    void Row(std::span<const std::optional<std::string_view>> values) override {
        if (stop_) throw GetDataStop{};
        rows_.Row(values);
    }

private:
    RowSink& rows_;
    const std::atomic<bool>& stop_;
};

}  // namespace

void TransferScreen::GetData() {
    busy = true;
    Notify(ScreenControl::Busy);
    getDataFailed_ = false;
    getDataStopped_ = false;
    stop_ = false;
    WatchSourceLocks();
    // Nothing of an earlier run stays on show.
    SetCurrentCount(0);
    SetTotalCount(0);
    try {
        // A Stop from now on interrupts the listing's queries where they are.
        SetListingConnection(context_.db.cnSource.get());
        struct Forget {
            TransferScreen& screen;
            ~Forget() { screen.SetListingConnection(nullptr); }
        } forget{*this};
        ssdbgItem.RemoveColumns();
        Notify(ScreenControl::GridColumns);
        BuildColumns();
        ShowItem("");
        if (stop_) throw GetDataStop{};
        // The rows go straight into the grid; the listing is shown once it is complete.
        GridFiller filler(ssdbgItem);
        StoppableRows rows(filler, stop_);
        context_.db.ReadRows(definition_.ListingQuery(Dates()), rows);
        if (stop_) throw GetDataStop{};
        const long count = static_cast<long>(ssdbgItem.RowCount());
        if (count > 0) {
            SetProgressRange(count);
            SetTotalCount(count);
            ssdbgItem.caption = "Total Records Imported " + std::to_string(count);
            Notify(ScreenControl::GridCaption);
            const size_t labelColumn = std::min(filler.LabelField(), ssdbgItem.ColumnCount() - 1);
            for (long row = 0; row < count; ++row) {
                SetProgress(row + 1);
                ShowItem(std::string(ssdbgItem.Text(static_cast<size_t>(row), labelColumn)));
            }
            Notify(ScreenControl::GridRows);
            SetTotalCount(count);
        }
    } catch (const GetDataStop&) {
        getDataStopped_ = true;
    } catch (const DbError& e) {
        // A query interrupted or a wait for a locked source ended by the operator is no
        // database error.
        if (StopWanted())
            getDataStopped_ = true;
        else
            ReportError("Get Data", e.Number(), e.Description());
        getDataFailed_ = !getDataStopped_;
    } catch (const std::exception& e) {
        getDataFailed_ = true;
        ReportError("Get Data", 0, e.what());
    }
    if (getDataStopped_) AppendLog(LogRecord::Kind::Warning, "Get Data stopped by the operator");
    if (getDataFailed_ || getDataStopped_) {  // no half listing to export
        ssdbgItem.Clear();
        Notify(ScreenControl::GridRows);
    }
    SetProgress(0);
    ShowItem("");
    busy = false;
    Notify(ScreenControl::Busy);
}

std::unique_ptr<RunReport> TransferScreen::OpenReport() {
    if (context_.reportFolder.empty()) return nullptr;
    return std::make_unique<RunReport>(context_.reportFolder, definition_.Design().name,
                                       platform::LocalTimestamp(), context_.reportCapacity);
}

void TransferScreen::Export() {
    busy = true;
    Notify(ScreenControl::Busy);
    stop_ = false;
    stopReason_.clear();
    runEnd_ = RunEnd::Completed;
    {
        const std::lock_guard lock(listingMutex_);
        requestedStopReason_.clear();
    }
    failedExchangesInARow_ = 0;
    documentOfKey_.clear();
    mastersOfRun_.clear();
    listedIdentities_.clear();
    WatchSourceLocks();
    try {
        // Counts start afresh even when the report cannot be created.
        record_.Begin(ssdbgItem.RowCount(), nullptr);
        record_.Begin(ssdbgItem.RowCount(), OpenReport());
        // One progress for the whole run: documents done out of those listed, masters first.
        const long listed = static_cast<long>(ssdbgItem.RowCount());
        SetProgressRange(listed);
        SetTotalCount(listed);
        SetCurrentCount(0);
        CheckReport();
        OpenSinks();
        OpenJournal(sink_->ReachesTally());
        if (definition_.Design().reopensConnection) context_.db.OpenConnection(context_.config);
        CheckTallyRuns();
        if (sink_->ReachesTally()) CheckMastersBeforeSending();
        ssdbgItem.currentRow = 0;
        ExportSteps();
    } catch (const StopRun&) {
        record_.Counts().stopped = true;
        record_.Counts().stopReason = stopReason_;
        AppendLog(LogRecord::Kind::Warning, stopReason_);
    } catch (const JournalError& e) {
        record_.Counts().failed = true;
        record_.Counts().journalError = e.what();
        runEnd_ = dynamic_cast<const JournalLost*>(&e)      ? RunEnd::JournalLost
                  : dynamic_cast<const JournalDamaged*>(&e) ? RunEnd::JournalDamaged
                                                            : RunEnd::Failed;
        // What was found goes with the closing message, where the window asks what to do.
        if (runEnd_ == RunEnd::JournalLost)
            AppendLog(LogRecord::Kind::Error, std::string("Export stopped: ") + e.what());
        else
            ReportError("Export", 0, e.what());
    } catch (const DbError& e) {
        if (StopWanted()) {
            record_.Counts().stopped = true;
            StopBy();
            record_.Counts().stopReason = stopReason_;
            AppendLog(LogRecord::Kind::Warning, stopReason_);
        } else {
            record_.Counts().failed = true;
            runEnd_ = RunEnd::Failed;
            ReportError("Export", e.Number(), e.Description());
        }
    } catch (const RunReportError& e) {
        record_.Counts().failed = true;
        runEnd_ = RunEnd::ReportNotWritten;
        ReportError("Export", 0, e.what());
    } catch (const std::exception& e) {
        record_.Counts().failed = true;
        runEnd_ = RunEnd::Failed;
        ReportError("Export", 0, e.what());
    }
    FinishExport();
}

void TransferScreen::OpenSinks() {
    folderSink_.reset();
    tallySink_.reset();
    if (context_.post)
        tallySink_ =
            std::make_unique<TallySink>(context_.tally, context_.TallyUrl(),
                                        context_.RequestEncoding(), context_.config.strCompany);
    if (!context_.saveRequestsTo.empty())
        folderSink_ = std::make_unique<RequestFolderSink>(
            context_.saveRequestsTo, context_.RequestEncoding(), tallySink_.get());
    sink_ = context_.sink != nullptr ? context_.sink
            : folderSink_            ? static_cast<RequestSink*>(folderSink_.get())
                                     : tallySink_.get();
    if (sink_ == nullptr) throw std::logic_error("An export that does not post must save");
}

void TransferScreen::CheckTallyRuns() {
    const TallyCheck check = sink_->CheckTally(&stop_);
    switch (check.status) {
        case TallyCheck::Status::Running:
            CheckCompanyOpen(check.company);
            return;
        case TallyCheck::Status::NoTally:
            return;
        case TallyCheck::Status::NotRunning:
            runEnd_ = RunEnd::TallyNotRunning;
            stopReason_ = "Tally is not running at " + context_.config.TallyAddress();
            if (!context_.configFile.empty())
                stopReason_ +=
                    " (SERVER and PORT in " + platform::PathText(context_.configFile) + ")";
            throw StopRun{};
        case TallyCheck::Status::Stopped:
            StopBy();
            throw StopRun{};
        case TallyCheck::Status::Unexpected:
            AppendLog(LogRecord::Kind::Warning,
                      "Tally at " + context_.config.TallyAddress() +
                          " did not answer as expected when asked whether it runs (" +
                          check.description + "); the export goes on");
            return;
    }
}

void TransferScreen::CheckCompanyOpen(const CompanyCheck& check) {
    switch (check.status) {
        case CompanyCheck::Status::NotAsked:
        case CompanyCheck::Status::Open:
            return;
        case CompanyCheck::Status::NotOpen:
            runEnd_ = RunEnd::CompanyNotOpen;
            stopReason_ = CompanyCheckText(check) + ". Open it in Tally or correct COMPANY in " +
                          (context_.configFile.empty() ? std::string("Config.txt")
                                                       : platform::PathText(context_.configFile));
            throw StopRun{};
        case CompanyCheck::Status::Stopped:
            StopBy();
            throw StopRun{};
        case CompanyCheck::Status::NotRead:
            // An older Tally may not answer the question; its import replies still tell.
            AppendLog(LogRecord::Kind::Warning, CompanyCheckText(check) + "; the export goes on");
            return;
    }
}

void TransferScreen::FinishExport() {
    // Every listed document ends with one outcome, also when the run ended early.
    const RunCounts& counts = record_.Counts();
    // Only the operator's stop leaves documents "stopped"; when Tally ends the run they are
    // simply not sent.
    record_.Counts().end = runEnd_;
    const bool stoppedByAsking =
        runEnd_ == RunEnd::StoppedByOperator || runEnd_ == RunEnd::StoppedBySignal;
    Outcome rest = counts.stopped && stoppedByAsking ? Outcome::Stopped : Outcome::NotSent;
    std::string why = counts.failed ? "the run ended on an error" : stopReason_;
    for (size_t row = 0; row < record_.ListedRows(); ++row) {
        if (record_.RowDone(row) || !(counts.stopped || counts.failed)) continue;
        RunEntry entry;
        entry.name = row < ssdbgItem.RowCount() && ssdbgItem.ColumnCount() > 1
                         ? std::string(ssdbgItem.Text(row, 1))
                         : std::to_string(row + 1);
        entry.outcome = rest;
        entry.message = why;
        record_.Add(entry, row);
    }
    // A run that only saved its requests must not read as a transfer.
    const bool onlySaved = !context_.post && context_.sink == nullptr;
    SetFrameCaption(counts.stopped    ? "Transfer stopped"
                    : !counts.Clean() ? "Transfer ended with errors"
                    : onlySaved       ? "Requests Saved To Files"
                                      : "Data Transferred To Tally");
    ShowItem("");
    SetProgress(0);
    if (journal_ && journaling_) {
        try {
            journal_->EndRun();
        } catch (const JournalError& e) {
            AppendLog(LogRecord::Kind::Warning,
                      std::string(e.what()) + "; the run's log beside it is read in next time");
        }
    }
    journal_.reset();
    journaling_ = false;
    heldDocuments_.clear();
    heldMasters_.clear();
    if (folderSink_) {
        record_.Counts().savedFolder = platform::PathText(folderSink_->Folder());
        record_.Counts().savedFiles = folderSink_->FilesWritten();
    }
    if (!counts.reportPath.empty())
        AppendLog(LogRecord::Kind::Info, "Run report: " + counts.reportPath);
    busy = false;
    Notify(ScreenControl::Busy);
    const RunHeadline headline = Headline(
        counts, HeadlineWords{.closingText = onlySaved ? "Requests saved to files, not posted "
                                                         "to Tally"
                                                       : definition_.Design().closingText,
                              .documents = definition_.Design().documents,
                              .tallyAddress = context_.config.TallyAddress(),
                              .company = context_.config.strCompany});
    headline_ = headline.text;
    record_.Close(headline_);
    ScreenMessage message;
    message.icon = headline.icon;
    message.title = "Zentrail";
    message.text = headline.text + "\n" + ClosingMessage(counts);
    message.reportPath = counts.reportPath;
    message.closesRun = true;
    observer_->ShowMessage(message);
}

std::string TransferScreen::ClosingMessage(const RunCounts& run) {
    std::string text;
    if (run.listed == 0) text += "Nothing was listed.\n";
    const OutcomeCounts& d = run.documents;
    text += "Documents listed: " + std::to_string(run.listed);
    text += CountLine("Accepted", d.Taken() + d.newVouchers);
    std::string how;
    for (const auto& [count, words] : {std::pair{d.accepted, "created"},
                                       {d.altered, "altered in Tally"},
                                       {d.alreadyInTally, "already in Tally"},
                                       {d.newVouchers, "created anew: check the earlier voucher"}})
        if (count > 0 && count != d.Taken() + d.newVouchers)
            how += (how.empty() ? "" : ", ") + std::string(words) + ": " + std::to_string(count);
    if (!how.empty()) text += " (" + how + ")";
    text += CountLine("Sent with Tally errors", d.tallyErrors);
    text += CountLine("Sent with differences", d.differences);
    text += CountLine("Not sent", d.notSent);
    if (d.unconfirmed > 0) text += CountLine("Unconfirmed (Tally may hold them)", d.unconfirmed);
    text += CountLine("Skipped", d.skipped);
    if (d.saved > 0) text += CountLine("Saved to files, not posted", d.saved);
    if (d.stopped > 0) text += CountLine("Not sent because stopped", d.stopped);
    if (d.notInSource > 0) text += CountLine("In Tally but no longer in the source", d.notInSource);
    const OutcomeCounts& m = run.masters;
    text += "\nMasters: " + std::to_string(m.Total() - m.skipped) + " sent, " +
            std::to_string(m.Taken()) + " accepted";
    if (m.altered > 0) text += " (" + std::to_string(m.altered) + " altered in Tally)";
    if (m.keptByTally > 0)
        text += ", " + std::to_string(m.keptByTally) +
                " changed in the source but kept by Tally as it was";
    text += ", " + std::to_string(m.tallyErrors) + " with Tally errors, " +
            std::to_string(m.notSent + m.stopped) + " not sent";
    if (m.unconfirmed > 0) text += ", " + std::to_string(m.unconfirmed) + " unconfirmed";
    if (m.skipped > 0)
        text += ", " + std::to_string(m.skipped) + " skipped (already in Tally, unchanged)";
    if (m.saved > 0) text += ", " + std::to_string(m.saved) + " saved to files, not posted";
    if (d.unconfirmed + m.unconfirmed > 0)
        text +=
            "\nUnconfirmed requests went out without a reply: export the range again; what Tally "
            "already holds is altered under the same voucher key, not doubled.";
    // The headline says that the run stopped; a rule that stopped it says why here, unless the
    // headline says it whole.
    if (run.stopped && run.end != RunEnd::StoppedByOperator && run.end != RunEnd::StoppedBySignal &&
        run.end != RunEnd::MastersMissing && !run.stopReason.empty())
        text += "\n" + run.stopReason;
    if (!run.reportError.empty()) text += "\nThe run report is incomplete: " + run.reportError;
    if (!run.savedFolder.empty())
        text += "\nRequests saved: " + std::to_string(run.savedFiles) +
                (run.savedFiles == 1 ? " file in " : " files in ") + run.savedFolder;
    if (!run.reportPath.empty()) text += "\nRun report: " + run.reportPath;
    return text;
}

void TransferScreen::ReportError(const std::string& where, long number,
                                 const std::string& description) {
    std::string text = where + " stopped: error " + std::to_string(number) + ": " + description;
    AppendLog(LogRecord::Kind::Error, text);
    ScreenMessage message;
    message.icon = ScreenMessage::Icon::Critical;
    message.title = "Zentrail";
    message.text = text;
    observer_->ShowMessage(message);
}

void TransferScreen::CheckStop() {
    if (StopWanted()) {
        StopBy();
        throw StopRun{};
    }
}

void TransferScreen::StopBy() {
    stopReason_ = StopRequestReason();
    runEnd_ =
        stopReason_ == kStoppedByOperator ? RunEnd::StoppedByOperator : RunEnd::StoppedBySignal;
}

size_t Listing::RowCount() const { return grid_.RowCount(); }

std::string ImportRequest(const ScreenContext& context, const std::string& payload) {
    TallyBuilder envelope;
    std::string report = "Vouchers";
    return envelope.strTopMaster(report, context.config.strCompany) + payload +
           envelope.strBottom();
}

void TransferScreen::OpenJournal(bool forSending) {
    journal_.reset();
    heldDocuments_.clear();
    heldMasters_.clear();
    keysOfOtherSources_.clear();
    skipUnchangedInRun_ = skipUnchanged;
    updateMastersInRun_ = updateMasters;
    masterTrust_ = documentTrust_ = SkipTrust::Untested;
    mastersOfRun_.clear();
    listedIdentities_.clear();
    journaling_ = false;
    if (context_.journalPath.empty()) return;
    // Without the journal of earlier exports, a corrected document would get a second voucher.
    if (!newJournal)
        if (std::string lost = EarlierExportsWithoutJournal(context_.journalPath); !lost.empty())
            throw JournalLost(lost);
    journal_ = std::make_unique<TransferJournal>(context_.journalPath, context_.journalCapacity);
    const std::string& screen = definition_.Design().name;
    scope_ = {context_.config.strCompany, context_.db.SourceName(), context_.config.TallyAddress()};
    heldDocuments_ = journal_->Held(screen, "document", scope_);
    heldMasters_ = journal_->Held(screen, "master", scope_);
    keysOfOtherSources_ = journal_->KeysOfOtherSources(scope_);
    for (const std::string& other : journal_->OtherScopes(screen, scope_))
        AppendLog(LogRecord::Kind::Info,
                  "This journal also holds runs for " + other + "; they are kept apart");
    if (!forSending) return;
    const auto [lastTally, lastRun] = journal_->LastTally(scope_.company);
    if (!lastTally.empty() && lastTally != scope_.tally) {
        AppendLog(LogRecord::Kind::Warning, "Tally for company '" + scope_.company + "' was at " +
                                                lastTally + " in the run of " + SentOnDay(lastRun) +
                                                "; it is at " + scope_.tally + " now");
        if (skipUnchangedInRun_) {
            masterTrust_ = documentTrust_ = SkipTrust::Refused;
            AppendLog(LogRecord::Kind::Warning,
                      "Nothing is skipped in this run: the journal knows what the Tally at " +
                          lastTally + " took, not what the one at " + scope_.tally + " holds");
        }
    }
    journaling_ = true;
    runId_ = journal_->BeginRun(screen, dtpFrom.QueryText(), dtpTo.QueryText(), scope_);
    // A run killed while Tally had a request leaves it "sending": Tally may hold it.
    for (const JournalRow& row : journal_->CloseUnfinished(
             screen, scope_,
             "unconfirmed (Tally may hold it): the run that sent it ended before Tally's reply")) {
        RunEntry entry;
        entry.kind = row.kind == "master" ? EntryKind::Master : EntryKind::Document;
        entry.name = row.number;
        entry.date = row.date;
        entry.outcome = Outcome::Unconfirmed;
        entry.message = "Sent on " + SentOnDay(row.started) +
                        " by a run that ended before Tally's reply: Tally may hold it";
        AppendLog(LogRecord::Kind::Error, entry.message, row.number);
        record_.Add(entry);
        CheckReport();
    }
}

void TransferScreen::JudgeAgainstJournal(const HeldRequests& held, const std::string& identity,
                                         bool master, BuiltDocument& built) const {
    built.digest = BodyDigest(built.request);
    auto found = held.find(identity);
    if (found == held.end()) return;
    const HeldRequest& earlier = found->second;
    const std::string sentOn = SentOnDay(earlier.sentOn);
    if (earlier.outcome == Outcome::Unconfirmed) {
        built.earlier = "Sent again: the request of " + sentOn + " got no reply";
        return;
    }
    built.heldKey = master ? identity : earlier.key;
    // Only a clean acceptance stands for what Tally holds: a difference or an error does not.
    const bool clean = earlier.outcome == Outcome::Accepted ||
                       earlier.outcome == Outcome::Altered ||
                       earlier.outcome == Outcome::AlreadyInTally;
    if (earlier.bodySha256 == built.digest) {
        built.unchanged = true;
        built.earlier = clean ? "re-sent (accepted " + sentOn + ", unchanged)"
                              : "re-sent (" + std::string(OutcomeText(earlier.outcome)) + " on " +
                                    sentOn + ", unchanged)";
        // Skipped only where the very Tally of the run took it.
        if (skipUnchangedInRun_ && clean && earlier.tally == scope_.tally) {
            built.kind = BuiltDocument::Kind::Skip;
            // A document is skipped only once Tally's vouchers show it there.
            built.reason = (master ? "skipped: already in Tally, unchanged since "
                                   : "skipped: in Tally, unchanged since ") +
                           sentOn;
        }
        return;
    }
    // What Tally makes of the change is told once its reply is read.
    built.changedSince = sentOn;
    built.earlier = "changed since it was sent on " + sentOn;
    if (!built.madeKey.empty() && built.madeKey != built.key)
        built.earlier +=
            " (voucher key " + built.key + " kept; the document now makes " + built.madeKey + ")";
    if (master && updateMastersInRun_) built.request = AsAlteration(built.request);
}

TransferScreen::Journaled TransferScreen::JournaledOf(const std::string& identity,
                                                      const BuiltDocument& built) {
    return {identity, built.digest, built.earlier, built.heldKey, built.changedSince};
}

void TransferScreen::ReadAgainstJournal(const Request& request, const ExchangeResult& result,
                                        const Journaled& journaled, RunEntry& entry) {
    const bool master = request.form == RequestForm::Master;
    if (master && !journaled.changedSince.empty() && result.outcome == Outcome::AlreadyInTally) {
        entry.outcome = Outcome::KeptByTally;
        entry.message = "Tally keeps its own copy: changed in the source since " +
                        journaled.changedSince +
                        "; export with --update-masters (desktop: \"Update masters in Tally\") "
                        "to alter it in Tally";
        return;
    }
    // Sent under the key Tally held it under, yet created: that voucher is no longer there.
    if (!master && !journaled.heldKey.empty() && request.key == journaled.heldKey &&
        result.outcome == Outcome::Accepted && result.counters.created > 0 &&
        result.counters.altered == 0) {
        entry.outcome = Outcome::NewVoucher;
        entry.message = "accepted, but Tally created a new voucher: its earlier voucher " +
                        request.key + " is gone or renamed in Tally; check it";
    }
}

void TransferScreen::ExportSteps() {
    // What the listing leaves out is told once per run before anything is sent. It was never a
    // request, so the counts of the run's requests leave it out too.
    for (const RunEntry& entry : definition_.LeftOutOfListing(context_.db)) {
        AppendLog(LogRecord::Kind::Warning, entry.message);
        record_.Note(entry);
        CheckReport();
    }
    WalkDocuments(true, [&](DocumentPipeline& documents) { SendDocuments(documents); });
}

std::vector<PendingDocument> TransferScreen::PendingDocuments() {
    stop_ = false;
    OpenJournal(false);
    std::vector<PendingDocument> pending;
    try {
        WalkDocuments(false, [&](DocumentPipeline& documents) {
            for (size_t row = 0; row < ssdbgItem.RowCount(); ++row) {
                BuiltDocument built = documents.Next();
                listedIdentities_.insert(built.document.identity.empty() ? built.document.number
                                                                         : built.document.identity);
                if (built.kind == BuiltDocument::Kind::Skip) continue;
                if (built.kind == BuiltDocument::Kind::NotSent)
                    pending.push_back({built.document, built.reason});
                else if (!built.unchanged)
                    pending.push_back(
                        {built.document, built.earlier.empty() ? "not in Tally" : built.earlier});
            }
        });
        for (RunEntry& gone : NotInTheSource())
            pending.push_back(
                {DocumentRef{.number = gone.name, .date = gone.date}, std::move(gone.message)});
    } catch (...) {
        journal_.reset();
        throw;
    }
    journal_.reset();
    return pending;
}

ReadBackError TransferScreen::ReadBackFailure(const std::string& what,
                                              CollectionReply::Status status,
                                              const std::string& description) const {
    return ReadBackError(what + " could not be read from Tally at " +
                         context_.config.TallyAddress() + ": " + CollectionStatusText(status) +
                         (description.empty() ? "" : " (" + description + ")"));
}

std::vector<ReconcileEntry> TransferScreen::Reconcile() {
    stop_ = false;
    OpenJournal(false);
    const std::string company = context_.config.strCompany;
    try {
        VoucherReadBack read =
            ReadVouchers(context_.tally, context_.TallyUrl(), company, TallyDateOf(dtpFrom),
                         TallyDateOf(dtpTo), &stop_, context_.RequestEncoding());
        if (read.status != CollectionReply::Status::Read)
            throw ReadBackFailure("The vouchers", read.status, read.description);
        std::set<std::string> otherSourceKeys;
        for (const auto& [key, source] : keysOfOtherSources_) otherSourceKeys.insert(key);
        Reconciliation reconciliation(std::move(read.vouchers), heldDocuments_,
                                      std::move(otherSourceKeys));
        bool mastersRead = false;
        WalkDocuments(false, [&](DocumentPipeline& documents) {
            for (size_t row = 0; row < ssdbgItem.RowCount(); ++row) {
                BuiltDocument built = documents.Next();
                if (built.master && !mastersRead) {
                    // The documents are masters (stock items): Tally's names of them, once.
                    CollectionReply items = ReadCollection(context_.tally, context_.TallyUrl(),
                                                           {.name = "Zentrail Stock Items",
                                                            .objectType = "StockItem",
                                                            .fetch = {"Name"},
                                                            .company = company},
                                                           &stop_, context_.RequestEncoding());
                    if (items.status != CollectionReply::Status::Read)
                        throw ReadBackFailure("The stock items", items.status, items.description);
                    std::set<std::string> names;
                    for (const TallyObject& item : items.objects)
                        for (const std::string& name : item.names) names.insert(ascii::Lower(name));
                    reconciliation.SetMasterNames(std::move(names));
                    mastersRead = true;
                }
                reconciliation.Add(built);
            }
        });
        journal_.reset();
        std::vector<ReconcileEntry> entries = reconciliation.Finish();
        for (const ReconcileEntry& entry : entries)
            if (entry.agreement != Agreement::Agrees)
                AppendLog(LogRecord::Kind::Warning,
                          entry.document.number + ": " + AgreementText(entry.agreement) +
                              (entry.detail.empty() ? "" : " (" + entry.detail + ")"),
                          entry.document.number);
        AppendLog(AllAgree(entries) ? LogRecord::Kind::Info : LogRecord::Kind::Warning,
                  std::string(AllAgree(entries) ? "Tally and the source agree: "
                                                : "Tally and the source differ: ") +
                      Reconciliation::Summary(entries));
        return entries;
    } catch (...) {
        journal_.reset();
        throw;
    }
}

std::vector<TransferScreen::RebuiltRow> TransferScreen::RebuildJournal() {
    if (context_.journalPath.empty()) throw JournalError("No transfer journal is kept");
    stop_ = false;
    // Rebuilding is the way on after a lost journal: the reports it left do not stop it.
    const bool wasNew = std::exchange(newJournal, true);
    try {
        OpenJournal(false);
    } catch (...) {
        newJournal = wasNew;
        throw;
    }
    newJournal = wasNew;
    VoucherReadBack read =
        ReadVouchers(context_.tally, context_.TallyUrl(), context_.config.strCompany,
                     TallyDateOf(dtpFrom), TallyDateOf(dtpTo), &stop_, context_.RequestEncoding());
    if (read.status != CollectionReply::Status::Read) {
        journal_.reset();
        throw ReadBackFailure("The vouchers", read.status, read.description);
    }
    // Tally's vouchers by type, date and number, as Tally compares them.
    const auto matchKey = [](const TallyVoucher& v) {
        return ascii::Lower(v.type) + "\n" + v.date + "\n" + v.number;
    };
    std::unordered_map<std::string, std::vector<size_t>> byMatch;
    for (size_t at = 0; at < read.vouchers.size(); ++at)
        byMatch[matchKey(read.vouchers[at])].push_back(at);
    std::vector<bool> matched(read.vouchers.size(), false);
    std::set<std::string> typesOfScreen;
    std::vector<RebuiltRow> rows;
    try {
        journal_->BeginRun(definition_.Design().name, dtpFrom.QueryText(), dtpTo.QueryText(),
                           scope_);
        WalkDocuments(false, [&](DocumentPipeline& documents) {
            for (size_t row = 0; row < ssdbgItem.RowCount(); ++row) {
                const BuiltDocument built = documents.Next();
                if (built.kind != BuiltDocument::Kind::Send || built.master) continue;
                const std::string identity = built.document.identity.empty()
                                                 ? built.document.number
                                                 : built.document.identity;
                for (const TallyVoucher& voucher : VouchersOfRequest(built.request)) {
                    typesOfScreen.insert(ascii::Lower(voucher.type));
                    RebuiltRow rebuilt{built.document, "", ""};
                    const auto found = byMatch.find(matchKey(voucher));
                    if (found == byMatch.end()) {
                        rebuilt.result = "not in Tally";
                    } else if (found->second.size() > 1) {
                        rebuilt.result = "several vouchers in Tally have its number, date and type";
                        for (size_t at : found->second) matched[at] = true;
                    } else {
                        const TallyVoucher& held = read.vouchers[found->second.front()];
                        matched[found->second.front()] = true;
                        rebuilt.key = held.key;
                        if (heldDocuments_.count(identity)) {
                            rebuilt.result = "already in the journal";
                        } else {
                            std::string key = held.key;
                            const int64_t sequence =
                                journal_->Sending({.runId = 0,
                                                   .screen = definition_.Design().name,
                                                   .kind = "document",
                                                   .identity = identity,
                                                   .number = built.document.number,
                                                   .date = JournalDate(built.document.date),
                                                   .key = XmlEscape(key)});
                            journal_->Complete(sequence, Outcome::Accepted,
                                               "rebuilt from the voucher Tally holds", {});
                            rebuilt.result = "rebuilt";
                        }
                    }
                    rows.push_back(std::move(rebuilt));
                }
            }
        });
        for (size_t at = 0; at < read.vouchers.size(); ++at) {
            const TallyVoucher& voucher = read.vouchers[at];
            if (matched[at] || !typesOfScreen.count(ascii::Lower(voucher.type))) continue;
            DocumentRef ref;
            ref.number = voucher.number;
            ref.date = voucher.date;
            ref.party = voucher.party;
            rows.push_back({ref, "in Tally, matched to no listed document", voucher.key});
        }
        journal_->EndRun();
    } catch (...) {
        journal_.reset();
        throw;
    }
    journal_.reset();
    return rows;
}

std::filesystem::path TransferScreen::SaveReconcileReport(
    const std::vector<ReconcileEntry>& entries) const {
    const std::filesystem::path runs = context_.reportFolder / "runs";
    std::error_code error;
    std::filesystem::create_directories(runs, error);
    const std::filesystem::path path = runs / ("reconcile-" + definition_.Design().name + "-" +
                                               platform::LocalTimestamp() + ".csv");
    std::string text = ReconcileCsvLine(nullptr) + "\n";
    for (const ReconcileEntry& entry : entries) text += ReconcileCsvLine(&entry) + "\n";
    // Written as bytes, the same on every system; never over another file.
    std::FILE* file = platform::CreateNewFile(path);
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    if (!written)
        throw std::runtime_error("cannot write the reconcile report " + platform::PathText(path));
    return path;
}

void TransferScreen::WalkDocuments(bool masters,
                                   const std::function<void(DocumentPipeline&)>& walk) {
    const DateRange dates = Dates();
    const Listing listing(ssdbgItem, listingColumns_);
    std::unique_ptr<DocumentBuilder> builder = definition_.StartRun(context_, listing);
    std::vector<LineQuery> queries = definition_.LineQueries(dates);
    // The lines are read on a connection of their own, so that their queries run while the
    // masters and the first documents are sent.
    std::unique_ptr<SourceConnection> reader;
    if (!queries.empty()) {
        reader = context_.db.OpenReader(context_.config);
        // Its wait for a locked source is not told from the reading thread, but Stop ends it.
        reader->SetWait(
            SourceWait{.onWaiting = nullptr, .giveUp = [this] { return stop_.load(); }});
    }
    LineReader lines(reader.get(), std::move(queries), listing, context_.lineRanges);
    DocumentPipeline documents(
        ssdbgItem.RowCount(), context_.buildAhead,
        // Lines that cannot be read end the run; a document that cannot be built is its own.
        [&](size_t row) { return BuildDocument(*builder, lines.TablesFor(row), row); },
        // A run that ends early does not wait for the line queries.
        [&] { lines.Cancel(); });
    if (masters) {
        for (const MasterStep& step : definition_.Masters(context_, dates)) RunMasterStep(step);
        ReadVouchersInTally();
    }
    walk(documents);
}

std::vector<MissingMasters> TransferScreen::CheckMasters() {
    stop_ = false;
    try {
        return FindMissingMasters();
    } catch (const StopRun&) {
        throw ReadBackError("The check of the masters was stopped");
    }
}

void TransferScreen::CheckMastersBeforeSending() {
    std::vector<MissingMasters> missing;
    try {
        missing = FindMissingMasters();
    } catch (const ReadBackError& e) {
        AppendLog(LogRecord::Kind::Warning, std::string(e.what()) + "; the export goes on");
        return;
    }
    if (missing.empty()) return;
    const std::string& documents = definition_.Design().documents;
    std::string told;
    for (const MissingMasters& kind : missing) {
        const std::string text = MissingMastersText(kind, documents);
        told += (told.empty() ? "" : "; ") + text;
        if (!stopOnMissingMasters) AppendLog(LogRecord::Kind::Warning, text);
    }
    if (stopOnMissingMasters) {
        runEnd_ = RunEnd::MastersMissing;
        stopReason_ = told;
        throw StopRun{};
    }
    AppendLog(LogRecord::Kind::Warning,
              "The export goes on: Tally refuses the " + documents + " that name them");
}

std::vector<MissingMasters> TransferScreen::FindMissingMasters() {
    const std::string& company = context_.config.strCompany;
    NamesByKind inTally;
    for (NamedKind kind : kNamedKinds) {
        const CollectionReply reply =
            ReadCollection(context_.tally, context_.TallyUrl(), MasterNamesQuery(kind, company),
                           &stop_, context_.RequestEncoding());
        if (reply.status == CollectionReply::Status::Stopped) {
            StopBy();
            throw StopRun{};
        }
        if (reply.status != CollectionReply::Status::Read)
            throw ReadBackError(std::string("The ") + NamedKindPlural(kind) +
                                " Tally holds could not be read (" +
                                CollectionStatusText(reply.status) +
                                (reply.description.empty() ? "" : ": " + reply.description) + ")");
        for (const TallyObject& object : reply.objects)
            for (const std::string& name : object.names) AddName(inTally, kind, name);
    }
    MastersCheck check(std::move(inTally));
    // What the run's own masters create, built as they will be sent.
    for (const MasterStep& step : definition_.Masters(context_, Dates())) {
        if (step.query.empty()) {
            check.AddMasters(ImportRequest(context_, step.payload(nullptr)));
            continue;
        }
        for (Recordset rs = context_.db.Open(step.query); !rs.Eof(); rs.MoveNext())
            check.AddMasters(ImportRequest(context_, step.payload(&rs)));
    }
    WalkDocuments(false, [&](DocumentPipeline& documents) {
        for (size_t row = 0; row < ssdbgItem.RowCount(); ++row) {
            // The operator's Stop, not the observer's between-requests question: no request
            // has gone yet.
            if (stop_.load()) {
                StopBy();
                throw StopRun{};
            }
            const BuiltDocument built = documents.Next();
            if (built.kind == BuiltDocument::Kind::Send) check.AddDocument(built.request);
        }
    });
    return check.Missing();
}

void TransferScreen::ReadVouchersInTally() {
    vouchersInTally_.reset();
    toldSentAgain_ = false;
    if (!skipUnchangedInRun_ || !journaling_ || !definition_.Design().hasDates ||
        documentTrust_ == SkipTrust::Refused)
        return;
    VoucherReadBack read =
        ReadVouchers(context_.tally, context_.TallyUrl(), context_.config.strCompany,
                     TallyDateOf(dtpFrom), TallyDateOf(dtpTo), &stop_, context_.RequestEncoding());
    if (read.status == CollectionReply::Status::Stopped) {
        StopBy();
        throw StopRun{};
    }
    if (read.status != CollectionReply::Status::Read) {
        documentTrust_ = SkipTrust::Refused;
        AppendLog(LogRecord::Kind::Warning,
                  "Nothing is skipped in this run: Tally's vouchers could not be read (" +
                      std::string(CollectionStatusText(read.status)) +
                      (read.description.empty() ? "" : ": " + read.description) + ")");
        return;
    }
    vouchersInTally_.emplace();
    for (const TallyVoucher& voucher : read.vouchers) vouchersInTally_->insert(voucher.key);
}

void TransferScreen::RunMasterStep(const MasterStep& step) {
    // Each kind of master is asked of Tally anew: another screen's masters of one kind say
    // nothing of this screen's of another.
    if (masterTrust_ == SkipTrust::Trusted) masterTrust_ = SkipTrust::Untested;
    if (step.query.empty()) {
        SendMaster(ImportRequest(context_, step.payload(nullptr)), step.name);
        return;
    }
    ShowItem("");
    SetFrameCaption("");
    Recordset rs = context_.db.Open(step.query);
    std::vector<std::string> comeAgain;  // names that came with other details, in order
    if (!rs.Eof()) {
        // The bar keeps to the documents; the phase tells how far its masters are.
        const std::string of = " of " + std::to_string(rs.RecordCount());
        for (; !rs.Eof(); rs.MoveNext()) {
            SetFrameCaption(step.caption + " " + std::to_string(rs.AbsolutePosition()) + of);
            std::string name = step.rowName(rs);
            ShowItem(name);
            std::string request = ImportRequest(context_, step.payload(&rs));
            // Tally keeps the first body of a name; another one would only be "already exists"
            // and make the journal flip between the two. The same body again goes as before.
            const std::string digest = BodyDigest(request);
            auto [first, fresh] = mastersOfRun_.try_emplace(name);
            if (fresh) {
                first->second.digest = digest;
                if (step.rowDetail) first->second.detail = step.rowDetail(rs);
            } else if (first->second.digest != digest) {
                if (first->second.others++ == 0) comeAgain.push_back(name);
                if (step.rowDetail && step.rowDetail(rs) != first->second.detail)
                    first->second.otherDetail = true;
                continue;
            }
            SendMaster(std::move(request), name);
        }
    }
    for (const std::string& name : comeAgain) {
        const FirstMaster& first = mastersOfRun_.at(name);
        RunEntry entry;
        entry.kind = EntryKind::Master;
        entry.name = name;
        entry.outcome = Outcome::Skipped;
        const std::string times = std::to_string(first.others + 1);
        entry.message = !first.otherDetail
                            ? name + " comes " + times +
                                  " times with different details in the source; Tally keeps the "
                                  "first"
                            : name + " has " + times +
                                  " addresses in the source; Tally keeps the first (" +
                                  first.detail + ")";
        AppendLog(LogRecord::Kind::Info, entry.message);
        record_.Note(entry);
        CheckReport();
    }
    ShowItem("");
    SetFrameCaption("");
}

BuiltDocument TransferScreen::BuildDocument(DocumentBuilder& builder, LineTables& lines,
                                            size_t row) const {
    const ListedRow listed(ssdbgItem, row, listingColumns_);
    BuiltDocument built;
    built.document = definition_.Describe(listed, context_);
    const std::string& identity = built.document.identity;
    if (journal_ && !identity.empty()) {
        // Once Tally holds a document, it keeps its voucher whatever the document's key becomes.
        auto held = heldDocuments_.find(identity);
        if (held != heldDocuments_.end()) built.keptKey = held->second.key;
    }
    try {
        // No voucher goes to Tally with a date that is none, whichever field carries it.
        if (!built.document.date.empty()) VoucherDate(built.document.date);
        builder.Build(listed, lines, built);
    } catch (const std::exception& e) {
        // One document that cannot be built is that document's outcome, never the run's.
        built.kind = BuiltDocument::Kind::NotSent;
        built.request.clear();
        built.reason = std::string("Not sent: ") + e.what();
    }
    if (journal_ && built.kind == BuiltDocument::Kind::Send)
        JudgeAgainstJournal(heldDocuments_, identity.empty() ? built.document.number : identity,
                            built.master, built);
    return built;
}

void TransferScreen::SendDocuments(DocumentPipeline& documents) {
    long rows = static_cast<long>(ssdbgItem.RowCount());
    SetTotalCount(rows);
    SetProgressRange(rows);
    SetFrameCaption(definition_.Design().frameCaption);
    for (size_t row = 0; row < ssdbgItem.RowCount(); ++row) {
        ssdbgItem.currentRow = row;
        SendDocument(documents.Next(), static_cast<long>(row) + 1);
        // The bar moves when a document is done, as "Current Record" does.
        SetProgress(static_cast<long>(row) + 1);
    }
    for (const RunEntry& entry : NotInTheSource()) {
        AppendLog(KindOf(entry.outcome), entry.message, entry.name);
        record_.Add(entry);
        CheckReport();
    }
}

std::vector<RunEntry> TransferScreen::NotInTheSource() const {
    std::vector<RunEntry> gone;
    if (!journal_ || !definition_.Design().hasDates) return gone;
    const std::string from = dtpFrom.IsoText(), to = dtpTo.IsoText();
    for (const auto& [identity, held] : heldDocuments_) {
        if (held.outcome == Outcome::Unconfirmed || listedIdentities_.count(identity) ||
            held.date < from || held.date > to)
            continue;
        RunEntry entry;
        entry.name = held.number;
        entry.date = held.date;
        entry.outcome = Outcome::NotInSource;
        entry.message = held.number + " (sent " + SentOnDay(held.sentOn) +
                        ") is in Tally but no longer in the source: cancel it in Tally if it was "
                        "deleted";
        gone.push_back(std::move(entry));
    }
    std::sort(gone.begin(), gone.end(), [](const RunEntry& a, const RunEntry& b) {
        return std::tie(a.date, a.name) < std::tie(b.date, b.name);
    });
    return gone;
}

void TransferScreen::SendDocument(const BuiltDocument& built, long handled) {
    const DocumentRef& document = built.document;
    listedIdentities_.insert(document.identity.empty() ? document.number : document.identity);
    ShowItem(document.number);
    for (const std::string& note : built.notes) AppendLog(LogRecord::Kind::Info, note);
    RunEntry entry{EntryKind::Document, document.number,     document.date,
                   document.party,      document.amountSent, document.sourceTotal};
    switch (built.kind) {
        case BuiltDocument::Kind::Send:
            if (built.master)
                Send(Request{RequestForm::Master, "", document.number, built.request},
                     std::move(entry), handled, JournaledOf(document.identity, built));
            else
                SendVoucher(built, handled);
            return;
        case BuiltDocument::Kind::Skip:
            if (built.unchanged && !built.master && vouchersInTally_) {
                // Tally was read: it decides, document by document.
                if (!vouchersInTally_->count(KeyAsTallyReadsIt(built.heldKey))) {
                    if (!toldSentAgain_)
                        AppendLog(LogRecord::Kind::Warning,
                                  document.number +
                                      " is sent again: Tally does not hold it under the key the "
                                      "journal holds (Tally restored from a backup, or the "
                                      "voucher deleted); so is every such document",
                                  document.number);
                    toldSentAgain_ = true;
                    SendVoucher(built, handled);
                    return;
                }
            } else if (built.unchanged && SendInsteadOfSkipping(built.master)) {
                const Outcome outcome =
                    built.master
                        ? Send(Request{RequestForm::Master, "", document.number, built.request},
                               std::move(entry), handled, JournaledOf(document.identity, built))
                        : SendVoucher(built, handled);
                LearnFromProbe(built.master, outcome, document.number);
                return;
            }
            entry.outcome = Outcome::Skipped;
            entry.message = built.reason;
            record_.Add(entry, ssdbgItem.currentRow);
            CheckReport();
            return;
        case BuiltDocument::Kind::NotSent:
            entry.outcome = Outcome::NotSent;
            entry.message = built.reason;
            Record(entry, document.number);
            return;
    }
}

Outcome TransferScreen::SendMaster(std::string request, const std::string& name) {
    RunEntry entry;
    entry.name = name;
    entry.kind = EntryKind::Master;
    BuiltDocument built;
    built.request = std::move(request);
    if (journal_) JudgeAgainstJournal(heldMasters_, name, true, built);
    const bool probe = built.kind == BuiltDocument::Kind::Skip && SendInsteadOfSkipping(true);
    if (built.kind == BuiltDocument::Kind::Skip && !probe) {
        entry.outcome = Outcome::Skipped;
        entry.message = built.reason;
        record_.Add(entry);
        CheckReport();
        return entry.outcome;
    }
    const Journaled journaled = JournaledOf(name, built);
    const Outcome outcome = Send(Request{RequestForm::Master, "", name, std::move(built.request)},
                                 std::move(entry), -1, journaled);
    if (probe) LearnFromProbe(true, outcome, name);
    return outcome;
}

void TransferScreen::LearnFromProbe(bool master, Outcome outcome, const std::string& name) {
    SkipTrust& trust = master ? masterTrust_ : documentTrust_;
    if (trust != SkipTrust::Untested) return;
    // Sent again under what Tally held it as: Tally alters it or says it exists when it holds it,
    // and creates it when it does not.
    if (outcome == Outcome::Altered || outcome == Outcome::AlreadyInTally) {
        trust = SkipTrust::Trusted;
    } else if (outcome == Outcome::Accepted || outcome == Outcome::NewVoucher) {
        // A Tally without our masters holds none of our vouchers either.
        trust = documentTrust_ = SkipTrust::Refused;
        AppendLog(LogRecord::Kind::Warning,
                  "Nothing is skipped in this run: Tally did not hold " + name +
                      ", which the journal says it took (was Tally restored from a backup?)");
    }
}

Outcome TransferScreen::SendVoucher(const BuiltDocument& built, long handled) {
    const DocumentRef& document = built.document;
    RunEntry entry{EntryKind::Document, document.number,     document.date,
                   document.party,      document.amountSent, document.sourceTotal};
    if (!built.key.empty()) {
        auto [earlier, fresh] = documentOfKey_.emplace(built.key, document.number);
        if (!fresh) {
            CheckStop();
            entry.outcome = Outcome::NotSent;
            entry.message = "Not sent: same voucher key as document " + earlier->second +
                            " sent earlier in this run";
            Record(entry, document.number);
            return entry.outcome;
        }
        // The same number, date and party in another source make the same key: Tally would
        // alter that source's voucher.
        if (auto other = keysOfOtherSources_.find(built.key); other != keysOfOtherSources_.end()) {
            CheckStop();
            entry.outcome = Outcome::NotSent;
            entry.message = "Not sent: voucher key " + built.key +
                            " is that of a document of source " + other->second +
                            " in this company; Tally would alter that voucher";
            Record(entry, document.number);
            return entry.outcome;
        }
    }
    return Send(
        Request{RequestForm::Voucher, built.key, document.number, built.request}, std::move(entry),
        handled,
        JournaledOf(document.identity.empty() ? document.number : document.identity, built));
}

void TransferScreen::Record(const RunEntry& entry, const std::string& logName) {
    if (!entry.message.empty()) {
        // Tally's lines come each after a line break of their own.
        std::string text =
            entry.message.starts_with("\r\n") ? entry.message.substr(2) : entry.message;
        AppendLog(KindOf(entry.outcome), std::move(text), logName);
    }
    if (entry.kind == EntryKind::Master)
        record_.Add(entry);
    else
        record_.Add(entry, ssdbgItem.currentRow);
    CheckReport();
}

void TransferScreen::CheckReport() const {
    const std::string& error = record_.Counts().reportError;
    if (!error.empty()) throw RunReportError(error);
}

Outcome TransferScreen::Send(const Request& request, RunEntry entry, long handled,
                             const Journaled& journaled) {
    CheckStop();
    // Nothing goes to Tally without its row in the journal.
    int64_t journalRow = 0;
    if (journaling_)
        journalRow = journal_->Sending(
            {.runId = runId_,
             .screen = definition_.Design().name,
             .kind = entry.kind == EntryKind::Master ? "master" : "document",
             .identity = journaled.identity.empty() ? request.document : journaled.identity,
             .number = request.document,
             .date = JournalDate(entry.date),
             .key = request.key,
             .bodySha256 = journaled.digest.empty() ? BodyDigest(request.body) : journaled.digest});
    ExchangeResult result = sink_->Deliver(request, &stop_);
    entry.outcome = result.outcome;
    entry.message = result.message;
    ReadAgainstJournal(request, result, journaled, entry);
    // A voucher that Tally took but whose amount is not the source's: posted, and shown. A saved
    // one stays saved and says so.
    if ((IsAccepted(entry.outcome) || entry.outcome == Outcome::Saved) &&
        entry.outcome != Outcome::NewVoucher && entry.amountSent && entry.sourceTotal &&
        std::fabs(*entry.amountSent - *entry.sourceTotal) > kLargestRoundOff + 1e-9) {
        if (entry.outcome != Outcome::Saved) entry.outcome = Outcome::Difference;
        entry.message = "Difference from the source: voucher amount " +
                        NumberText(*entry.amountSent) + ", document total " +
                        NumberText(*entry.sourceTotal);
    }
    std::string earlier = journaled.earlier;
    if (!journaled.changedSince.empty() && entry.outcome == Outcome::Altered)
        earlier += request.form == RequestForm::Master ? ": the master in Tally is altered"
                                                       : ": its voucher in Tally is altered";
    // A master Tally kept as it was says so itself.
    if (!earlier.empty() && entry.outcome != Outcome::KeptByTally)
        entry.message =
            earlier + (entry.message.empty() || entry.message[0] == '\r' ? entry.message
                                                                         : "\r\n" + entry.message);
    // The outcome is recorded even when the journal cannot take it; the run ends after that, and
    // the row left "sending" is told as unconfirmed by the next run.
    std::exception_ptr journalFailure;
    if (journaling_) {
        try {
            journal_->Complete(journalRow, entry.outcome, entry.message, result.counters);
        } catch (const JournalError&) {
            journalFailure = std::current_exception();
        }
    }
    if (result.stopped) {
        StopBy();
        Record(entry, entry.name);
        if (journalFailure) std::rethrow_exception(journalFailure);
        throw StopRun{};
    }
    const bool failed = result.transportFailure || result.unreadableRequest;
    failedExchangesInARow_ = failed ? failedExchangesInARow_ + 1 : 0;
    bool reachedTally = result.outcome != Outcome::NotSent;
    if (reachedTally && handled >= 0) SetCurrentCount(handled);
    Record(entry, entry.name);
    if (journalFailure) std::rethrow_exception(journalFailure);
    if (result.notSaved) {
        // A folder that took no file takes no later one either.
        runEnd_ = RunEnd::FilesNotSaved;
        stopReason_ = result.message;
        throw StopRun{};
    }
    if (result.companyNotOpen) {
        // Every further request would meet the same refusal.
        runEnd_ = RunEnd::CompanyNotOpen;
        stopReason_ = "Company '" + context_.config.strCompany +
                      "' is not open in Tally, or its name differs: open it in Tally or correct "
                      "COMPANY in Config.txt";
        throw StopRun{};
    }
    if (failedExchangesInARow_ >= kFailedExchangesToGiveUp) {
        runEnd_ = result.unreadableRequest ? RunEnd::TallyCannotRead : RunEnd::TallyNotAnswering;
        stopReason_ = result.unreadableRequest ? kNotReading : kNotAnswering;
        throw StopRun{};
    }
    return entry.outcome;
}

}  // namespace zentrail
