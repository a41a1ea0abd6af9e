#pragma once
// The live preview window of the skin editor: the skin being edited runs
// with the player in a web view and follows every edit. A 200 ms timer turns
// the "files changed" mark into one request to the worker (see
// SkinPreviewUpdater); when the files are written the page is rebuilt and
// loaded again under a new URL. The window deletes itself when closed and
// goes with its editor.

#include "fhdialog.h"
#include "fhprogress.h"

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class FhProgressDialog;
class FhWebPage;
class QTimer;
class QWebEngineView;
class SkinModel2;
class SkinPreviewUpdater;

class SkinPreview : public FhDialog
{
    Q_OBJECT
public:
    SkinPreview(const QString &name, QSharedPointer<SkinModel2> skin, bool mobile, QSharedPointer<QObject> project,
                QWidget *parent);
    ~SkinPreview() override;

    void setFilesChanged();
    void setIsMobile(bool mobile);
    bool isMobile() const { return m_mobile; }
    // "Live Preview", " - name" when there is one, the prefix and a blank
    // before it when there is one.
    void setTitle(const QString &name, const QString &prefix);
    void updateTitle();
    static QString titleText(const QString &name, const QString &prefix);

    QString folder() const;
    // The URL of the folder as the page reads it, without a trailing "/".
    QString folderUrl() const { return m_folderUrl; }
    QWebEngineView *view() const { return m_view; }
    FhWebPage *page() const { return m_page; }
    SkinPreviewUpdater *updater() const { return m_updater; }
    // Pages loaded so far.
    int reloads() const { return m_reloads; }

signals:
    void signalUpdateFiles();
    void pageReloaded();

private slots:
    void reloadPage();
    void slotTimer();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWeakPointer<QObject> m_project;
    QString m_name;
    QWeakPointer<SkinModel2> m_skin;
    QWebEngineView *m_view = nullptr;
    FhWebPage *m_page = nullptr;
    SkinPreviewUpdater *m_updater = nullptr;
    QString m_folderUrl;
    bool m_inTimer = false;
    QString m_configuration;
    FhProgressDialog *m_progressDialog = nullptr;
    FhProgressSPtr m_dialogProgress;
    bool m_mobile = false;
    int m_reloads = 0;
    QTimer *m_timer = nullptr;
};
