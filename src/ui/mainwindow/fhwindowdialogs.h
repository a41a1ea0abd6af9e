#pragma once
// FhWindowDialogs: the windows and dialogs the project window opens:
// preferences (one at a time in the program), the web server window and a
// package in the browser, help, the cloud browser, dashboard and sign-in,
// support packages, droplets, a picture of the program's windows, and
// Generate of the current output. Windows of libraries above this one open
// through hooks the window start-up sets.

#include "dlgpanomainwindow.h"

#include <QPointer>
#include <QString>

class QWidget;

class FhWindowDialogs
{
public:
    FhWindowDialogs(DlgPanoMainWindow &window, FhWindowSeam &seam) : m_window(window), m_seam(seam) {}

    static void setSettingsDialogHook(DlgPanoMainWindow::SettingsDialogHook hook);
    static void setSupportPackageHook(DlgPanoMainWindow::SupportPackageHook hook);
    static void setDropletDialogHook(DlgPanoMainWindow::DropletDialogHook hook);
    static void setWebServerHook(DlgPanoMainWindow::WebServerHook hook);
    static void setPackageServerHook(DlgPanoMainWindow::PackageServerHook hook);
    static void setCloudBrowserHook(DlgPanoMainWindow::CloudBrowserHook hook);
    void openSettings();
    void openWebServer();
    void openPackageInBrowser(QString path);
    void openHelp(QString topic);
    void openOnlineHelp();
    void openOnlineTutorials();
    void cloudBrowser();
    void cloudDashboard();
    void cloudLogin();
    void cloudLogout();
    void createSupportPackage();
    void slotSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project);
    void showDropletDialog();
    static bool grabWidgetToFile(QWidget *widget, const QString &fileName);
    void generateCurrentOutput();

private:
    DlgPanoMainWindow &m_window;
    FhWindowSeam &m_seam;
    // The cloud browser, made on first use and kept for the window's life.
    QPointer<QWidget> cloudBrowserDialog;
};
