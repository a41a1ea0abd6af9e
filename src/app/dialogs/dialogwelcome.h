#pragma once
// DialogWelcome: "Welcome to Halvora", shown once per process over the first
// project window. It offers the first steps (new or open project, a recent
// project, the tutorial, the documentation) and shows the first three
// entries of the maker's news feed. Closing it starts the automatic update
// check; "Close" also stores whether it appears on the next start.

#include <QDialog>
#include <QNetworkReply>
#include <QSslError>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

class DlgPanoMainWindow;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QNetworkAccessManager;
class QTextBrowser;
class QTextDocument;

class DialogWelcome : public QDialog
{
    Q_OBJECT
public:
    explicit DialogWelcome(QWidget *parent);
    ~DialogWelcome() override;

    // The outside addresses, the maker's site unless set otherwise.
    static QUrl newsFeedUrl();
    static QString blogUrl();
    // "http://<host>/tutorial/7/<version with blanks and dots as _>".
    static QUrl gettingStartedUrl(const QString &version);

    QCheckBox *showOnStartup() const { return m_showOnStartup; }
    QListWidget *recentList() const { return m_recent; }
    QTextBrowser *newsBrowser() const { return m_browser; }
    QStringList newsFragments;
    int newsItemCount = 0;
    // True once the news page was set.
    bool newsDone() const { return m_newsDone; }

public slots:
    void accept() override;
    void reject() override;
    void newProject();
    void openProject();
    void openRecentProject(QListWidgetItem *item);
    void showGettingStarted();
    void showDocumentation();
    void slotReadyRead();
    void slotReadFinished();
    void slotError(QNetworkReply::NetworkError error);
    void slotSslErrors(QList<QSslError> errors);

private:
    void parseNewsFeed();
    void startUpdateCheck();

    DlgPanoMainWindow *m_window = nullptr;
    QCheckBox *m_showOnStartup = nullptr;
    QListWidget *m_recent = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QXmlStreamReader m_xml;
    QString m_currentElement;
    QString m_link;
    QString m_title;
    QString m_date;
    QTextDocument *m_document = nullptr;
    QTextBrowser *m_browser = nullptr;
    bool m_newsDone = false;
};
