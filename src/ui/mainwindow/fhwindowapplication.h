#pragma once
// FhWindowApplication: what the project window asks of the application
// object, which lives in a library above this one and implements it. In a
// test of this library alone (or in console mode) there is none, and the
// window has nothing to ask.

#include <QCoreApplication>
#include <QString>

class FhWindowApplication
{
public:
    virtual ~FhWindowApplication();

    virtual bool openCloudLogin() = 0;
    // The cloud dashboard in the browser, signing in first when needed.
    virtual void openCloudDashboard() = 0;
    // Revokes the cloud sign-in, when there is one.
    virtual void logOutOfCloud() = 0;
    // Someone is signed in to the cloud (or a stored sign-in waits): Log Out
    // has something to do.
    virtual bool cloudSignedIn() { return true; }
    virtual void openAbout() = 0;
    virtual void versionCheckManual() = 0;
    virtual void automaticUpdateCheck() = 0;
    // The full version text the welcome page's news feed is asked with.
    virtual QString versionString() const = 0;
    virtual void checkTempSpace() = 0;
    virtual void ensureHelpServer() = 0;
    // The window is going away.
    virtual void removeWindow(QObject *window) = 0;

    // The application object when it is one, else null.
    static FhWindowApplication *instance()
    {
        return dynamic_cast<FhWindowApplication *>(QCoreApplication::instance());
    }
};
