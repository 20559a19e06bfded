// The window's texts are QStrings; the core's are std::strings holding UTF-8.
#pragma once

#include <QString>
#include <string>

namespace orvane {

inline std::string Bytes(const QString& text) { return text.toUtf8().toStdString(); }

inline QString Text(const std::string& bytes) { return QString::fromUtf8(bytes); }

}  // namespace orvane
