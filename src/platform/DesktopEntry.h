// The Exec key of a desktop entry: writing one argument the way the key wants it, and reading
// an Exec value back into the arguments a launcher would run.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// One argument as the Exec key writes it: quoted when it holds a reserved character, "%"
// doubled, and escaped as a desktop-entry string value.
std::string ExecArgument(const std::string& argument);

// The arguments of an Exec value as it stands in a desktop entry: string escapes undone,
// split at blanks outside double quotes, field codes (%f, %U, %i ...) removed, "%%" -> "%".
std::vector<std::string> ParseDesktopExec(const std::string& execLine);

}  // namespace orvane
