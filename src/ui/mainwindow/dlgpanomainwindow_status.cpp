// What the project window shows about itself and does on its own clock: the
// title with its modified mark, the status bar and its progress sink, the
// 10 ms refresh tick, the start-up settings step, project error boxes, and
// the commands that load and reload node images.

#include "dlgpanomainwindow.h"
#include "fhdockcalls.h"

#include "fhasker.h"
#include "fhbuildinfo.h"
#include "fhdockwidget.h"
#include "fhmakerdomain.h"
#include "fhnodeimageloader.h"
#include "fhpanodockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhprogressstatusbar.h"
#include "fhsettings.h"
#include "fhsystem.h"
#include "fhtilecache.h"
#include "fhwindowapplication.h"

#include <QDir>
#include <QApplication>
#include <QColorDialog>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QThread>

namespace {

// Shared by every project window of the process.
QElapsedTimer &tempSpaceClock()
{
    // Starts out invalid, which onTimer treats as due, so the first tick of the first window
    // checks the temporary space at once.
    static QElapsedTimer clock;
    return clock;
}
// Cleared with the first warning, so the message appears once per process and not once per window
// or tick.
bool g_openGlMessagePending = true;

} // namespace

// Creates the widgets that other methods rely on. It must run before any image is loaded, since
// the loading commands use the progress sink without testing it.
void DlgPanoMainWindow::buildStatusBar()
{
    auto *bar = new QStatusBar;
    setStatusBar(bar);
    statusLabel = new QLabel(QStringLiteral("-"), bar);
    // Plain text keeps characters such as < in a label from being read as markup.
    statusLabel->setTextFormat(Qt::PlainText);
    bar->insertPermanentWidget(0, statusLabel, 0);
    progress = QSharedPointer<FhProgressStatusBar>(new FhProgressStatusBar);
    bar->addPermanentWidget(progress->barWidget());
    bar->addPermanentWidget(progress->labelWidget());
    // A fixed width keeps the neighbouring widgets in place while the progress text changes.
    progress->labelWidget()->setFixedWidth(250);
    progress->stop();
}

void DlgPanoMainWindow::updateLabels()
{
    if (!controller)
        return;
    const HlvPanoramaProjectSPtr p = project();
    const QString fileName = p->fileName();
    // The title of an unnamed project has no [*] placeholder, so the modified state is not set on
    // this path.
    if (fileName.isEmpty()) {
        setWindowFilePath(QString());
        setWindowTitle(QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                   QLatin1String(FhBuildInfo::version)) +
                       QLatin1Char(' ') + tr("- x64"));
        return;
    }
    setWindowFilePath(fileName);
    setWindowModified(!controller->isSaved());
    // Qt replaces [*] with the modified mark while the window is modified and removes it
    // otherwise, so the title need not be rebuilt when that state changes.
    setWindowTitle(QFileInfo(fileName).fileName() + QStringLiteral("[*] - ") + QCoreApplication::applicationName());
}

void DlgPanoMainWindow::undoRedo()
{
    // A project without a file name shows no mark (its title has no place for it).
    if (controller && !project()->fileName().isEmpty())
        setWindowModified(!controller->isSaved());
    // Hidden docks are refreshed when they are shown again.
    auto shown = [this](const char *name) {
        FhDockWidget *d = dock(QLatin1String(name));
        return d && d->isVisible() ? d : nullptr;
    };
    if (auto *properties = dynamic_cast<FhPropertiesDockCalls *>(shown("properties")))
        properties->updateValues();
    if (auto *overview = dynamic_cast<FhOverviewDockCalls *>(shown("overview")))
        overview->updateValues();
    if (auto *list = dynamic_cast<FhListViewDockCalls *>(shown("listview")))
        list->updatePanoramaElementsTable();
}

// Each tick reloads at most one changed node, which lets the event loop run between two images
// when many inputs have changed.
void DlgPanoMainWindow::onTimer()
{
    const HlvPanoramaProjectSPtr p = project();
    if (p && !p->changedInputNodeIds().isEmpty())
        reloadStep();
    QElapsedTimer &clock = tempSpaceClock();
    // The clock is shared, so several windows together check about once a second, not once a
    // second each.
    if (!clock.isValid() || clock.elapsed() > 1000) {
        clock.restart();
        if (FhWindowApplication *app = FhWindowApplication::instance())
            app->checkTempSpace();
    }
    if (g_openGlMessagePending && viewer && viewer->isOpenGLFailed()) {
        // Cleared before the box is shown: a modal box runs an event loop in which this timer can
        // fire again and would open a second one.
        g_openGlMessagePending = false;
        FhAsker::warning(tr("No OpenGL"),
                         tr("OpenGL cannot be initialized. Please update your graphics card driver!") +
                             QStringLiteral(" <a href=\"https://www.%1/help/faq-opengl\">%2</a>")
                                 .arg(QLatin1String(FhMakerDomain::domain), tr("Find out more.")));
    }
}

void DlgPanoMainWindow::slotShowProjectErrorMessage(QString msg, bool critical)
{
    // Messages that arrive while a project is being opened are collected with their severity. This
    // test comes first, so it also wins during a batch run, where only the text is kept.
    if (!openingProjectFile.isEmpty()) {
        openingMessages.append({msg, critical});
        return;
    }
    if (batchRunning) {
        batchMessages.append(msg);
        return;
    }
    if (critical)
        FhAsker::critical(QStringLiteral("Halvora"), msg);
    else
        FhAsker::warning(QStringLiteral("Halvora"), msg);
}

