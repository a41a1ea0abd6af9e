#pragma once

#include "fhserverpages.h"

#include <QByteArray>
#include <QString>

namespace FhHtmlEscape {

// Text put into a generated page, escaped and in its encoding.
inline QByteArray esc(const QString &text) { return FhServerPages::escapeHtml(text).toUtf8(); }

} // namespace FhHtmlEscape
