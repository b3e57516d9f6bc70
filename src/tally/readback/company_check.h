#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "tally/reply_encoding.h"
#include "tally/tally_transport.h"

namespace zentrail {

// Whether the company of the settings is open in Tally, from the list of companies Tally has
// open. An empty company means the one Tally itself selects.
struct CompanyCheck {
    enum class Status {
        NotAsked,  // no Tally to ask (requests go to files only)
        Open,      // the company is open (for an empty one: some company is)
        NotOpen,   // Tally runs without that company open, or without any company open
        NotRead,   // the list could not be read; nothing is known either way
        Stopped,   // the caller's stop ended the check
    };
    Status status = Status::NotAsked;
    std::string company;                     // as asked for
    std::vector<std::string> openCompanies;  // as Tally names them, when read
    std::string description;                 // why the list could not be read
};

// The request that lists the companies open in Tally.
std::string OpenCompaniesRequestText();

CompanyCheck CheckCompany(TallyTransport& transport, const std::string& url,
                          const std::string& company, const std::atomic<bool>* stop,
                          TextEncoding encoding = TextEncoding::Utf8);

// The check in words: "Company 'X' is not open in Tally; open companies: A, B" ...
std::string CompanyCheckText(const CompanyCheck& check);

}  // namespace zentrail
