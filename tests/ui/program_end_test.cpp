// The desktop program asked to end from outside its windows (SIGTERM at a log-out) while an
// export runs: the run stops after its current request as on Stop, its report is finished, its
// closing message goes to the log instead of a box nobody would answer, and the program quits.

#include "ui/program_end.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <csignal>

#include "screens/screen_registry.h"
#include "support/tally_sim_process.h"
#include "ui/message_box.h"
#include "ui_test_support.h"

using zentrail::testing::DemoProgram;
using zentrail::testing::GeneratedDemo;
using zentrail::testing::RunAndWait;
using zentrail::testing::TallySimProcess;
using zentrail::ui::TransferWindow;

namespace {

// The status the event loop ends with when nothing ends it in time.
constexpr int kNotEnded = 99;

// Runs the program's event loop until something ends it; its exit status.
int RunEventLoop() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kNotEnded); });
    guard.start(60'000);
    return QCoreApplication::exec();
}

}  // namespace

class ProgramEndTest : public QObject {
    Q_OBJECT

private slots:
    void termDuringAnExportStopsItInOrderThenQuits() {
        const GeneratedDemo demo(40, 7, "ui-program-end");
        // Each request waits long: the export is surely running when the signal comes.
        TallySimProcess sim({"--company", zentrail::testing::kDemoCompany, "--delay-ms", "400"});
        DemoProgram program(demo, sim.Port());
        zentrail::ui::RecordShownBoxes shown;
        const zentrail::ui::ProgramEnd end;
        auto window =
            std::make_unique<TransferWindow>(zentrail::CreateScreen("item", program.Context()));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QVERIFY(RunAndWait(*window, window->cmdGetData));
        const long listed = static_cast<long>(window->Screen().ssdbgItem.RowCount());
        QVERIFY(listed > 3);

        QTest::mouseClick(window->cmdExport, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->lblRecCurr->text().toInt() >= 1, 30'000);
        QVERIFY(window->Running());
        ::kill(::getpid(), SIGTERM);
        QCOMPARE(RunEventLoop(), 0);

        QVERIFY(!window->Running());
        const zentrail::RunCounts& run = window->Screen().LastRun();
        QVERIFY(run.stopped);
        QCOMPARE(QString::fromStdString(run.stopReason),
                 QString("Export stopped: the program was asked to end (SIGTERM)"));
        // The documents left are "stopped", as after the operator's Stop.
        QVERIFY(run.documents.stopped > 0);
        QCOMPARE(run.documents.Total(), listed);
        QCOMPARE(run.documents.notSent, 0L);
        // No box waits for an answer; the closing message is in the log.
        QCOMPARE(shown.Boxes().size(), size_t{0});
        const QString log = window->LogText();
        QVERIFY2(log.contains("Export stopped: the program was asked to end (SIGTERM)"),
                 qPrintable(log));
        QVERIFY2(log.contains(QString("The run was stopped because the program was asked to end: "
                                      "%1 of %2 items not sent")
                                  .arg(run.documents.stopped)
                                  .arg(listed)),
                 qPrintable(log));

        // The report is whole: a line for every listed document, the stopped ones too.
        QFile report(QString::fromStdString(run.reportPath));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        QVERIFY(text.endsWith("\r\n"));
        QVERIFY2(text.contains("\r\nrun,,,,,,ended,The run was stopped because the program"),
                 "the report ends with the run's headline");
        QCOMPARE(static_cast<long>(text.count("\r\ndocument,")), run.documents.Total());
        QCOMPARE(static_cast<long>(text.count(",not sent because stopped,")),
                 run.documents.stopped + run.masters.stopped);
    }

    // With nothing running, the program simply ends.
    void termWithNothingRunningQuits() {
        const zentrail::ui::ProgramEnd end;
        ::kill(::getpid(), SIGINT);
        QCOMPARE(RunEventLoop(), 0);
    }
};

QTEST_MAIN(ProgramEndTest)
#include "program_end_test.moc"
