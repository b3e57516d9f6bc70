// Start-up: the settings, then the source connection, then the main window; a failure is shown
// with its number and description and the program ends without a main window.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "tally/http_client.h"
#include "ui/about_window.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/on_screen.h"
#include "ui/program_start.h"
#include "ui/settings_dialog.h"
#include "ui_test_support.h"

using zentrail::ui::MessageBox;

namespace {

// What the first window of a first start was, as the operator saw it.
struct FirstWindow {
    bool settingsDialog = false;
    size_t boxesBefore = 0;
    QString file;
    QString runs;
    QString error;  // why saving was refused, if it was
};

QString LabelText(const QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(name);
    return label ? label->text() : QString("(no %1)").arg(name);
}

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

private:
    // What the operator was told during each test.
    zentrail::ui::RecordShownBoxes shown_;
    QTemporaryDir dir_;
    std::unique_ptr<zentrail::testing::GeneratedDemo> demo_;

    std::string WriteConfig(const QString& name, const std::string& text) {
        std::string path = dir_.filePath(name).toStdString();
        std::ofstream(path) << text;
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        demo_ = std::make_unique<zentrail::testing::GeneratedDemo>(3, 5, "ui-start");
    }

    void init() { shown_.Clear(); }

    void failureIsShownBeforeTheProgramEnds_data() {
        QTest::addColumn<QString>("configOption");
        QTest::addColumn<QString>("expected");  // pattern of the box's text
        QTest::newRow("missing database")
            << QString::fromStdString(WriteConfig(
                   "missing-db.txt", "SERVER:127.0.0.1\nPORT:9000\nSQL_ODBC:" +
                                         dir_.filePath("no-such.db").toStdString() + "\n"))
            << "^No database file at .*/no-such\\.db \\(SQL_ODBC in .*/missing-db\\.txt\\)\nError "
               "-?[0-9]+: .+";
        QTest::newRow("port that is not a number")
            << QString::fromStdString(WriteConfig(
                   "bad-port.txt", "SERVER:127.0.0.1\nPORT:90o0\nSQL_ODBC:" + demo_->Path() + "\n"))
            << "^Error 3: PORT \"90o0\" is not a port number from 1 to 65535$";
        QTest::newRow("server with a path")
            << QString::fromStdString(
                   WriteConfig("bad-server.txt",
                               "SERVER:tally/import\nPORT:9000\nSQL_ODBC:" + demo_->Path() + "\n"))
            << "^Error 3: SERVER \"tally/import\" is not a host name, .+";
        QTest::newRow("no such configuration file")
            << dir_.filePath("absent/Config.txt")
            << "^Error 2: Configuration file not found: .*absent/Config.txt$";
        QTest::newRow("configuration file is a folder")
            << dir_.path() << "^Error 1: Cannot read the configuration file .+";
    }

    void failureIsShownBeforeTheProgramEnds() {
        QFETCH(QString, configOption);
        QFETCH(QString, expected);
        zentrail::HttpClient tally;
        zentrail::ui::StartedProgram program;
        MessageBox::SetNextAnswer(QMessageBox::Ok);
        int status = zentrail::ui::StartProgram(configOption.toStdString(), tally, program);
        QVERIFY(status != 0);
        QVERIFY(!program.window);
        QVERIFY(!program.session);
        QCOMPARE(shown_.Boxes().size(), size_t{1});
        const MessageBox::Shown& box = shown_.Boxes()[0];
        QCOMPARE(box.icon, MessageBox::Icon::Critical);
        QCOMPARE(box.title, QString("Zentrail"));
        QVERIFY2(QRegularExpression(expected).match(box.text).hasMatch(), qPrintable(box.text));
    }

