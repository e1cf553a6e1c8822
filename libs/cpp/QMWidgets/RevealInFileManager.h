#pragma once

#include <QString>

namespace QMWidgets {

// Shows a file or folder selected in its folder in the desktop's file manager,
// or at least opens the folder that holds it. True when either succeeded.
bool revealInFileManager(const QString &path);

} // namespace QMWidgets
