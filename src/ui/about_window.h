#pragma once

#include <QDialog>
#include <filesystem>

namespace zentrail::ui {

// The about box: the program's picture, its name, what it does, and where its settings and run
// reports are (`configFile`; empty: not told).
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const std::filesystem::path& configFile, QWidget* parent = nullptr);
};

}  // namespace zentrail::ui
