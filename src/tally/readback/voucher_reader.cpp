#include "tally/readback/voucher_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <pugixml.hpp>

#include "common/ascii.h"
#include "tally/number_text.h"
#include "tally/xml_escape.h"

namespace zentrail {

namespace {

constexpr double kPaisa = 0.005;

// Tally's sign rule: every leading "-" flips the sign, so "-5" is a debit and "--5" a credit.
double SignedAmount(std::string_view text) {
    std::string trimmed = TrimBlanks(text);
    std::string_view rest = trimmed;
    double sign = 1;
    while (!rest.empty() && rest.front() == '-') {
        sign = -sign;
        rest.remove_prefix(1);
    }
    return sign * ReadNumber(rest);
}

bool IsYes(std::string_view text) { return ascii::EqualNoCase(TrimBlanks(text), "Yes"); }

std::string Field(const TallyObject& object, const char* name) {
    auto found = object.fields.find(name);
    return found == object.fields.end() ? std::string() : TrimBlanks(found->second);
}

std::string AmountText(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::fabs(amount));
    return text;
}

void Differs(std::vector<std::string>& out, const char* what, const std::string& tally,
             const std::string& source) {
    out.push_back(std::string(what) + " " + (tally.empty() ? "none" : "'" + tally + "'") +
                  " in Tally, " + (source.empty() ? "none" : "'" + source + "'") +
                  " in the source");
}

// Days since 1970-01-01 of a YYYYMMDD text; nothing for any other text.
std::optional<long> DayNumber(std::string_view text) {
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const long y0 = std::stol(std::string(text.substr(0, 4)));
    const unsigned m = static_cast<unsigned>(std::stol(std::string(text.substr(4, 2))));
    const unsigned d = static_cast<unsigned>(std::stol(std::string(text.substr(6, 2))));
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // The civil-from-days inverse of the Gregorian calendar (H. Hinnant's algorithm).
    const long y = m <= 2 ? y0 - 1 : y0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

struct Civil {
    long year;
    unsigned month, day;
};

Civil CivilOf(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<long>(yoe) + era * 400 + (month <= 2), month, day};
}

std::string DayText(long days) {
    const Civil civil = CivilOf(days);
    char text[48];
    std::snprintf(text, sizeof text, "%04ld%02u%02u", civil.year, civil.month, civil.day);
    return text;
}

// The first day of the month of `days`.
long MonthStart(long days) { return days - static_cast<long>(CivilOf(days).day) + 1; }

}  // namespace

CollectionQuery VoucherQuery(const std::string& company, const std::string& from,
                             const std::string& to) {
    return {.name = "Zentrail Vouchers",
            .objectType = "Voucher",
            .fetch = {"Date", "VoucherTypeName", "VoucherNumber", "PartyLedgerName", "Amount",
                      "IsCancelled", "GUID"},
            .company = company,
            .fromDate = from,
            .toDate = to};
}

std::vector<TallyVoucher> VouchersOf(const std::vector<TallyObject>& objects) {
    std::vector<TallyVoucher> vouchers;
    for (const TallyObject& object : objects) {
        if (object.tag != "VOUCHER") continue;
        TallyVoucher voucher;
        auto remoteId = object.attributes.find("REMOTEID");
        voucher.key = remoteId != object.attributes.end() && !remoteId->second.empty()
                          ? remoteId->second
                          : Field(object, "GUID");
        voucher.type = Field(object, "VOUCHERTYPENAME");
        if (voucher.type.empty())
            if (auto type = object.attributes.find("VCHTYPE"); type != object.attributes.end())
                voucher.type = type->second;
        voucher.date = Field(object, "DATE");
        voucher.number = Field(object, "VOUCHERNUMBER");
        voucher.party = Field(object, "PARTYLEDGERNAME");
        voucher.amount = SignedAmount(Field(object, "AMOUNT"));
        voucher.cancelled = IsYes(Field(object, "ISCANCELLED"));
        vouchers.push_back(std::move(voucher));
    }
    return vouchers;
}

