#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "tally/readback/collection_reader.h"

namespace zentrail {

// A voucher as a list of vouchers shows it: what tells it apart and what the operator checks.
struct TallyVoucher {
    std::string key{};     // the REMOTEID it was imported under; its GUID when it has none
    std::string type{};    // VOUCHERTYPENAME
    std::string date{};    // YYYYMMDD
    std::string number{};  // VOUCHERNUMBER
    std::string party{};   // PARTYLEDGERNAME
    double amount = 0;     // the party's amount, as Tally signs it (a debit is negative)
    bool cancelled = false;
};

// The vouchers Tally holds dated within a period.
struct VoucherReadBack {
    CollectionReply::Status status = CollectionReply::Status::Failed;
    std::string description{};  // what went wrong, when not Read
    std::vector<TallyVoucher> vouchers{};
};

// The export of every voucher dated `from` to `to` (YYYYMMDD) of `company`, with the fields a
// voucher is compared by.
CollectionQuery VoucherQuery(const std::string& company, const std::string& from,
                             const std::string& to);

// Reads the vouchers of the period from the Tally at `url`. Reading never changes anything.
VoucherReadBack ReadVouchers(TallyTransport& transport, const std::string& url,
                             const std::string& company, const std::string& from,
                             const std::string& to, const std::atomic<bool>* stop,
                             TextEncoding encoding = TextEncoding::Utf8);
// The vouchers of an exported collection.
std::vector<TallyVoucher> VouchersOf(const std::vector<TallyObject>& objects);

// The vouchers an import request of ours creates, alters or cancels, as Tally would then list
// them. A request that does not read as XML has none.
std::vector<TallyVoucher> VouchersOfRequest(std::string_view request);

// A voucher key as our requests write it (escaped) as Tally reads and keeps it.
std::string KeyAsTallyReadsIt(std::string_view escapedKey);

// How the voucher Tally holds differs from the one the source makes, one phrase a field:
// "amount 1,181.00 in Tally, 1,180.00 in the source". Empty when they agree. Names compare as
// Tally compares them; amounts by size, to the paisa; a cancelled voucher has no amount.
std::vector<std::string> VoucherDifferences(const TallyVoucher& source, const TallyVoucher& tally);

}  // namespace zentrail
