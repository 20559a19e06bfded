#include "window/PrefetchPath.h"

namespace orvane {

QString ExtractBaseName(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QString();
  const QString name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

QString ExtractParentName(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QString();
  const QString folder = path.left(slash);
  const qsizetype parentSlash = folder.lastIndexOf('/');
  return parentSlash < 0 ? QString() : folder.mid(parentSlash + 1);
}

QString ExtractFolder(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QString();
  // A file directly in the root: the folder is the root itself, "/", since an empty text
  // would leave the save dialog in whatever folder it last showed.
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

}  // namespace orvane
