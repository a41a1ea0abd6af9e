#pragma once
// FhWindowOpening: the project window's opening road: new, open (asking
// about unsaved changes first), recent projects, files by their suffix,
// drops on the window or the view, and added panoramas and projects. Every
// road loads into the window's one project; edits go through the controller.

#include <QString>
#include <QStringList>
#include <functional>

class FhRecentFiles;

class DlgPanoMainWindow;
struct FhWindowStatusState;
struct FhWindowCommandSet;
struct FhWindowOpeningState;

class FhWindowOpening
{
public:
    FhWindowOpening(DlgPanoMainWindow &window, FhWindowOpeningState &state, const FhWindowStatusState &status,
                    const FhWindowCommandSet &commands)
        : m_window(window), m_state(state), m_status(status), m_commands(commands)
    {
    }

    static void setOpenedProjectHook(std::function<void(DlgPanoMainWindow &)> hook);
    static QString defaultProjectFile();
    QString fileDialogStart() const;
    void newFile();
    void openFile();
    void openHlvrFile(QString filename);
    int openProjectFile(QString fn, bool addRecent, QString originalFilename);
    void recoverInterruptedOutputs();
    bool openFileByType(QString path, QString originalFilename);
    void loadDroppedFile(QStringList fileList, bool fromViewer);
    void addPanoramas();
    void addProject();
    void openRecentFile(const QString &path);
    void updateRecentFiles();
    void openPtpFile();
    int loadPtPFile(QString fn);
    void addDebugMessage(QString msg);
    bool isUntouched() const;
    void refreshTourBrowser();

private:
    // What follows a project loaded into the window: the docks and labels
    // read it, its images load, its missing files are offered for locating,
    // the view shows its current node.
    void showLoadedProject();

    DlgPanoMainWindow &m_window;
    FhWindowOpeningState &m_state;
    const FhWindowStatusState &m_status;
    const FhWindowCommandSet &m_commands;
    // The recent projects menu's list (shared with the other windows' menus
    // through the settings).
    FhRecentFiles *m_recentProjects = nullptr;
};
