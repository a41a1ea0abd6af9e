/*
 * Shows whether the project has a cloud id, as an icon with a tooltip, and offers a context menu
 * that unlinks the project or switches the cloud client to the project's account. The controller
 * is held weakly, so each entry point locks it again and reads the project afresh. The client
 * comes from a provider shared by all labels; until one is set, selecting an account does nothing.
 */
#include "fhoutputcloudstatus.h"
#include "fhnodelistedits.h"
#include "fhoutputdocktext.h"

#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhiconpixmap.h"
#include "fhpanoprojectcontroller.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

// Hands out a reference to one static object, so the setter and the menu action work on the same
// provider. It is created on first use and therefore does not depend on the order of static
// initialisation.
FhOutputCloudStatus::CloudApiProvider &cloudApiProvider()
{
    static FhOutputCloudStatus::CloudApiProvider provider;
    return provider;
}

using FhOutputDockText::dockTr;

} // namespace

FhOutputCloudStatus::FhOutputCloudStatus(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhClickLabel(parent), m_controller(controller)
{
    // Qt emits customContextMenuRequested only under this policy.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhOutputCloudStatus::showContextMenu);
}

void FhOutputCloudStatus::setCloudApiProvider(CloudApiProvider provider) { cloudApiProvider() = std::move(provider); }

// Without a project the label keeps its last icon and visibility; only an output that is not a web
// output hides it.
void FhOutputCloudStatus::showFor(bool webOutput)
{
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr project = controller ? controller->project() : HlvPanoramaProjectSPtr();
    if (!project)
        return;
    if (!webOutput) {
        hide();
        return;
    }
    const bool uploaded = !project->fhcloudId().isEmpty();
    setPixmap(iconPixmapFromFile(
        this, uploaded ? QStringLiteral(":/images/connect_on.png") : QStringLiteral(":/images/connect_off.png"),
        QSize(34, 34)));
    setToolTip(uploaded ? dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "This project has been uploaded."))
                        : dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "This project has not been uploaded yet!")));
    show();
}

void FhOutputCloudStatus::showContextMenu(QPoint pos)
{
    const QSharedPointer<FhPanoProjectController> owner = m_controller.toStrongRef();
    const HlvPanoramaProjectSPtr project = owner ? owner->project() : HlvPanoramaProjectSPtr();
    if (!project)
        return;
    if (m_statusMenu)
        m_statusMenu->deleteLater();
    m_statusMenu = new QMenu(this);
    // Each request builds a new menu as a child of the label; without this attribute closed menus
    // would pile up until the label is destroyed.
    m_statusMenu->setAttribute(Qt::WA_DeleteOnClose);
    const bool linked = !project->fhcloudId().isEmpty();
    QAction *disconnect =
        m_statusMenu->addAction(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Disconnect from Fernhollow Cloud")));
    QAction *selectAccount =
        m_statusMenu->addAction(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Select Fernhollow Cloud Account")));
    disconnect->setEnabled(linked);
    selectAccount->setEnabled(linked);
    // popup() returns at once, so the action runs later, when the controller may be gone.
    // Capturing only the label and locking here avoids keeping the controller alive through the
    // menu.
    connect(disconnect, &QAction::triggered, this, [this] {
        if (const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef())
            controller->nodeListEdits().slotSetFhcloudId(QString(), QString());
    });
    connect(selectAccount, &QAction::triggered, this, [this] {
        const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
        const HlvPanoramaProjectSPtr project = controller ? controller->project() : HlvPanoramaProjectSPtr();
        // The provider is tested before the call because calling an empty std::function throws;
        // the client it returns may also be null.
        FhcloudApi *api = cloudApiProvider() ? cloudApiProvider()() : nullptr;
        if (!project || !api)
            return;
        // When the client does not know the project's account, the current account stays as it is.
        if (FhcloudAccountSPtr account = api->accountById(project->fhcloudAccountId()))
            api->setCurrentAccount(account);
    });
    m_statusMenu->popup(mapToGlobal(pos));
}
