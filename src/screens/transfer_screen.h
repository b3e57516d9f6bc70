#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "screens/calendar_date.h"
#include "screens/document_pipeline.h"
#include "screens/journal/transfer_journal.h"
#include "screens/masters_check.h"
#include "screens/reconciliation.h"
#include "screens/run_record.h"
#include "screens/screen_context.h"
#include "screens/screen_definition.h"
#include "screens/screen_observer.h"
#include "screens/transfer_grid.h"
#include "tally/request_folder.h"
#include "tally/request_sink.h"

namespace zentrail {

// A listed document that Tally does not hold as the source has it now, and why.
struct PendingDocument {
    DocumentRef document;
    std::string why;
};

// What Tally holds could not be read; the text says why and names the Tally.
class ReadBackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frame every transfer screen shares: controls, reset, Get Data, the export, log, counters,
// the outcome of every request and the closing message. A screen is its definition: queries,
// masters and how one document is built.
class TransferScreen {
public:
    using Design = ScreenDesign;

    // `definition` outlives the screen.
    TransferScreen(ScreenContext context, const ScreenDefinition& definition);
    virtual ~TransferScreen() = default;
    TransferScreen(const TransferScreen&) = delete;
    TransferScreen& operator=(const TransferScreen&) = delete;

    void SetObserver(ScreenObserver* observer) { observer_ = observer ? observer : &silent_; }
    const Design& design() const { return definition_.Design(); }
    const ScreenDefinition& Definition() const { return definition_; }

    // What the window's buttons do.
    void Load();
    // Cancel: clears the listing, the log and the progress, and shows the title again.
    void Reset();
    // Exit: asks the view to close.
    void Exit();
    // Lists the documents of the dates; a failure leaves no rows.
    void GetData();
    // Sends the masters, then every listed document, each to its one outcome.
    void Export();
    void SetDates(const CalendarDate& from, const CalendarDate& to);

    // Ends a running export after the current request, or interrupts the request in progress;
    // interrupts the query of a running Get Data. Safe to call from any thread; a signal
    // handler sets StopFlag() instead, which Get Data sees only between rows and while waiting.
    // `reason` says why when the program stops it ("the program was asked to end (SIGTERM)"):
    // the export's log and report then say "Export stopped: " and it; empty: the operator
    // stopped it. Either way the documents left are "stopped".
    void RequestStop(std::string reason = {});
    // The operator asked to stop: by RequestStop, or through the observer.
    bool StopWanted();
    std::atomic<bool>& StopFlag() { return stop_; }

    // Controls, as a view shows them.
    std::string title;
    CalendarDate dtpFrom;
    CalendarDate dtpTo;
    TransferGrid ssdbgItem;
    bool busy = false;
    // Documents and masters Tally holds unchanged since they were sent are skipped, not sent.
    bool skipUnchanged = false;
    // Masters changed in the source since Tally took them are sent as alterations, so that
    // Tally takes the new details instead of keeping its own copy.
    bool updateMasters = false;
    // The journal may be new although earlier exports left reports or logs beside it: documents
    // corrected since they were sent may then be doubled in Tally.
    bool newJournal = false;

    // The listed documents that Tally does not hold unchanged, by the journal: each is built,
    // nothing is sent. Throws on an error of the source or the journal.
    std::vector<PendingDocument> PendingDocuments();

    // The masters the listed documents name that Tally lacks, by kind, after what the run's own
    // masters create: Tally's names are read, masters and documents built, nothing is sent.
    // Throws ReadBackError when Tally cannot be read (or the check was stopped), and on an error
    // of the source.
    std::vector<MissingMasters> CheckMasters();
    // An export whose documents name masters Tally lacks sends nothing (RunEnd::MastersMissing);
    // otherwise it says so and goes on.
    bool stopOnMissingMasters = false;

    // What rebuilding the journal made of one listed document or voucher.
    struct RebuiltRow {
        DocumentRef document;
        std::string result;  // "rebuilt", "already in the journal", "not in Tally" ...
        std::string key;     // the voucher key Tally holds it under
    };
    // Recreates the journal rows of the listed documents from the vouchers Tally holds in their
    // dates: a document whose number, date and voucher type match one voucher of Tally gets
    // that voucher's key, as taken in by Tally. Rows the journal holds stay. Tally is only
    // read. Throws ReadBackError, JournalError, and on an error of the source.
    std::vector<RebuiltRow> RebuildJournal();

