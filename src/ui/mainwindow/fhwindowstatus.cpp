// What the project window shows about itself and does on its own clock: the
// title with its modified mark, the status bar and its progress sink, the
// 10 ms refresh tick, the start-up settings step and project error boxes.

#include "fhwindowstatus.h"

#include "dlgpanomainwindow.h"
#include "fhdockcalls.h"

#include "fhasker.h"
#include "fhbuildinfo.h"
#include "fhdockwidget.h"
#include "fhmakerdomain.h"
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
    static QElapsedTimer clock;
    return clock;
}
bool g_openGlMessagePending = true;

} // namespace

void FhWindowStatus::buildStatusBar()
{
    auto *bar = new QStatusBar;
    m_window.setStatusBar(bar);
    m_status.statusLabel = new QLabel(QStringLiteral("-"), bar);
    m_status.statusLabel->setTextFormat(Qt::PlainText);
    bar->insertPermanentWidget(0, m_status.statusLabel, 0);
    m_status.progress = QSharedPointer<FhProgressStatusBar>(new FhProgressStatusBar);
    bar->addPermanentWidget(m_status.progress->barWidget());
    bar->addPermanentWidget(m_status.progress->labelWidget());
    m_status.progress->labelWidget()->setFixedWidth(250);
    m_status.progress->stop();
}

void FhWindowStatus::updateLabels()
{
    if (!m_window.dockController())
        return;
    const HlvPanoramaProjectSPtr p = m_window.project();
    const QString fileName = p->fileName();
    if (fileName.isEmpty()) {
        m_window.setWindowFilePath(QString());
        m_window.setWindowTitle(
            QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(), QLatin1String(FhBuildInfo::version)) +
            QLatin1Char(' ') + DlgPanoMainWindow::tr("- x64"));
        return;
    }
    m_window.setWindowFilePath(fileName);
    m_window.setWindowModified(!m_window.dockController()->isSaved());
    m_window.setWindowTitle(QFileInfo(fileName).fileName() + QStringLiteral("[*] - ") +
                            QCoreApplication::applicationName());
}

void FhWindowStatus::undoRedo()
{
    // A project without a file name shows no mark (its title has no place for it).
    if (m_window.dockController() && !m_window.project()->fileName().isEmpty())
        m_window.setWindowModified(!m_window.dockController()->isSaved());
    // Hidden docks are refreshed when they are shown again.
    auto shown = [this](const char *name) {
        FhDockWidget *d = m_window.dock(QLatin1String(name));
        return d && d->isVisible() ? d : nullptr;
    };
    if (auto *properties = dynamic_cast<FhPropertiesDockCalls *>(shown("properties")))
        properties->updateValues();
    if (auto *overview = dynamic_cast<FhOverviewDockCalls *>(shown("overview")))
        overview->updateValues();
    if (auto *list = dynamic_cast<FhListViewDockCalls *>(shown("listview")))
        list->updatePanoramaElementsTable();
}

void FhWindowStatus::onTimer()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (p && !p->changedInputNodeIds().isEmpty())
        m_window.reloadStep();
    QElapsedTimer &clock = tempSpaceClock();
    if (!clock.isValid() || clock.elapsed() > 1000) {
        clock.restart();
        if (FhWindowApplication *app = FhWindowApplication::instance())
            app->checkTempSpace();
    }
    if (g_openGlMessagePending && m_window.dockViewer() && m_window.dockViewer()->isOpenGLFailed()) {
        g_openGlMessagePending = false;
        FhAsker::warning(
            DlgPanoMainWindow::tr("No OpenGL"),
            DlgPanoMainWindow::tr("OpenGL cannot be initialized. Please update your graphics card driver!") +
                QStringLiteral(" <a href=\"https://www.%1/help/faq-opengl\">%2</a>")
                    .arg(QLatin1String(FhMakerDomain::domain), DlgPanoMainWindow::tr("Find out more.")));
    }
}

void FhWindowStatus::slotShowProjectErrorMessage(QString msg, bool critical)
{
    if (!m_opening.openingProjectFile.isEmpty()) {
        m_opening.openingMessages.append({msg, critical});
        return;
    }
    if (critical)
        FhAsker::critical(QStringLiteral("Halvora"), msg);
    else
        FhAsker::warning(QStringLiteral("Halvora"), msg);
}

int FhWindowStatus::memoryBudget(int stored, quint64 physicalMemoryBytes)
{
    if (stored == FhTileCacheKeys::automaticMemory)
        return FhTileCache::defaultTileMemoryHint(physicalMemoryBytes);
    return stored;
}

void FhWindowStatus::applyMemoryHint()
{
    const int stored = FhSettings::value(FhSettingKeys::general::memory);
    const quint64 physical = totalPhysicalMemory();
    const int budget = memoryBudget(stored, physical);
    FhTileCache::instance().applyProgramBudget(budget);
    qDebug() << "Total Memory:" << (physical >> 20) << "MB";
    qDebug() << "Memory Hint :" << budget << "MB";
}

void FhWindowStatus::applyStartupSettings()
{
    applyMemoryHint();
    const int interval = FhSettings::value(FhSettingKeys::general::autobackupinterval);
    if (interval > 0) {
        m_status.autobackupTimer = new QTimer(&m_window);
        m_status.autobackupTimer->setObjectName(QStringLiteral("autobackup"));
        QObject::connect(m_status.autobackupTimer, &QTimer::timeout, &m_window, &DlgPanoMainWindow::autobackup);
        m_status.autobackupTimer->start(interval * 60000);
    }
    const QStringList colors = FhSettings::value(FhSettingKeys::general::customcolors);
    for (int i = 0; i < colors.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(colors.at(i)));
}

void FhWindowStatus::magicDelay()
{
    for (int i = 0; i < 1000; ++i)
        QCoreApplication::processEvents();
    QThread::msleep(100);
    for (int i = 0; i < 1000; ++i)
        QCoreApplication::processEvents();
}
