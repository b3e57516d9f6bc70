#pragma once

#include <filesystem>
#include <optional>

namespace zentrail {

// What decides where the settings file is kept, as this machine tells it.
struct SettingsFacts {
    std::filesystem::path programFolder;
    bool programFolderWritable = false;
    // Inside a folder of installed programs (Program Files, /usr, /opt): even an administrator
    // who can write there must not leave user data beside the program.
    bool underSystemFolder = false;
    std::filesystem::path userFolder;  // the user's own settings folder; empty: none
};

SettingsFacts ReadSettingsFacts();

enum class SettingsKind {
    kNamedOnCommandLine,
    kBesideProgram,  // a portable or per-user copy of the program; also where nothing else is
    kUsersOwn,       // an installed program: the user's settings folder
};

struct SettingsPlace {
    std::filesystem::path configFile;
    SettingsKind kind;
};

// Where Config.txt is: the file named on the command line; else beside the program when the
// program's folder is an ordinary writable one; else in the user's settings folder; else beside
// the program anyway, read-only, so that the defaults apply.
SettingsPlace ChooseSettingsPlace(const std::optional<std::filesystem::path>& option,
                                  const SettingsFacts& facts);

struct PreparedSettings {
    SettingsPlace place;
    // No file was named and Config.txt was not there before (also when it has just been made
    // from a template): the operator has not set the program up yet.
    bool firstStart = false;
};

// Chooses the place; a missing Config.txt in the user's folder is made from a template: the
// Config.txt beside the program (an administrator's preset), else the installed example. With
// neither, nothing is made and the defaults apply. Throws ConfigError, naming the path, when the
// folder or the file cannot be made.
PreparedSettings PrepareSettings(const std::optional<std::filesystem::path>& option,
                                 const SettingsFacts& facts);

}  // namespace zentrail
