#include "ui/about_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/pictures.h"
#include "ui/settings_paths.h"

namespace zentrail::ui {

namespace {

QLabel* PathLabel(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

frmAbout::frmAbout(const std::filesystem::path& configFile, QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Zentrail");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName("picture");
    picture->setPixmap(Picture("about"));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* text = new QLabel(this);
    text->setObjectName("text");
    text->setAlignment(Qt::AlignCenter);
    text->setTextFormat(Qt::RichText);
    text->setText(QStringLiteral("<h2>Zentrail %1</h2>"
                                 "<p>Transfers the documents of the distributor's database<br>"
                                 "into the Tally accounting server.</p>"
                                 "<p>Made by the Zentrail developers.</p>")
                      .arg(QStringLiteral(ZENTRAIL_VERSION)));
    layout->addWidget(text);
    if (!configFile.empty()) {
        layout->addWidget(PathLabel(this, SettingsFileText(configFile), "settingsFileLabel"));
        layout->addWidget(PathLabel(this, RunsFolderText(configFile), "runsFolderLabel"));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace zentrail::ui
