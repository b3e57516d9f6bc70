#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "tally-sim/books.h"

namespace zentrail::sim {

class BooksFile;

inline constexpr const char* kDefaultCompany = "Zentrail Demo";

// A Tally server without the network: takes the body of one HTTP request and gives the text
// Tally would answer, keeping the company's books. Safe to call from several threads.
class SimulatedTally {
public:
    // Books in memory only; nullopt company means kDefaultCompany.
    explicit SimulatedTally(std::optional<std::string> company = std::nullopt);
    // Books kept in a SQLite file. A new file takes the given company (or the default); an
    // existing file keeps its own, and naming a different one throws BooksFileError.
    SimulatedTally(std::optional<std::string> company, const std::filesystem::path& booksFile);
    ~SimulatedTally();
    SimulatedTally(const SimulatedTally&) = delete;
    SimulatedTally& operator=(const SimulatedTally&) = delete;

    std::string HandleRequest(std::string_view body);
    // Whether `body` asks to read the books (an export request) rather than to import.
    static bool AsksForExport(std::string_view body);
    nlohmann::json BooksJson() const;

    // What happens to a company outside the program, for tests and demos; kept in the books
    // file. Tally restored from a backup taken before its last `count` vouchers came: they are
    // gone. Returns how many went.
    size_t ForgetLastVouchers(size_t count);
    // The voucher numbered `number` altered by hand: its party's amount 1.00 larger, the first
    // other entry taking the difference. False when no voucher has that number.
    bool AlterVoucherByHand(std::string_view number);
    const std::string& Company() const { return books_->Company(); }

private:
    std::string Import(const struct ImportRequest& request);
    // Reading never changes the books.
    std::string Export(const pugi::xml_document& doc) const;
    void ReloadFromFile();
    // Keeps what changed in the books file, when there is one.
    void SaveChanges();

    mutable std::mutex mutex_;
    std::unique_ptr<Books> books_;
    std::unique_ptr<BooksFile> file_;
};

}  // namespace zentrail::sim
