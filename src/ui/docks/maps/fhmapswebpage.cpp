/*
 * Sends the page's console messages to the debug output, formatted by the static consoleLine.
 */
#include "fhmapswebpage.h"

#include <QDebug>

FhMapsWebPage::FhMapsWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
}

QString FhMapsWebPage::consoleLine(const QString &sourceID, int lineNumber, const QString &message)
{
    QString source = sourceID;
    // Everything from the first "?" is cut: "api/js?key=abc" becomes "api/js". A source without
    // one stays whole.
    const int query = source.indexOf(QLatin1Char('?'));
    if (query >= 0)
        source.truncate(query);
    return QStringLiteral("%1 line %2: %3").arg(source).arg(lineNumber).arg(message);
}

void FhMapsWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                             const QString &sourceID)
{
    qDebug().noquote() << consoleLine(sourceID, lineNumber, message);
}