VoucherReadBack ReadVouchers(TallyTransport& transport, const std::string& url,
                             const std::string& company, const std::string& from,
                             const std::string& to, const std::atomic<bool>* stop,
                             TextEncoding encoding) {
    VoucherReadBack read;
    read.status = CollectionReply::Status::Read;
    const std::optional<long> first = DayNumber(from), last = DayNumber(to);
    if (!first || !last) {
        CollectionReply reply =
            ReadCollection(transport, url, VoucherQuery(company, from, to), stop, encoding);
        read.status = reply.status;
        read.description = std::move(reply.description);
        if (reply.status == CollectionReply::Status::Read)
            read.vouchers = VouchersOf(reply.objects);
        return read;
    }
    // A year of vouchers is more than one reply holds: the period is read a month at a time,
    // as peers that read Tally do, and a part still too large in halves, down to one day. So
    // only one part's reply is held at once.
    std::vector<std::pair<long, long>> parts;  // last first, taken from the back
    for (long end = *last; end >= *first;) {
        const long start = std::max(*first, MonthStart(end));
        parts.emplace_back(start, end);
        end = start - 1;
    }
    while (!parts.empty()) {
        const auto [start, end] = parts.back();
        parts.pop_back();
        CollectionReply reply = ReadCollection(
            transport, url, VoucherQuery(company, DayText(start), DayText(end)), stop, encoding);
        if (reply.status == CollectionReply::Status::TooLarge && start < end) {
            const long middle = start + (end - start) / 2;
            parts.emplace_back(middle + 1, end);
            parts.emplace_back(start, middle);
            continue;
        }
        if (reply.status != CollectionReply::Status::Read) {
            read.status = reply.status;
            read.description = DayText(start) + " to " + DayText(end) + ": " + reply.description;
            read.vouchers.clear();
            return read;
        }
        std::vector<TallyVoucher> part = VouchersOf(reply.objects);
        read.vouchers.insert(read.vouchers.end(), std::make_move_iterator(part.begin()),
                             std::make_move_iterator(part.end()));
    }
    return read;
}

std::vector<TallyVoucher> VouchersOfRequest(std::string_view request) {
    std::vector<TallyVoucher> vouchers;
    pugi::xml_document doc;
    if (!doc.load_buffer(request.data(), request.size(), pugi::parse_default, pugi::encoding_utf8))
        return vouchers;
    for (pugi::xpath_node found : doc.select_nodes("//TALLYMESSAGE/VOUCHER")) {
        const pugi::xml_node node = found.node();
        TallyVoucher voucher;
        voucher.key = node.attribute("REMOTEID").value();
        voucher.type = TrimBlanks(node.child_value("VOUCHERTYPENAME"));
        if (voucher.type.empty()) voucher.type = node.attribute("VCHTYPE").value();
        voucher.date = TrimBlanks(node.child_value("DATE"));
        voucher.number = TrimBlanks(node.child_value("VOUCHERNUMBER"));
        voucher.party = TrimBlanks(node.child_value("PARTYLEDGERNAME"));
        voucher.cancelled = IsYes(node.child_value("ISCANCELLED")) ||
                            ascii::EqualNoCase(node.attribute("ACTION").value(), "Cancel");
        for (pugi::xml_node entry : node.children()) {
            const std::string_view tag = entry.name();
            if (tag != "ALLLEDGERENTRIES.LIST" && tag != "LEDGERENTRIES.LIST") continue;
            if (!ascii::EqualNoCase(TrimBlanks(entry.child_value("LEDGERNAME")), voucher.party))
                continue;
            voucher.amount = SignedAmount(entry.child_value("AMOUNT"));
            break;
        }
        vouchers.push_back(std::move(voucher));
    }
    return vouchers;
}

std::string KeyAsTallyReadsIt(std::string_view escapedKey) {
    // Read as the attribute it is sent in, so that entities and references decode as Tally
    // decodes them.
    const std::string element = "<k v=\"" + std::string(escapedKey) + "\"/>";
    pugi::xml_document doc;
    if (!doc.load_buffer(element.data(), element.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::string(escapedKey);
    return doc.child("k").attribute("v").value();
}

std::vector<std::string> VoucherDifferences(const TallyVoucher& source, const TallyVoucher& tally) {
    std::vector<std::string> differences;
    if (tally.date != source.date) Differs(differences, "date", tally.date, source.date);
    if (!ascii::EqualNoCase(tally.type, source.type))
        Differs(differences, "voucher type", tally.type, source.type);
    if (tally.number != source.number) Differs(differences, "number", tally.number, source.number);
    if (!ascii::EqualNoCase(tally.party, source.party))
        Differs(differences, "party", tally.party, source.party);
    if (tally.cancelled != source.cancelled)
        differences.push_back(tally.cancelled ? "cancelled in Tally, not in the source"
                                              : "not cancelled in Tally, cancelled in the source");
    else if (!source.cancelled &&
             std::fabs(std::fabs(tally.amount) - std::fabs(source.amount)) > kPaisa)
        differences.push_back("amount " + AmountText(tally.amount) + " in Tally, " +
                              AmountText(source.amount) + " in the source");
    return differences;
}

}  // namespace zentrail
