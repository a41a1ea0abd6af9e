#pragma once
// FhOutputOpener: the Output dock's Open: the state and menu of its open
// button (an animation's main and clip videos), and opening an output: a web
// page through the built-in preview server when there is one (pointing or
// reloading a page already connected), else in the browser; an image or
// video with the desktop. Keeps the prefix the server serves the page under,
// which tells live update whether the page is still open. Reads the project
// through the controller; texts in the dock's context.

#include "hlvpanoramaproject.h"

#include "hlvconfigpanoramaoutputitem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <functional>

class FhPanoProjectController;
class FhWebServerDialog;
class QAction;
class QMenu;
class QPushButton;

class FhOutputOpener : public QObject
{
    Q_OBJECT
public:
    // The running preview web server, started when needed; null when there is none.
    using WebServerProvider = std::function<FhWebServerDialog *()>;

    // activeOutput: the dock's output, the one opened.
    FhOutputOpener(QSharedPointer<FhPanoProjectController> controller, QPushButton *openButton,
                   const QPointer<HlvConfigPanoramaOutputItem> *activeOutput, QObject *parent);

    static void setWebServerProvider(WebServerProvider provider);
    static bool hasWebServerProvider();

    // Enables the open button when there is something to open and gives an
    // animation with clip videos its menu.
    void setOpenOutputButtonState();
    // Opens the output; with liveUpdate only reloads a page already open.
    void openOutput(bool liveUpdate);
    // The main video for null or the "Main Animation" entry, a clip's video
    // for one of its entries, nothing for any other action.
    void openAnimationVideo(QAction *action);

    // True when a browser page of the output opened last is connected to the preview server.
    bool isLivePageOpen();
    QString servedPrefix() const { return m_servedPrefix; }
    void clearServedPrefix() { m_servedPrefix.clear(); }
    QString lastOpenedPage() const { return m_lastOpenedPage; }
    QMenu *openMenu() const { return m_openMenu; }

private:
    HlvPanoramaProjectSPtr currentProject() const;
    QPointer<HlvConfigPanoramaOutputItem> activeOutput() const { return *m_dockOutput; }
    QString expandFilename(const QString &path) const;
    QString webPagePath(HlvConfigPanoramaOutputItem *item) const;
    // The active animation output's file name, expanded, before its suffix.
    QString animationVideoBase() const;
    // Registers the page's folder with the preview server and opens, points
    // or reloads the browser page.
    void openServedPage(FhWebServerDialog &server, const QString &page, const QString &config, bool liveUpdate);
    void openAnimationOutput();

    QWeakPointer<FhPanoProjectController> m_controller;
    QPushButton *m_openButton = nullptr;
    const QPointer<HlvConfigPanoramaOutputItem> *m_dockOutput = nullptr;
    QMenu *m_openMenu = nullptr;
    QAction *m_openVideoAction = nullptr;
    QList<QAction *> m_openMenuEntries;
    QString m_servedPrefix;
    QString m_lastOpenedPage;
};
