// The base folders of the XDG layout, the settings file's place, and program look-ups.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// $XDG_CONFIG_HOME, or $HOME/.config. A relative value in a variable is ignored, as the
// layout asks.
std::string ConfigHome();
// $XDG_DATA_HOME, or $HOME/.local/share.
std::string DataHome();
// $XDG_DATA_DIRS split at ":", or /usr/local/share and /usr/share; most important first.
std::vector<std::string> DataDirs();
// $XDG_CONFIG_DIRS split at ":", or /etc/xdg.
std::vector<std::string> ConfigDirs();

// ConfigHome()/Kellbrook/Orvane/settings.ini
std::string SettingsFilePath();
// Creates the settings file's folder when missing; false when it still does not exist.
bool EnsureSettingsFolder();

// The absolute path of an executable regular file called name in a folder of $PATH, or "".
// A name holding "/" is taken as a path and only checked.
std::string FindOnPath(const std::string& name);

// The absolute path of the running executable, or "" when the system does not tell.
std::string ProgramPath();

}  // namespace orvane
