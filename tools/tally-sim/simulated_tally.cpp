#include "tally-sim/simulated_tally.h"

#include <pugixml.hpp>
#include <vector>

#include "tally-sim/books_file.h"
#include "tally-sim/books_json.h"
#include "tally-sim/collection_export.h"
#include "tally-sim/master_import.h"
#include "tally-sim/names.h"
#include "tally-sim/predefined_masters.h"
#include "tally-sim/reply_text.h"
#include "tally-sim/voucher_import.h"

namespace zentrail::sim {

// The parts of an import envelope that matter.
struct ImportRequest {
    std::string company;
    pugi::xml_node data;  // REQUESTDATA
};

namespace {

std::unique_ptr<Books> NewBooks(const std::string& company) {
    auto books = std::make_unique<Books>(company);
    AddPredefinedMasters(*books);
    books->TakeChanges();
    return books;
}

// Parsed as a fragment, so that text beside the root shows instead of being dropped: a
// well-formed document has one root element and nothing but markup beside it.
bool IsOneDocument(const pugi::xml_document& doc) {
    int elements = 0;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element) ++elements;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return false;
    }
    return elements == 1;
}

// ENVELOPE/HEADER/TALLYREQUEST "Import Data" with BODY/IMPORTDATA/REQUESTDESC and REQUESTDATA.
std::optional<ImportRequest> ReadEnvelope(const pugi::xml_document& doc) {
    pugi::xml_node envelope = doc.document_element();
    if (std::string_view(envelope.name()) != "ENVELOPE") return std::nullopt;
    pugi::xml_node request = envelope.child("HEADER").child("TALLYREQUEST");
    if (!request || !SameName(request.child_value(), "Import Data")) return std::nullopt;
    pugi::xml_node import = envelope.child("BODY").child("IMPORTDATA");
    pugi::xml_node description = import.child("REQUESTDESC");
    pugi::xml_node data = import.child("REQUESTDATA");
    if (!description || !data) return std::nullopt;
    ImportRequest read;
    read.company = std::string(
        TrimName(description.child("STATICVARIABLES").child("SVCURRENTCOMPANY").child_value()));
    read.data = data;
    return read;
}

void Count(const ImportOutcome& outcome, ImportCounters& counters,
           std::vector<std::string>& errors) {
    switch (outcome.result) {
        case ImportOutcome::Result::Created:
            ++counters.created;
            if (outcome.masterId) counters.lastMasterId = outcome.masterId;
            if (outcome.voucherId) counters.lastVoucherId = outcome.voucherId;
            break;
        case ImportOutcome::Result::Altered:
            ++counters.altered;
            break;
        case ImportOutcome::Result::Deleted:
            ++counters.deleted;
            break;
        case ImportOutcome::Result::Cancelled:
            ++counters.cancelled;
            break;
        case ImportOutcome::Result::Ignored:
            ++counters.ignored;
            break;
        case ImportOutcome::Result::Failed:
            ++counters.errors;
            errors.push_back(outcome.error);
            break;
    }
}

}  // namespace

SimulatedTally::SimulatedTally(std::optional<std::string> company)
    : books_(NewBooks(company.value_or(kDefaultCompany))) {}

SimulatedTally::SimulatedTally(std::optional<std::string> company,
                               const std::filesystem::path& booksFile)
    : file_(std::make_unique<BooksFile>(booksFile)) {
    std::optional<std::string> stored = file_->Company();
    if (stored && company && !SameName(*stored, *company))
        throw BooksFileError("The books in " + booksFile.string() + " belong to the company '" +
                             *stored + "', not '" + *company + "'");
    if (!stored) {
        stored = company.value_or(kDefaultCompany);
        file_->SetCompany(*stored);
    }
    books_ = NewBooks(*stored);
    file_->LoadInto(*books_);
}

SimulatedTally::~SimulatedTally() = default;

bool SimulatedTally::AsksForExport(std::string_view body) {
    pugi::xml_document doc;
    return doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_fragment,
                           pugi::encoding_auto) &&
           sim::AsksForExport(doc);
}

