// The desktop program's windows as the operator meets them on a real display, started as the
// program starts (StartProgram on a configuration file) against a Tally that the caller runs:
// the main window, About, Settings, the sales window after Get Data and the closing message of
// its export. Each window is read back from the screen and must be painted, with its texts.
// The same program runs on Linux and, cross-built, under wine (scripts/test-windows-desktop),
// so that both export the same requests into a tally-sim each.
//
// Environment: ZENTRAIL_WALK_CONFIG names the configuration file (the demo database, the Tally
// to export to); ZENTRAIL_WALK_PICTURES, if set, a folder that receives every grab.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <optional>

#include "tally/http_client.h"
#include "transfer_run.h"
#include "ui/about_window.h"
#include "ui/main_window.h"
#include "ui/on_screen.h"
#include "ui/program_start.h"
#include "ui/settings_dialog.h"
#include "ui/transfer_window.h"

using zentrail::testing::ListDemoRange;
using zentrail::testing::RunAndWait;
using zentrail::ui::ScreenLook;
using zentrail::ui::TransferWindow;

namespace {

QString Setting(const char* name) { return QString::fromLocal8Bit(std::getenv(name)); }

// Looks at a window on the screen; the grab is kept when a folder for pictures is named, and
// always when the window did not paint.
ScreenLook LookAt(QWidget& window, const QString& name) {
    ScreenLook look = zentrail::ui::WaitUntilPainted(window, 30'000);
    QString folder = Setting("ZENTRAIL_WALK_PICTURES");
    if ((!folder.isEmpty() || !look.painted) && !look.image.isNull()) {
        if (folder.isEmpty()) folder = QDir::currentPath();
        QDir().mkpath(folder);
        look.image.save(QDir(folder).filePath(QString(name).replace(' ', '-') + ".png"));
    }
    return look;
}

#define VERIFY_PAINTED(look, name) \
    QVERIFY2((look).painted, qPrintable(QString(name) + " did not paint: " + (look).description))

}  // namespace

class DesktopWalkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString config = Setting("ZENTRAIL_WALK_CONFIG");
        QVERIFY2(!config.isEmpty(), "ZENTRAIL_WALK_CONFIG names no configuration file");
        QCOMPARE(zentrail::ui::StartProgram(config.toStdString(), tally_, started_), 0);
        started_.window->show();
    }

    void mainWindow() {
        ScreenLook look = LookAt(*started_.window, "main window");
        VERIFY_PAINTED(look, "the main window");
        QCOMPARE(started_.window->windowTitle(), QString("Zentrail"));
        QCOMPARE(started_.window->tvwMainMenu->findItems("Sale ", Qt::MatchRecursive).size(), 1);
    }

    void aboutBox() {
        ClickMenuEntry("About Calvera");
        zentrail::ui::frmAbout* about = started_.window->OpenAboutBox();
        QVERIFY(about);
        ScreenLook look = LookAt(*about, "about box");
        VERIFY_PAINTED(look, "the about box");
        auto* text = about->findChild<QLabel*>("text");
        QVERIFY(text && text->text().contains("Zentrail"));
        about->close();
    }

    void settingsDialog() {
        auto* settings = started_.window->findChild<QAction*>("actSettings");
        QVERIFY(settings);
        settings->trigger();
        QTRY_VERIFY(started_.window->findChild<zentrail::ui::SettingsDialog*>() != nullptr);
        auto* dialog = started_.window->findChild<zentrail::ui::SettingsDialog*>();
        ScreenLook look = LookAt(*dialog, "settings dialog");
        VERIFY_PAINTED(look, "the settings dialog");
        QCOMPARE(dialog->windowTitle(), QString("Settings"));
        QCOMPARE(dialog->txtPort->text().toStdString(), started_.session->config.strTallyPort);
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        QTRY_VERIFY(started_.window->findChild<zentrail::ui::SettingsDialog*>() == nullptr);
    }

    void salesWindowAfterGetData() {
        ClickMenuEntry("Sale ");
        TransferWindow* sales = started_.window->OpenTransferWindow();
        QVERIFY(sales);
        listed_ = ListDemoRange(*sales, 300'000);
        QVERIFY(listed_ > 0);
        ScreenLook look = LookAt(*sales, "sales window");
        VERIFY_PAINTED(look, "the sales window");
        QVERIFY(sales->windowTitle().startsWith("Import Sales Transaction"));
        QCOMPARE(sales->gridCaption->text(), QString("Total Records Imported %1").arg(listed_));
    }

    void closingMessageOfTheExport() {
        TransferWindow* sales = started_.window->OpenTransferWindow();
        QVERIFY(sales);
        std::optional<ScreenLook> look;
        QString title;
        QString text;
        const auto closing = [&](QWidget& window) {
            look = LookAt(window, "closing message");
            title = window.windowTitle();
            auto* box = qobject_cast<QMessageBox*>(&window);
            if (box) text = box->text();
            if (box && box->button(QMessageBox::Ok))
                box->button(QMessageBox::Ok)->click();
            else
                window.close();
        };
        // Sales before Item: the export first asks whether to go on without the stock items
        // Tally lacks. Yes: the invoices go, and Tally's refusals are what both desktops send
        // and receive alike.
        bool asked = false;
        zentrail::ui::WhenNextModalShown([&](QWidget& window) {
            auto* box = qobject_cast<QMessageBox*>(&window);
            if (box && box->button(QMessageBox::Yes)) {
                asked = box->text().contains("Export anyway?");
                zentrail::ui::WhenNextModalShown(closing, 300'000);
                box->button(QMessageBox::Yes)->click();
                return;
            }
            closing(window);
        });
        // The run ends once the export that Yes started has ended too.
        QVERIFY(RunAndWait(*sales, sales->cmdExport, 300'000));
        QVERIFY2(asked, "the export did not ask about the stock items Tally lacks");
        QVERIFY2(look.has_value(), "no closing message was shown");
        VERIFY_PAINTED(*look, "the closing message");
        QCOMPARE(title, QString("Zentrail"));
        QVERIFY2(text.contains(QString("Documents listed: %1").arg(listed_)), qPrintable(text));
        sales->close();
    }

    void cleanupTestCase() {
        started_.window.reset();
        started_.session.reset();
    }

private:
    void ClickMenuEntry(const QString& text) {
        QTreeWidget& tree = *started_.window->tvwMainMenu;
        QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(found.size() == 1, qPrintable("no menu entry " + text));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          tree.visualItemRect(found.front()).center());
    }

    zentrail::HttpClient tally_;
    zentrail::ui::StartedProgram started_;
    long listed_ = 0;
};

QTEST_MAIN(DesktopWalkTest)

#include "desktop_walk_test.moc"
