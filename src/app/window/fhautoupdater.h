#pragma once
// FhAutoUpdater: one update check. It fetches the appcast feed, picks the
// newest build for the platform that is newer than the installed one, and
// offers it in a non-modal "Software Update" dialog (download, skip this
// version, remind later). Only a check the user asked for reports that
// nothing is new, or that the feed could not be reached.

#include <QObject>
#include <QPointer>
#include <QUrl>

class QDialog;
class QNetworkAccessManager;
class QNetworkReply;

class AutoUpdater
{
public:
    virtual ~AutoUpdater() = default;
    virtual void checkForUpdates() = 0;
    bool interactive = true;
};

class FhAutoUpdater : public QObject, public AutoUpdater
{
    Q_OBJECT
public:
    FhAutoUpdater(const QUrl &feed, const QString &buildRevision, QObject *parent = nullptr);

    void checkForUpdates() override;
    void showUpdateDialog();

    // The revision text without its modification markers, as a number.
    static quint32 buildNumber(const QString &revision);
    // The enclosures' platform this build looks for.
    static constexpr char platform[] = "windows64";

    struct Offer
    {
        QString releaseNotesLink;
        QString downloadUrl;
        QString title;
        QString shortVersion;
        QString description;
        int version = 0;
    };
    // The newest build above installed in the feed; version 0 when none. An
    // enclosure whose download is not https is not offered: the program would
    // send the user to fetch an installer over a plain connection.
    static Offer pickOffer(const QByteArray &feed, quint32 installed, QString *error = nullptr);

    QUrl feedUrl() const { return m_feed; }
    Offer offer() const { return m_offer; }
    QDialog *dialog() const { return m_dialog; }

signals:
    // The check is over (answered, silent or failed); the dialog may still be open.
    void finished();

public slots:
    void replyFinished(QNetworkReply *reply);
    void downloadVersion();
    void skipVersion();
    void linkClicked(QUrl url);

private:
    QUrl m_feed;
    quint32 m_installed = 0;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QDialog> m_dialog;
    Offer m_offer;
};
