// The theme kit: named looks (palette + style sheet) switched at run time. "Miranda" is the
// default. The 13-pixel strips SpTBXLabel2 and SpTBXLabel4 are painted with the theme's strip
// colour, from which the window reads ThemeColor.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QApplication;

namespace orvane {

class ThemeKit {
 public:
  static QString DefaultName() { return "Miranda"; }
  // Every theme's name, in menu order; at least four.
  static QStringList Names();
  static bool Exists(const QString& name);
  // Applies the palette and style sheet to the whole application; an unknown name applies
  // the default. Returns the name applied.
  static QString Apply(const QString& name);
  static QString Current();
  // The background of list rows and the settings tree in the current theme: the colour the
  // strips are painted with.
  static QColor StripColor();
};

}  // namespace orvane
