#pragma once
// The page of the embedded Google map: a web page whose only addition is
// that the page's console messages become diagnostic lines. A script's
// address loses its query there: the loader's address carries the API key.

#include <QWebEnginePage>

class FhMapsWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit FhMapsWebPage(QObject *parent = nullptr);

    // "%1 line %2: %3" with the source (without its query), the line and the message.
    static QString consoleLine(const QString &sourceID, int lineNumber, const QString &message);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
};
