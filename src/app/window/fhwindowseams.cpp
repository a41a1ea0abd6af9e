#include "fhwindowseams.h"

#include "dialogcreatedroplet.h"
#include "dialogrelocatefiles.h"
#include "dialogsettings.h"
#include "dialogskin2.h"
#include "dlgfhcloudbrowser.h"
#include "dlgpanomainwindow.h"
#include "dlgsupportpackage.h"
#include "dockwidgetoutput.h"
#include "dockwidgetstreetview.h"
#include "fhdockfactory.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudpublish.h"
#include "fhpublishdialog.h"
#include "fhwebserverdialog.h"
#include "halvoraapplication.h"

#include <QPointer>

namespace {

// The application's cloud client, set up on first use and joined to its
// sign-in object: without that the client has no token to send, so every
// request would go out unsigned and a publishing run would never start.
FhcloudApi *signedCloudApi(HalvoraApplication *application)
{
    if (!application)
        return nullptr;
    application->setupFhcloudApi();
    FhcloudApi *api = HalvoraApplication::cloudApi().data();
    FhcloudAuth *auth = HalvoraApplication::cloudAuth().data();
    if (api && auth && api->auth() != auth)
        auth->setCloudApi(api);
    return api;
}

} // namespace

void installWindowSeams(HalvoraApplication *app)
{
    QPointer<HalvoraApplication> application = app;
    // A project whose files cannot all be found opens the dialog that locates them.
    DlgPanoMainWindow::setOpenedProjectHook([](DlgPanoMainWindow &window) {
        DialogRelocateFiles dialog(window.dockController(), window.project(), &window);
        if (dialog.findMissingFiles())
            dialog.exec();
    });
    DlgPanoMainWindow::setSettingsDialogHook([application](DlgPanoMainWindow &window) {
        // One preferences dialog in the application, also against the one
        // the application menu opens.
        if (!application || application->settingsDialog())
            return false;
        DialogSettings dialog(&application->shortcuts(), &window);
        return dialog.exec() == QDialog::Accepted;
    });
    DlgPanoMainWindow::setSupportPackageHook([](QWidget *parent, HlvPanoramaProjectSPtr project) {
        DlgSupportPackage dialog(parent, project);
        dialog.exec();
    });
    DlgPanoMainWindow::setDropletDialogHook([](QWidget *parent, HlvPanoramaProjectSPtr project) {
        DialogCreateDroplet dialog(project, parent);
        dialog.exec();
    });
    DlgPanoMainWindow::setWebServerHook([application](DlgPanoMainWindow &, const QString &folder) {
        if (!application)
            return;
        application->ensureHelpServer();
        auto *server = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
        if (!server)
            return;
        server->show();
        server->activateWindow();
        server->raise();
        server->addBasePath(folder);
    });
    DlgPanoMainWindow::setPackageServerHook([application](const QString &path) -> QUrl {
        if (!application)
            return QUrl();
        application->ensureHelpServer();
        auto *server = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
        const QString prefix = server ? server->addPackagePath(path) : QString();
        if (prefix.isEmpty())
            return QUrl();
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2/").arg(server->serverPort()).arg(prefix));
    });
    DlgPanoMainWindow::setCloudBrowserHook([application](DlgPanoMainWindow &window) -> QWidget * {
        if (!application)
            return nullptr;
        return new DlgFhcloudBrowser(
            window.dockController(), signedCloudApi(application),
            [application]() { return application && application->openCloudLogin(); }, &window);
    });
    // The Output dock's cloud button: a publishing run with the
    // application's cloud client and sign-in.
    DockWidgetOutput::setPublishStarter(
        [application](QSharedPointer<FhPanoProjectController> controller, QWidget *parent,
                      HlvConfigPanoramaOutputItem *output) {
            if (!application)
                return;
            FhcloudPublish::request(controller, parent, output, signedCloudApi(application),
                                    [application]() { return application && application->openCloudLogin(); });
        });
    // Its cloud status menu picks the linked account in the application's
    // cloud client, when there is one.
    // Live update builds with the skin an open editor shows, unsaved edits included.
    DockWidgetOutput::setEditorSkinSource([](FhSkinEditorWindow *editor) -> Skin * {
        auto *skin = qobject_cast<DialogSkin2 *>(editor);
        return skin && skin->views().skinModel ? skin->views().skinModel.data() : nullptr;
    });
    DockWidgetOutput::setCloudApiProvider([]() { return HalvoraApplication::cloudApi().data(); });
    // The Street View dock, and the loopback server its Google sign-in
    // answers on: the application's web server window's.
    DockWidgetStreetView::setWebServerLocator([application]() -> FhHttpServer * {
        if (!application)
            return nullptr;
        application->ensureHelpServer();
        auto *server = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
        return server ? server->server() : nullptr;
    });
    DockWidgetStreetView::registerDock();
}
