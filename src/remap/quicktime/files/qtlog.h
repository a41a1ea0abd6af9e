#pragma once
// The log category of the movie reader: the atom walk logs a line per atom,
// so the texts are only built when the category is enabled.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcQuickTime)
