#pragma once

#include <string>

#include "screens/run_record.h"
#include "screens/screen_observer.h"

namespace zentrail {

// What the headline of a run needs beyond its counts.
struct HeadlineWords {
    std::string closingText;  // the screen's own words for a clean run: "Sales Transferrd"
    std::string documents{"documents"};  // the listed documents, plural: "invoices"
    std::string tallyAddress{};          // HOST:PORT
    std::string company{};               // COMPANY of the settings
};

// The first line of a run's closing message and its icon. The screen's closing text and the
// information icon only when everything was taken in by Tally (or skipped by its rules);
// otherwise what went wrong first, in words, with a warning or error icon.
struct RunHeadline {
    ScreenMessage::Icon icon = ScreenMessage::Icon::Information;
    std::string text;
};

RunHeadline Headline(const RunCounts& run, const HeadlineWords& words);

}  // namespace zentrail
