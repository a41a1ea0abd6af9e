#pragma once
// The page of the embedded Google map: a web page whose only addition is
// that the page's console messages become diagnostic lines.

#include <QWebEnginePage>

class FhMapsWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit FhMapsWebPage(QObject *parent = nullptr);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
};
