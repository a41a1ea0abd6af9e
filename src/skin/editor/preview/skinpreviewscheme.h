#pragma once
// The URL scheme through which the preview's web view reads its folder:
// "halvora-preview://<key>/<path>". Each preview window registers its folder
// under a key of its own; a request is answered only with a file inside that
// folder (no "..", no link leading out), so the skin's code never gets file
// URL access to the rest of the disk.

#include <QHash>
#include <QMutex>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

class SkinPreviewScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static QByteArray name();
    // Registers the scheme with the web engine; must run before the first
    // web engine object is made (the library does it at application start).
    static void registerScheme();
    // Makes sure the profile answers the scheme.
    static void install(QWebEngineProfile *profile);

    // Serves the folder under a new key; returns the base URL without a
    // trailing "/".
    static QString addFolder(const QString &folder);
    static void removeFolder(const QString &baseUrl);
    // The file a URL stands for; empty when it names nothing inside a
    // registered folder.
    static QString filePathOf(const QUrl &url);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    explicit SkinPreviewScheme(QObject *parent);
};
