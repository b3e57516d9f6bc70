#pragma once

// Running a transfer window as the operator does, for the window tests and the desktop walk
// alike (which runs under wine too, so this needs nothing but the windows).

#include <QAbstractButton>
#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include "ui/date_field.h"
#include "ui/transfer_window.h"

namespace zentrail::testing {

// Presses a button and waits for the run it starts to end; false on time-out.
inline bool RunAndWait(ui::TransferWindow& window, QAbstractButton* button,
                       int timeoutMs = 120'000) {
    QSignalSpy finished(&window, &ui::TransferWindow::RunFinished);
    QTest::mouseClick(button, Qt::LeftButton);
    return finished.count() > 0 || finished.wait(timeoutMs);
}

// Get Data over the demo database's range, 01/04/2024 to 31/05/2024: the rows listed, or -1
// when the run did not end in time.
inline long ListDemoRange(ui::TransferWindow& window, int timeoutMs = 120'000) {
    window.dtpFrom->setDate(QDate(2024, 4, 1));
    window.dtpTo->setDate(QDate(2024, 5, 31));
    if (!RunAndWait(window, window.cmdGetData, timeoutMs)) return -1;
    return static_cast<long>(window.Screen().ssdbgItem.RowCount());
}

}  // namespace zentrail::testing
