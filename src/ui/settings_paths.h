#pragma once

#include <QString>
#include <filesystem>

#include "common/platform.h"
#include "shell/session.h"

namespace zentrail::ui {

// Where the settings in use and the run reports made with them are, as the About box and the
// settings dialog tell the operator: an installed program keeps them in the user's own folder.
inline QString SettingsFileText(const std::filesystem::path& configFile) {
    return "Settings: " +
           QString::fromStdString(platform::PathText(std::filesystem::absolute(configFile)));
}

inline QString RunsFolderText(const std::filesystem::path& configFile) {
    return "Runs: " + QString::fromStdString(platform::PathText(RunsFolderBeside(configFile)));
}

}  // namespace zentrail::ui
