#pragma once

#include <QCoreApplication>
#include <QString>

// The output dock's parts speak in its translation context.
namespace FhOutputDockText {

inline QString dockTr(const char *text, int n = -1)
{
    return QCoreApplication::translate("DockWidgetOutput", text, nullptr, n);
}

inline QString warningTitle() { return dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Warning")); }

} // namespace FhOutputDockText