std::string SimulatedTally::HandleRequest(std::string_view body) {
    if (body.empty()) return RunningReply();
    pugi::xml_document doc;
    if (!doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_fragment,
                         pugi::encoding_auto) ||
        !IsOneDocument(doc))
        return UnknownRequestReply();
    if (sim::AsksForExport(doc)) return Export(doc);
    std::optional<ImportRequest> request = ReadEnvelope(doc);
    if (!request) return UnknownRequestReply();
    std::lock_guard lock(mutex_);
    if (!request->company.empty() && !SameName(request->company, books_->Company()))
        return CompanyReply(request->company);
    return Import(*request);
}

std::string SimulatedTally::Import(const ImportRequest& request) {
    ImportCounters counters;
    std::vector<std::string> errors;
    for (pugi::xml_node message : request.data.children("TALLYMESSAGE")) {
        for (pugi::xml_node object : message.children()) {
            if (object.type() != pugi::node_element) continue;
            ImportOutcome outcome;
            std::string_view tag = object.name();
            if (tag == "VOUCHER")
                outcome = ImportVoucher(object, *books_);
            else if (std::optional<MasterKind> kind = MasterKindFromTag(tag))
                outcome = ImportMaster(object, *kind, *books_);
            else
                outcome.result = ImportOutcome::Result::Ignored;  // as Tally does with the unknown
            Count(outcome, counters, errors);
        }
    }
    Books::Changes changes = books_->TakeChanges();
    if (file_) {
        try {
            file_->Save(*books_, changes);
        } catch (const std::exception& error) {
            // Nothing of this request reached the file: forget it in memory too.
            ReloadFromFile();
            ImportCounters failed;
            failed.errors = 1;
            return ImportReply({std::string("The books could not be saved: ") + error.what()},
                               failed);
        }
    }
    return ImportReply(errors, counters);
}

std::string SimulatedTally::Export(const pugi::xml_document& doc) const {
    const std::optional<ExportRequest> request = ReadExportRequest(doc);
    if (!request) return UnknownRequestReply();
    std::lock_guard lock(mutex_);
    if (!request->company.empty() && !SameName(request->company, books_->Company()))
        return CompanyReply(request->company);
    return CollectionReplyText(*request, *books_).value_or(UnknownRequestReply());
}

size_t SimulatedTally::ForgetLastVouchers(size_t count) {
    std::lock_guard lock(mutex_);
    std::vector<int64_t> last;
    const auto& vouchers = books_->Vouchers();
    for (auto it = vouchers.rbegin(); it != vouchers.rend() && last.size() < count; ++it)
        last.push_back(it->first);
    for (int64_t id : last) books_->RemoveVoucher(id);
    SaveChanges();
    return last.size();
}

bool SimulatedTally::AlterVoucherByHand(std::string_view number) {
    std::lock_guard lock(mutex_);
    for (const auto& [id, held] : books_->Vouchers()) {
        if (held.number != number) continue;
        Voucher altered = held;
        VoucherEntry* party = nullptr;
        VoucherEntry* other = nullptr;
        for (VoucherEntry& entry : altered.entries) {
            if (!party && !entry.inventory && SameName(entry.name, altered.party))
                party = &entry;
            else if (!other)
                other = &entry;
        }
        if (!party || !other) return false;
        const double change = party->amount < 0 ? -1.0 : 1.0;
        party->amount += change;
        other->amount -= change;
        books_->PutVoucher(std::move(altered));
        SaveChanges();
        return true;
    }
    return false;
}

void SimulatedTally::SaveChanges() {
    Books::Changes changes = books_->TakeChanges();
    if (file_) file_->Save(*books_, changes);
}

void SimulatedTally::ReloadFromFile() {
    auto books = NewBooks(books_->Company());
    file_->LoadInto(*books);
    books_ = std::move(books);
}

nlohmann::json SimulatedTally::BooksJson() const {
    std::lock_guard lock(mutex_);
    return BooksToJson(*books_);
}

}  // namespace zentrail::sim
