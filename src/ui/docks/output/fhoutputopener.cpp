#include "fhoutputopener.h"
#include "fhoutputdocktext.h"
#include "fhsettings.h"

#include "fhexternallink.h"
#include "fhnewoutput.h"
#include "fhoutputfolderrules.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "fhsystem.h"
#include "fhwebserverdialog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>

using FhOutputRules::kindOf;

namespace {

FhOutputOpener::WebServerProvider &webServerProvider()
{
    static FhOutputOpener::WebServerProvider provider;
    return provider;
}

using FhOutputDockText::dockTr;

} // namespace

FhOutputOpener::FhOutputOpener(QSharedPointer<FhPanoProjectController> controller, QPushButton *openButton,
                               const QPointer<HlvConfigPanoramaOutputItem> *activeOutput, QObject *parent)
    : QObject(parent), m_controller(controller), m_openButton(openButton), m_dockOutput(activeOutput)
{
}

void FhOutputOpener::setWebServerProvider(WebServerProvider provider) { webServerProvider() = std::move(provider); }

bool FhOutputOpener::hasWebServerProvider() { return bool(webServerProvider()); }

HlvPanoramaProjectSPtr FhOutputOpener::currentProject() const
{
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    return controller ? controller->project() : HlvPanoramaProjectSPtr();
}

QString FhOutputOpener::expandFilename(const QString &path) const
{
    const HlvPanoramaProjectSPtr project = currentProject();
    return project ? FhNewOutput::expandFilename(*project, path) : path;
}

QString FhOutputOpener::webPagePath(HlvConfigPanoramaOutputItem *item) const
{
    if (!item || !item->html())
        return QString();
    return expandFilename(item->html()->filename());
}

QString FhOutputOpener::animationVideoBase() const
{
    const HlvPanoramaProjectSPtr project = currentProject();
    if (!project || !activeOutput())
        return QString();
    return FhOutputRules::videoBase(project->expandFilename(activeOutput()->filename(), true));
}