    // Compares the listed documents with the vouchers Tally holds in their dates and with the
    // journal: each is built, nothing is sent, Tally is only read. Throws ReadBackError when
    // Tally cannot be read, and on an error of the source or the journal.
    std::vector<ReconcileEntry> Reconcile();
    // Writes `entries` as CSV to a new file "reconcile-SCREEN-TIME.csv" in the runs folder and
    // gives its path. Throws std::runtime_error when it cannot be written.
    std::filesystem::path SaveReconcileReport(const std::vector<ReconcileEntry>& entries) const;

    const Progress& CurrentProgress() const { return progress_; }
    const std::vector<LogRecord>& Log() const { return log_; }
    // The whole log as the window shows it.
    std::string LogText() const;

    const RunCounts& LastRun() const { return record_.Counts(); }
    const RunRecord& LastRecord() const { return record_; }
    // True when the last Get Data ended on an error (and listed nothing more).
    bool GetDataFailed() const { return getDataFailed_; }
    // True when the operator stopped the last Get Data: it listed nothing, and it is no error.
    bool GetDataStopped() const { return getDataStopped_; }
    static std::string DateDisplayFormat() { return "dd/MM/yyyy"; }

    // The first line of the last export's closing message: the screen's closing text only when
    // the run was clean.
    const std::string& LastHeadline() const { return headline_; }
    // The counts of a run, as its closing message gives them below the headline.
    static std::string ClosingMessage(const RunCounts& run);

private:
    struct StopRun {};
    void ResetControls();
    void CheckStop();
    // Ends the run for the operator's or the program's stop request.
    void StopBy();
    // Why the export stops on a stop request: as RequestStop was given, or the operator's.
    std::string StopRequestReason();
    // Tells the operator when the source is locked by another program, and lets Stop end the
    // wait; tells once what the source's connection has to say of how it is read.
    void WatchSourceLocks();
    // The connection a Stop interrupts while the listing's queries run on it; null: none.
    void SetListingConnection(SourceConnection* connection);
    DateRange Dates() const { return {dtpFrom.QueryText(), dtpTo.QueryText()}; }

    // Step display.
    void SetFrameCaption(const std::string& caption);
    void SetProgress(long value);
    void SetProgressRange(long max);
    void ShowItem(const std::string& text);
    void SetCurrentCount(long count);
    void SetTotalCount(long count);
    void ChangeProgress(const std::function<void(Progress&)>& change);
    void AppendLog(LogRecord::Kind kind, std::string text, std::string document = {});

    // What the journal keeps of a request beside the request itself.
    struct Journaled {
        std::string identity;
        std::string digest;
        std::string earlier;         // what an earlier request of it says of this one
        std::string heldKey{};       // the key Tally holds it under since an earlier request
        std::string changedSince{};  // DD/MM/YYYY: the source changed it since Tally took it
    };
    // The journal's view of a built request.
    static Journaled JournaledOf(const std::string& identity, const BuiltDocument& built);
    // What the reply of a request the journal knew says, in the operator's words: a master that
    // Tally keeps as it was, a voucher Tally created anew under its earlier key.
    static void ReadAgainstJournal(const Request& request, const ExchangeResult& result,
                                   const Journaled& journaled, RunEntry& entry);
    // The documents the journal holds as taken in, dated in the range, that the listing no
    // longer has.
    std::vector<RunEntry> NotInTheSource() const;
    // Opens the journal of the run, refuses one that earlier exports would be missing from,
    // tells what a run that ended early left unconfirmed, and reads what Tally may hold.
    // Throws JournalError.
    void OpenJournal(bool forSending);
    // Reads what Tally holds of the document, builds it, and judges it against that.
    void JudgeAgainstJournal(const HeldRequests& held, const std::string& identity, bool master,
                             BuiltDocument& built) const;

    // Makes the sinks of the run: Tally, the folder of saved requests, or the context's own.
    void OpenSinks();
    // Asks Tally whether it runs before the first request; ends the run when nothing listens.
    void CheckTallyRuns();
    void CheckCompanyOpen(const CompanyCheck& check);
    // Before the first request: tells the masters the documents name that Tally lacks, and
    // ends the run there when asked to.
    void CheckMastersBeforeSending();
    // Throws StopRun when stopped.
    std::vector<MissingMasters> FindMissingMasters();
    // "WHAT could not be read from Tally at HOST:PORT: why (Tally's words)".
    ReadBackError ReadBackFailure(const std::string& what, CollectionReply::Status status,
                                  const std::string& description) const;
    // The export: masters, then the documents built ahead on the pipeline.
    void ExportSteps();
    // Builds the listed documents ahead on a pipeline that `walk` takes them from; with
    // `masters`, the masters are sent while the lines are read.
    void WalkDocuments(bool masters, const std::function<void(DocumentPipeline&)>& walk);
    void RunMasterStep(const MasterStep& step);
    // One listed document; whatever its build throws becomes its outcome.
    BuiltDocument BuildDocument(DocumentBuilder& builder, LineTables& lines, size_t row) const;
    void SendDocuments(DocumentPipeline& documents);
    void SendDocument(const BuiltDocument& built, long handled);

