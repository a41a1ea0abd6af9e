/*
 * Turns the console messages of the page's scripts into qDebug lines giving source, line number
 * and text, unquoted through noquote.
 */
#include "fhmapswebpage.h"

#include <QDebug>

FhMapsWebPage::FhMapsWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
}

void FhMapsWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                             const QString &sourceID)
{
    qDebug().noquote() << QStringLiteral("%1 line %2: %3").arg(sourceID).arg(lineNumber).arg(message);
}
