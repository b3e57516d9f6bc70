#include "screens/run_headline.h"

#include <gtest/gtest.h>

namespace zentrail {
namespace {

using Icon = ScreenMessage::Icon;

RunCounts Listed(long listed) {
    RunCounts run;
    run.listed = listed;
    return run;
}

// Every way a run can end, against the first line an operator reads and its icon.
TEST(RunHeadline, SaysHowTheRunEndedAndNeverFlatters) {
    const HeadlineWords words{.closingText = "Sales Transferrd",
                              .documents = "invoices",
                              .tallyAddress = "127.0.0.1:9000",
                              .company = "Kaveri Traders"};
    struct Case {
        const char* name;
        RunCounts run;
        Icon icon;
        std::string text;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, RunCounts run, Icon icon, std::string text) {
        cases.push_back({name, std::move(run), icon, std::move(text)});
    };
    {
        RunCounts run = Listed(131);
        run.documents.accepted = 100;
        run.documents.altered = 20;
        run.documents.skipped = 11;
        run.masters.alreadyInTally = 40;
        add("all clean", run, Icon::Information, "Sales Transferrd");
    }
    {
        RunCounts run = Listed(131);
        run.stopped = true;
        run.end = RunEnd::TallyNotRunning;
        run.documents.notSent = 131;
        add("Tally down", run, Icon::Critical,
            "Nothing was sent: Tally is not running at 127.0.0.1:9000");
    }
    {
        RunCounts run = Listed(131);
        run.stopped = true;
        run.end = RunEnd::CompanyNotOpen;
        run.documents.tallyErrors = 1;
        run.documents.notSent = 130;
        add("company not open", run, Icon::Critical,
            "Company 'Kaveri Traders' is not open in Tally: nothing was posted");
    }
    {
        RunCounts run = Listed(131);
        run.documents.accepted = 4;
        run.documents.tallyErrors = 127;
        add("Tally errors", run, Icon::Critical, "127 of 131 invoices were not accepted by Tally");
    }
    {
        RunCounts run = Listed(131);
        run.documents.accepted = 130;
        run.documents.unconfirmed = 1;
        add("unconfirmed", run, Icon::Critical,
            "1 of 131 invoices are unconfirmed: Tally may hold them");
    }
    {
        RunCounts run = Listed(131);
        run.stopped = true;
        run.end = RunEnd::StoppedByOperator;
        run.documents.accepted = 91;
        run.documents.stopped = 40;
        add("stopped by the operator", run, Icon::Warning,
            "The run was stopped by the operator: 40 of 131 invoices not sent");
    }
    {
        RunCounts run = Listed(131);
        run.stopped = true;
        run.end = RunEnd::StoppedBySignal;
        run.documents.stopped = 131;
        add("stopped by a signal", run, Icon::Warning,
            "The run was stopped because the program was asked to end: 131 of 131 invoices not "
            "sent");
    }
    {
        RunCounts run = Listed(131);
        run.stopped = true;
        run.end = RunEnd::TallyNotAnswering;
        run.documents.accepted = 10;
        run.documents.notSent = 121;
        add("stopped by a rule", run, Icon::Critical,
            "The run was stopped: 121 of 131 invoices not sent");
    }
    {
        RunCounts run = Listed(131);
        run.documents.accepted = 129;
        run.documents.differences = 2;
        add("differences", run, Icon::Warning,
            "2 of 131 invoices were sent with differences from the source");
    }
    {
        RunCounts run = Listed(131);
        run.documents.accepted = 131;
        run.masters.keptByTally = 1;
        add("a master Tally kept", run, Icon::Warning,
            "1 master changed in the source: Tally keeps its own copy");
    }
    {
        RunCounts run = Listed(131);
        run.documents.accepted = 131;
        run.documents.notInSource = 1;
        add("no longer in the source", run, Icon::Warning,
            "Invoices in Tally but no longer in the source: 1");
    }
    {
        RunCounts run = Listed(131);
        run.documents.accepted = 130;
        run.documents.newVouchers = 1;
        add("created anew", run, Icon::Warning,
            "1 of 131 invoices were created anew in Tally: their earlier vouchers are gone or "
            "renamed");
    }
    {
        RunCounts run = Listed(0);
        run.failed = true;
        run.end = RunEnd::Failed;
        add("an error before anything was listed", run, Icon::Critical,
            "The run ended on an error");
    }
    for (const Case& c : cases) {
        const RunHeadline headline = Headline(c.run, words);
        EXPECT_EQ(headline.text, c.text) << c.name;
        EXPECT_EQ(headline.icon, c.icon) << c.name;
        EXPECT_EQ(headline.icon == Icon::Information, c.run.Clean()) << c.name;
    }
}

}  // namespace
}  // namespace zentrail
