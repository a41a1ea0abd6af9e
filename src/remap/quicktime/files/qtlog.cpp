/*
 * Defines the logging category that the movie reader's debug lines use.
 */
#include "qtlog.h"

Q_LOGGING_CATEGORY(lcQuickTime, "halvora.quicktime")
