#pragma once

#include <QCoreApplication>
#include <QString>

// The start-up warnings speak in the application's translation context.
namespace FhApplicationTexts {

inline QString tr(const char *text) { return QCoreApplication::translate("HalvoraApplication", text); }

} // namespace FhApplicationTexts
