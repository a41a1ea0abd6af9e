#pragma once
// The page of the live preview: console messages go to the debug log, and
// a clicked link never replaces the preview. Web links (http and https)
// open in the desktop's browser; links of any other scheme are dropped, so
// a skin cannot make the desktop open local files or programs.

#include <QWebEnginePage>

class FhWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit FhWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Whether a clicked link may leave for the desktop's browser.
    static bool opensOutside(const QUrl &url);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};