    // Sends one master request; `name` identifies it in the log and the report. Only "already
    // exists" may stand in the reply of an accepted master.
    Outcome SendMaster(std::string request, const std::string& name);
    // Sends a listed document; once it reached Tally, the current count shows `handled`. A
    // second document with a voucher key already sent in this run is not sent; a party amount
    // that differs from the source's total by more than a round-off is sent and reported as a
    // difference.
    Outcome SendVoucher(const BuiltDocument& built, long handled);
    Outcome Send(const Request& request, RunEntry entry, long handled, const Journaled& journaled);
    void Record(const RunEntry& entry, const std::string& logName);
    // Ends the run, before the next request, once the report could not be written.
    void CheckReport() const;
    void Notify(ScreenControl control) { observer_->Changed(control); }
    void ReportError(const std::string& where, long number, const std::string& description);
    void FinishExport();
    void BuildColumns();
    std::unique_ptr<RunReport> OpenReport();

    ScreenContext context_;
    const ScreenDefinition& definition_;
    ScreenObserver silent_;
    ScreenObserver* observer_ = &silent_;
    BoundColumns listingColumns_;  // bound at Get Data
    Progress progress_;
    std::vector<LogRecord> log_;
    std::unique_ptr<TallySink> tallySink_;           // Tally at the settings' address
    std::unique_ptr<RequestFolderSink> folderSink_;  // the run's requests saved to files
    RequestSink* sink_ = nullptr;                    // where this run's requests go
    RunRecord record_;
    std::map<std::string, std::string> documentOfKey_;  // voucher keys sent in this run
    // Voucher keys that another source's documents hold in this company, with that source.
    std::unordered_map<std::string, std::string> keysOfOtherSources_;
    std::unique_ptr<TransferJournal> journal_;  // open while a run or a check lasts
    bool journaling_ = false;  // the run's requests reach Tally and are written to the journal
    int64_t runId_ = 0;
    bool skipUnchangedInRun_ = false;  // the check box as the run began
    bool updateMastersInRun_ = false;
    JournalScope scope_;  // whose documents the run's rows are
    // Whether Tally holds what the journal says it took, as far as skipping depends on it: the
    // first master and the first document that could be skipped are sent, and Tally's replies
    // decide. A Tally restored from a backup may hold the masters and not the vouchers.
    enum class SkipTrust { Untested, Trusted, Refused };
    SkipTrust masterTrust_ = SkipTrust::Untested;
    SkipTrust documentTrust_ = SkipTrust::Untested;
    // Sends a request that could be skipped while Tally is not known to hold its kind; its
    // reply decides whether later ones are skipped.
    bool SendInsteadOfSkipping(bool master) const {
        return (master ? masterTrust_ : documentTrust_) != SkipTrust::Trusted;
    }
    void LearnFromProbe(bool master, Outcome outcome, const std::string& name);
    // With skipping, the keys of the vouchers Tally holds in the run's dates, read once before
    // the first document: a document is skipped only when Tally holds it under its key.
    std::optional<std::unordered_set<std::string>> vouchersInTally_;
    void ReadVouchersInTally();
    bool toldSentAgain_ = false;  // a document unchanged but not in Tally was told
    // Masters of this run by name: the first request's digest and details, and how many other
    // bodies came for the same name.
    struct FirstMaster {
        std::string digest;
        std::string detail;
        int others = 0;
        bool otherDetail = false;  // an other body came with other details too
    };
    std::map<std::string, FirstMaster> mastersOfRun_;
    std::set<std::string> listedIdentities_;  // of the documents of the run, as the journal
                                              // knows them
    HeldRequests heldDocuments_;  // read before the documents are built, unchanged after
    HeldRequests heldMasters_;
    int failedExchangesInARow_ = 0;
    std::string stopReason_;
    RunEnd runEnd_ = RunEnd::Completed;
    std::string headline_;
    std::atomic<bool> stop_{false};
    bool getDataFailed_ = false;
    bool getDataStopped_ = false;
    bool toldSourceNotice_ = false;
    // Guards listingConnection_ and requestedStopReason_ against a Stop from another thread.
    std::mutex listingMutex_;
    SourceConnection* listingConnection_ = nullptr;
    std::string requestedStopReason_;
};

}  // namespace zentrail
