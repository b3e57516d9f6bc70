#pragma once

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tally/readback/collection_request.h"
#include "tally/reply_encoding.h"
#include "tally/tally_transport.h"

namespace zentrail {

// One object of an exported collection, as Tally wrote it.
struct TallyObject {
    std::string tag;                                  // LEDGER, STOCKITEM, COMPANY, VOUCHER ...
    std::vector<std::string> names;                   // its name first, then its aliases
    std::map<std::string, std::string> fields;        // each child element that holds only text
    std::map<std::string, std::string> attributes{};  // REMOTEID, VCHTYPE ...
};

// How reading one collection ended.
struct CollectionReply {
    enum class Status {
        Read,            // the collection came back; `objects` holds it, maybe empty
        NotRunning,      // nothing answered at the address
        Failed,          // the exchange broke off or timed out
        Stopped,         // the caller's stop ended it
        CompanyNotOpen,  // Tally could not select the company named in the request
        Refused,         // Tally answered with an error, or did not understand the request
        Unreadable,      // the reply is not a collection Tally exports
        TooLarge,        // the reply grew past what one exchange reads: ask for less
    };
    Status status = Status::Failed;
    std::string description;  // what went wrong, in words, when not Read
    std::vector<TallyObject> objects;
};

// What a status means, for messages: "the exchange broke off" ...
const char* CollectionStatusText(CollectionReply::Status status);

// Reads one exchange's reply, in UTF-8 or UTF-16, with or without Tally's envelope.
CollectionReply ParseCollectionReply(const HttpResult& http);

// Sends `query` to the Tally at `url` in `encoding` and reads its reply. Reading never changes
// anything in Tally.
CollectionReply ReadCollection(TallyTransport& transport, const std::string& url,
                               const CollectionQuery& query, const std::atomic<bool>* stop,
                               TextEncoding encoding = TextEncoding::Utf8);

}  // namespace zentrail
