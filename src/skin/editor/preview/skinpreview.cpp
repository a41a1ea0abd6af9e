#include "skinpreview.h"
#include "fhsavefile.h"

#include "fhprogresswidget.h"
#include "fhsettings.h"
#include "fhwebpage.h"
#include "fhxmlbasicpanorama.h"
#include "skinmodel2.h"
#include "skinpreviewpage.h"
#include "skinpreviewscheme.h"
#include "skinpreviewupdater.h"
#include "updatepreviewworker.h"

#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
}

SkinPreview::SkinPreview(const QString &name, QSharedPointer<SkinModel2> skin, bool mobile,
                         QSharedPointer<QObject> project, QWidget *parent)
    : FhDialog(parent)
    , m_project(project)
    , m_name(name)
    , m_skin(skin)
    , m_mobile(mobile)
{
    const QByteArray geometry = FhSettings::value(FhSettingKeys::skineditor::livepreview);
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    setAttribute(Qt::WA_DeleteOnClose);

    m_progressDialog = new FhProgressDialog(this);
    m_dialogProgress = m_progressDialog->progress();
    m_progressDialog->hide();
    m_progressDialog->setWindowFlag(Qt::Sheet);

    setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    // The folder comes through the preview's own scheme; the page needs no
    // file URL access, only the web (map tiles, scripts the skin names).
    m_view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    m_view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    layout->addWidget(m_view);
    const int width = skin ? skin->width : 640;
    const int height = skin ? skin->height : 480;
    m_view->resize(width, height);
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    SkinPreviewScheme::registerScheme();
    SkinPreviewScheme::install(profile);
    m_page = new FhWebPage(profile);
    m_view->setPage(m_page);

    m_updater = new SkinPreviewUpdater(skin, project, this);
    if (!m_updater->folder().isEmpty())
        m_folderUrl = SkinPreviewScheme::addFolder(m_updater->folder());
    connect(m_updater, &SkinPreviewUpdater::signalUpdateFiles, this, &SkinPreview::signalUpdateFiles);
    connect(m_updater, &SkinPreviewUpdater::filesUpdated, this, &SkinPreview::reloadPage);

    if (const QSharedPointer<HlvPanoramaProject> panorama = panoramaProjectFromWeak(m_project)) {
        FhXmlBasicPanorama writer(panorama);
        writer.write(FhProgressSPtr());
        m_configuration = writer.xmlText();
    }

    resize(width, height);
    m_updater->setFilesChanged();
    m_inTimer = false;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &SkinPreview::slotTimer);
    m_timer->start(200);
}

SkinPreview::~SkinPreview()
{
    m_timer->stop();
    // The view goes with this window; its page after it.
    m_page->deleteLater();
    if (FhProgressSPtr progress = m_updater->progress())
        progress->setCanceled(true);
    FhSettings::setValue(FhSettingKeys::skineditor::livepreview, saveGeometry());
    if (!m_folderUrl.isEmpty())
        SkinPreviewScheme::removeFolder(m_folderUrl);
    delete m_updater; // stops the worker, then removes the folder
    m_updater = nullptr;
}

QString SkinPreview::folder() const
{
    return m_updater ? m_updater->folder() : QString();
}

void SkinPreview::setFilesChanged()
{
    m_updater->setFilesChanged();
}

void SkinPreview::setIsMobile(bool mobile)
{
    m_mobile = mobile;
    reloadPage();
}

QString SkinPreview::titleText(const QString &name, const QString &prefix)
{
    QString title = tr("Live Preview");
    if (!name.isEmpty())
        title += QStringLiteral(" - ") + name;
    if (!prefix.isEmpty())
        title = prefix + QLatin1Char(' ') + title;
    return title;
}

void SkinPreview::setTitle(const QString &name, const QString &prefix)
{
    setWindowTitle(titleText(name, prefix));
}

void SkinPreview::updateTitle()
{
    setTitle(m_name, QStringLiteral("(%1x%2 - %3)")
                         .arg(m_view->width())
                         .arg(m_view->height())
                         .arg(m_mobile ? QStringLiteral("Mobile") : QStringLiteral("Desktop")));
}

void SkinPreview::resizeEvent(QResizeEvent *event)
{
    FhDialog::resizeEvent(event);
    updateTitle();
}

void SkinPreview::slotTimer()
{
    if (m_inTimer)
        return;
    m_inTimer = true;
    m_updater->tick();
    if (const FhProgressSPtr progress = m_updater->progress()) {
        const bool running = progress->isRunning();
        if (m_progressDialog->isVisible() != running)
            m_progressDialog->setVisible(running);
        if (m_dialogProgress) {
            if (running)
                m_dialogProgress->assign(progress);
            progress->setCanceled(m_dialogProgress->isCanceled());
        }
    }
    m_inTimer = false;
}

void SkinPreview::reloadPage()
{
    const QSharedPointer<SkinModel2> skin = m_skin.toStrongRef();
    if (!skin || folder().isEmpty())
        return;
    qDebug().noquote() << QStringLiteral("Preview path: ") + folder();
    // A new address per reload: the web engine keeps scripts and images it
    // has read under an address, so rewritten files must come from a new one.
    if (!m_folderUrl.isEmpty())
        SkinPreviewScheme::removeFolder(m_folderUrl);
    m_folderUrl = SkinPreviewScheme::addFolder(folder());
    const QString text = skinPreviewPageText(*skin, m_folderUrl, m_mobile, m_configuration);
    fhWriteWholeFile(folder() + QStringLiteral("/index.html"), text.toLatin1());
    m_page->load(QUrl(m_folderUrl + QStringLiteral("/index.html?t=")
                      + QTime::currentTime().toString(QStringLiteral("HHmmsszzz"))));
    ++m_reloads;
    emit pageReloaded();
}
