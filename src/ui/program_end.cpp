#include "ui/program_end.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "ui/transfer_window.h"

namespace zentrail::ui {

namespace {

// As long as the system lets a program that is asked to end hold the session's end up.
constexpr int kSessionEndWaitMs = 4500;

// Nothing is left to answer a box: every event loop ends, modal ones too.
void Quit() { QCoreApplication::exit(0); }

}  // namespace

ProgramEnd::ProgramEnd()
    : signals_([this](const std::string& why) {
          QMetaObject::invokeMethod(
              this, [this, why] { End(why); }, Qt::QueuedConnection);
      }) {
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, &ProgramEnd::EndWithTheSession,
            Qt::DirectConnection);
#endif
}

void ProgramEnd::End(const std::string& why) {
    std::fprintf(stderr, "zentrail: %s\n", why.c_str());
    std::fflush(stderr);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<TransferWindow*>(widget);
        if (window == nullptr) continue;
        if (window->Running()) {
            ++running_;
            connect(
                window, &TransferWindow::RunFinished, this,
                [this] {
                    if (--running_ == 0) Quit();
                },
                Qt::SingleShotConnection);
        }
        window->StopForTheProgramsEnd(why);
    }
    if (running_ == 0) Quit();
}

void ProgramEnd::EndWithTheSession() {
    End("the program was asked to end (the session ends)");
    if (running_ == 0) return;
    QEventLoop wait;
    QTimer::singleShot(kSessionEndWaitMs, &wait, &QEventLoop::quit);
    QTimer check;
    connect(&check, &QTimer::timeout, &wait, [this, &wait] {
        if (running_ == 0) wait.quit();
    });
    check.start(50);
    wait.exec();
}

}  // namespace zentrail::ui