    // An installed program run for the first time: no --config and no Config.txt in the user's
    // folder. The settings dialog comes before the source is opened, and whatever it saved is
    // what the program starts with; a cancelled dialog leaves the defaults, as before.
    void firstStartAsksForTheSettingsBeforeOpeningTheSource_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }

    void firstStartAsksForTheSettingsBeforeOpeningTheSource() {
        QFETCH(bool, save);
        const std::filesystem::path root =
            dir_.filePath(save ? "first-saved" : "first-cancelled").toStdString();
        const std::filesystem::path file = root / "home" / "zentrail" / "Config.txt";
        zentrail::ui::ProgramStartOptions options;
        options.facts = zentrail::SettingsFacts{root / "bin", false, true, file.parent_path()};

        FirstWindow first;
        zentrail::ui::WhenNextModalShown([&](QWidget& window) {
            auto* dialog = qobject_cast<zentrail::ui::SettingsDialog*>(&window);
            first.settingsDialog = dialog != nullptr;
            first.boxesBefore = shown_.Boxes().size();
            first.file = LabelText(window, "lblConfigFile");
            first.runs = LabelText(window, "runsFolderLabel");
            if (dialog && save) {
                dialog->txtServer->setText("127.0.0.1");
                dialog->txtCompany->setText("First Start Traders");
                dialog->txtSqlOdbc->setText(QString::fromStdString(demo_->Path()));
                QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
                first.error = dialog->lblError->text();
            }
            window.close();  // a refused save leaves it open
        });
        zentrail::HttpClient tally;
        zentrail::ui::StartedProgram program;
        MessageBox::SetNextAnswer(QMessageBox::Ok);
        const int status = zentrail::ui::StartProgram(options, tally, program);

        QVERIFY(first.settingsDialog);
        QCOMPARE(first.boxesBefore, size_t{0});
        const QString shownFile = QString::fromStdString(file.string());
        QCOMPARE(first.file, "Settings: " + shownFile);
        QCOMPARE(first.runs,
                 "Runs: " + QString::fromStdString((file.parent_path() / "runs").string()));
        if (!save) {
            // The defaults name a data source this machine does not have: the usual box.
            QCOMPARE(status, 2);
            QVERIFY(!program.window);
            QCOMPARE(shown_.Boxes().size(), size_t{1});
            QVERIFY2(shown_.Boxes()[0].text.startsWith("Cannot open the source database \"DMSDB\""),
                     qPrintable(shown_.Boxes()[0].text));
            QVERIFY(!std::filesystem::exists(file));
            return;
        }
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        QCOMPARE(status, 0);
        QVERIFY(shown_.Boxes().empty());
        QVERIFY(program.session->firstStart);
        QVERIFY(program.session->settingsKind == zentrail::SettingsKind::kUsersOwn);
        QCOMPARE(program.session->configFile.string(), file.string());
        QCOMPARE(program.session->config.strCompany, std::string("First Start Traders"));
        QVERIFY(program.session->db.cnSource != nullptr);

        // The About box tells where the settings and the runs are.
        program.window->ShowAboutBox();
        zentrail::ui::frmAbout* about = program.window->OpenAboutBox();
        QVERIFY(about);
        QCOMPARE(LabelText(*about, "settingsFileLabel"), first.file);
        QCOMPARE(LabelText(*about, "runsFolderLabel"), first.runs);
        about->close();
    }

    void goodSettingsOpenTheSourceThenMakeTheMainWindow() {
        std::string config = WriteConfig("good.txt",
                                         "SERVER:127.0.0.1\nPORT:9000\nCOMPANY:Demo\n"
                                         "SQL_ODBC:" +
                                             demo_->Path() + "\n");
        zentrail::HttpClient tally;
        zentrail::ui::StartedProgram program;
        QCOMPARE(zentrail::ui::StartProgram(config, tally, program), 0);
        QVERIFY(program.window);
        QCOMPARE(program.window->windowTitle(), QString("Zentrail"));
        QVERIFY(shown_.Boxes().empty());
        QCOMPARE(program.session->config.strCompany, std::string("Demo"));
        QVERIFY(program.session->db.cnSource != nullptr);
    }
};

QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
