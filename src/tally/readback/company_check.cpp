#include "tally/readback/company_check.h"

#include <algorithm>

#include "common/ascii.h"
#include "tally/readback/collection_reader.h"
#include "tally/xml_escape.h"

namespace zentrail {

namespace {

CollectionQuery OpenCompaniesQuery() { return {"Zentrail Open Companies", "Company", {"Name"}}; }

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

std::string OpenCompaniesRequestText() { return CollectionRequestText(OpenCompaniesQuery()); }

CompanyCheck CheckCompany(TallyTransport& transport, const std::string& url,
                          const std::string& company, const std::atomic<bool>* stop,
                          TextEncoding encoding) {
    CompanyCheck check;
    check.company = TrimBlanks(company);
    const CollectionReply reply =
        ReadCollection(transport, url, OpenCompaniesQuery(), stop, encoding);
    if (reply.status == CollectionReply::Status::Stopped) {
        check.status = CompanyCheck::Status::Stopped;
        return check;
    }
    if (reply.status != CollectionReply::Status::Read) {
        check.status = CompanyCheck::Status::NotRead;
        check.description = CollectionStatusText(reply.status);
        if (!reply.description.empty()) check.description += ": " + reply.description;
        return check;
    }
    for (const TallyObject& object : reply.objects)
        if (!object.names.empty()) check.openCompanies.push_back(object.names.front());
    // Tally selects a company by its name without regard to case.
    const bool open = check.company.empty()
                          ? !check.openCompanies.empty()
                          : std::any_of(check.openCompanies.begin(), check.openCompanies.end(),
                                        [&](const std::string& name) {
                                            return ascii::EqualNoCase(name, check.company);
                                        });
    check.status = open ? CompanyCheck::Status::Open : CompanyCheck::Status::NotOpen;
    return check;
}

std::string CompanyCheckText(const CompanyCheck& check) {
    const std::string open = NameList(check.openCompanies);
    switch (check.status) {
        case CompanyCheck::Status::NotAsked:
            return "No Tally was asked which companies it has open";
        case CompanyCheck::Status::Stopped:
            return "The check of the companies open in Tally was stopped";
        case CompanyCheck::Status::NotRead:
            return "The companies open in Tally could not be read (" + check.description + ")";
        case CompanyCheck::Status::Open:
            if (!check.company.empty())
                return "Company " + Quoted(check.company) + " is open in Tally";
            if (check.openCompanies.size() == 1)
                return "COMPANY is empty: Tally uses its one open company " +
                       Quoted(check.openCompanies.front());
            return "COMPANY is empty: Tally uses the company selected in it; open companies: " +
                   open;
        case CompanyCheck::Status::NotOpen:
            if (check.openCompanies.empty())
                return check.company.empty() ? std::string("No company is open in Tally")
                                             : "Company " + Quoted(check.company) +
                                                   " is not open in Tally; no company is open";
            return "Company " + Quoted(check.company) +
                   " is not open in Tally; open companies: " + open;
    }
    return {};
}

}  // namespace zentrail