void FhOutputOpener::setOpenOutputButtonState()
{
    const HlvPanoramaProjectSPtr project = currentProject();
    if (!project)
        return;
    // Later: the old menu may be the one whose entry is running now.
    if (m_openMenu)
        m_openMenu->deleteLater();
    m_openMenu = nullptr;
    m_openVideoAction = nullptr;
    m_openMenuEntries.clear();
    m_openButton->setMenu(nullptr);
    if (!activeOutput()) {
        m_openButton->setEnabled(false);
        return;
    }
    QString path = expandFilename(activeOutput()->filename());
    if (kindOf(activeOutput()) != 2 && activeOutput()->html() && activeOutput()->html()->enabled())
        path = webPagePath(activeOutput());
    auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(activeOutput().data());
    if (!animation) {
        m_openButton->setEnabled(!path.isEmpty() && QFileInfo::exists(path));
        return;
    }
    const QString base = animationVideoBase();
    const bool mainVideo = QFile::exists(base + QStringLiteral(".mp4"));
    QList<QPair<QString, QString>> clips; // key, label
    HlvConfigPanorama *master = project->masterNode() ? project->masterNode()->config() : nullptr;
    if (HlvConfigPanoramaAnimation *sequence = master ? master->animationByTitle(animation->animation()) : nullptr) {
        for (HlvConfigPanoramaAnimationSequenceElement *element : sequence->sequenceElements()) {
            const QString key = FhOutputRules::clipVideoKey(element->nodeId(), element->clipTitle());
            if (!QFile::exists(base + QLatin1Char('-') + key + QStringLiteral(".mp4")))
                continue;
            const FhPanoramaNodeSPtr node = project->nodeById(element->nodeId());
            const QString title = node ? node->nodeTitle() : QString();
            clips.append({key, title + QLatin1Char('-') + FhOutputRules::cleanClipTitle(element->clipTitle())});
        }
    }
    m_openButton->setEnabled(mainVideo || !clips.isEmpty());
    if (clips.isEmpty())
        return;
    m_openMenu = new QMenu(m_openButton);
    if (mainVideo) {
        m_openVideoAction = m_openMenu->addAction(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Main Animation")));
        connect(m_openVideoAction, &QAction::triggered, this, &FhOutputOpener::openAnimationOutput);
        m_openMenu->addSeparator();
    }
    for (const QPair<QString, QString> &clip : std::as_const(clips)) {
        QAction *action = m_openMenu->addAction(clip.second);
        action->setData(clip.first);
        connect(action, &QAction::triggered, this, &FhOutputOpener::openAnimationOutput);
        m_openMenuEntries.append(action);
    }
    m_openButton->setMenu(m_openMenu);
}

void FhOutputOpener::openOutput(bool liveUpdate)
{
    const HlvPanoramaProjectSPtr project = currentProject();
    if (!project || !activeOutput() || activeOutput()->filename().isEmpty())
        return;
    QString target = expandFilename(activeOutput()->filename());
    if (activeOutput()->html() && activeOutput()->html()->enabled()) {
        const QString page = webPagePath(activeOutput());
        if (QFileInfo(page).suffix().toLower() == QLatin1String("fhpkg")) {
            showInExplorer(page);
            return;
        }
        const bool serverEnabled = FhSettings::value(FhSettingKeys::webserver::enabled);
        FhWebServerDialog *server = serverEnabled && webServerProvider() ? webServerProvider()() : nullptr;
        if (server) {
            openServedPage(*server, page, target, liveUpdate);
            return;
        }
        m_lastOpenedPage = page;
        target = page;
    } else if (kindOf(activeOutput()) == 3) {
        openAnimationVideo(nullptr);
    }
    const QFileInfo info(target);
    if (target.isEmpty() || !info.exists())
        return;
    if (info.isDir())
        showInExplorer(info.absoluteFilePath());
    else
        openInBrowser(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void FhOutputOpener::openServedPage(FhWebServerDialog &server, const QString &page, const QString &config,
                                      bool liveUpdate)
{
    const HlvPanoramaProjectSPtr project = currentProject();
    if (!project)
        return;
    const QString root = FhOutputRules::serveRoot(QFileInfo(page).absolutePath(), QFileInfo(config).absolutePath(),
                                                  project->basePath(true));
    const QString prefix = server.addBasePath(root);
    const QString relative = QDir(root).relativeFilePath(QFileInfo(page).absoluteFilePath());
    // A new token per opening makes the browser load the page afresh.
    const QString token = QString::number(QRandomGenerator::global()->generate(), 36);
    m_lastOpenedPage = page;
    if (liveUpdate && prefix == m_servedPrefix && server.wsIsPrefixOpen(prefix)) {
        server.wsSendAction(prefix, QStringLiteral("reload"), QString());
        return;
    }
    if (prefix == m_servedPrefix && server.wsIsPrefixOpen(prefix)) {
        server.wsSendAction(prefix, QStringLiteral("goto"),
                            QStringLiteral("/%1~%2/%3").arg(prefix, token, relative));
        return;
    }
    if (liveUpdate)
        return;
    m_servedPrefix = prefix;
    openInBrowser(QUrl(
        QStringLiteral("http://localhost:%1/%2~%3/%4").arg(server.serverPort()).arg(prefix, token, relative)));
}

void FhOutputOpener::openAnimationOutput() { openAnimationVideo(qobject_cast<QAction *>(sender())); }

void FhOutputOpener::openAnimationVideo(QAction *action)
{
    if (!currentProject() || !activeOutput())
        return;
    const QString base = animationVideoBase();
    QString video;
    if (!action || action == m_openVideoAction)
        video = base + QStringLiteral(".mp4");
    else if (m_openMenuEntries.contains(action))
        video = base + QLatin1Char('-') + action->data().toString() + QStringLiteral(".mp4");
    if (video.isEmpty())
        return;
    m_lastOpenedPage = video;
    QDesktopServices::openUrl(QUrl::fromLocalFile(video));
}

bool FhOutputOpener::isLivePageOpen()
{
    // A served prefix means the preview server was running when the page was
    // opened; asking for it then starts nothing.
    if (m_servedPrefix.isEmpty() || !webServerProvider())
        return false;
    FhWebServerDialog *server = webServerProvider()();
    return server && server->wsIsPrefixOpen(m_servedPrefix);
}