// Depends on its arguments only: the automatic setting is replaced by a value derived from the
// physical memory, and other stored values are returned unchanged.
int DlgPanoMainWindow::memoryBudget(int stored, quint64 physicalMemoryBytes)
{
    if (stored == FhTileCacheKeys::automaticMemory)
        return FhTileCache::defaultTileMemoryHint(physicalMemoryBytes);
    return stored;
}

void DlgPanoMainWindow::applyMemoryHint()
{
    const int stored = FhSettings::value(FhSettingKeys::general::memory);
    const quint64 physical = totalPhysicalMemory();
    const int budget = memoryBudget(stored, physical);
    FhTileCache::instance().applyProgramBudget(budget);
    // The shift by 20 turns bytes into megabytes: 17179869184 bytes are logged as 16384.
    qDebug() << "Total Memory:" << (physical >> 20) << "MB";
    qDebug() << "Memory Hint :" << budget << "MB";
}

void DlgPanoMainWindow::applyStartupSettings()
{
    applyMemoryHint();
    const int interval = FhSettings::value(FhSettingKeys::general::autobackupinterval);
    // The setting is in minutes and the timer takes milliseconds, so 10 becomes 600000. Zero or
    // less creates no timer and so turns the automatic backup off.
    if (interval > 0) {
        autobackupTimer = new QTimer(this);
        connect(autobackupTimer, &QTimer::timeout, this, &DlgPanoMainWindow::autobackup);
        autobackupTimer->start(interval * 60000);
    }
    const QStringList colors = FhSettings::value(FhSettingKeys::general::customcolors);
    // The dialog has a fixed number of custom colour slots; saved colours beyond it are ignored.
    for (int i = 0; i < colors.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(colors.at(i)));
}

// Blocks the caller while pending events are handled, pausing 100 ms so that more can become due.
// Timers, onTimer included, and input handlers may run inside, so callers must expect changed
// state afterwards.
void DlgPanoMainWindow::magicDelay()
{
    for (int i = 0; i < 1000; ++i)
        QCoreApplication::processEvents();
    QThread::msleep(100);
    for (int i = 0; i < 1000; ++i)
        QCoreApplication::processEvents();
}

// ---- node images -------------------------------------------------------------------

int DlgPanoMainWindow::loadProjectImages(bool loadQtvrInfo)
{
    // Without a project the result is 0; otherwise it is what the loader returned.
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return 0;
    progress->setLabel(tr("Load images"));
    progress->begin(true);
    const int result = FhNodeImageLoader::loadNodeImages(*p, loadQtvrInfo, progress);
    progress->stop();
    updateLabels();
    return result;
}

void DlgPanoMainWindow::loadCurrentNodeImage(bool flag)
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node)
        return;
    progress->setLabel(tr("Load image"));
    FhNodeImageLoader::loadImage(*node, flag, progress, false);
    updateLabels();
}

// Reads the current node's image again. The viewer must exist, as it is used without a test.
void DlgPanoMainWindow::reloadImage()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node)
        return;
    // The viewer lets go of the old panorama before the loader replaces it, and gets the new one
    // afterwards.
    viewer->setupPanorama(QSharedPointer<HlvPanorama>());
    FhNodeImageLoader::loadImage(*node, false, progress, false);
    viewer->setupPanorama(node->panorama());
    // The picture read again may have another size: the Overview counts anew.
    p->emitTourPixelsChanged();
    if (auto *d = dockCalls<FhOverviewDockCalls>(QStringLiteral("overview")))
        d->updateValues();
}

void DlgPanoMainWindow::updateImage()
{
    const HlvPanoramaProjectSPtr p = project();
    if (p && p->currentNode())
        FhNodeImageLoader::loadNodeImage(*p, p->currentNode(), true);
}

void DlgPanoMainWindow::slotInputImageChanged()
{
    // The image is loaded before the viewer is told, so that it picks up the new picture and not
    // the old one.
    loadCurrentNodeImage(false);
    if (viewer) {
        viewer->currentNodeChanged();
        viewer->updateViewer();
    }
}

void DlgPanoMainWindow::slotNodeInputReplaced(FhPanoramaNodeSPtr node)
{
    const HlvPanoramaProjectSPtr p = project();
    // The replaced input of another node needs no work here, because the viewer shows only the
    // current one.
    if (p && node && node == p->currentNode())
        slotInputImageChanged();
}

void DlgPanoMainWindow::reloadStep()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    QStringList ids = p->changedInputNodeIds();
    if (ids.isEmpty())
        return;
    const QString id = ids.takeFirst();
    // The id leaves the list before the image is loaded, so a failing load is not tried again on
    // every tick. From A, B, C the step takes A and puts B and C back in order.
    p->clearChangedInputNodeIds();
    for (const QString &rest : std::as_const(ids))
        p->addChangedInputNodeId(rest);
    // The master node is no entry of the list; an unknown id only drops out.
    const FhPanoramaNodeSPtr node = id.isEmpty() ? FhPanoramaNodeSPtr() : p->nodeById(id);
    if (!node || node == p->masterNode())
        return;
    // As in reloadImage, the viewer is emptied first, but only if it shows this node; for other
    // nodes the reload leaves it alone.
    if (node == p->currentNode())
        viewer->setupPanorama(QSharedPointer<HlvPanorama>());
    FhNodeImageLoader::loadImage(*node, false, progress, false);
    p->emitTourPixelsChanged();
    // Asked again after loading, so the viewer and the panels are updated only if the node is the
    // current one at this point.
    if (node == p->currentNode()) {
        viewer->setupPanorama(node->panorama());
        if (auto *d = dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
            d->updateValues();
        if (auto *d = dockCalls<FhOverviewDockCalls>(QStringLiteral("overview")))
            d->updateValues();
    }
}
