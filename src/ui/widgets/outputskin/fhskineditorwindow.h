#pragma once
// The skin editor window as the output skin selector sees it. The editor
// lives in a library above this one; it derives from FhSkinEditorWindow and
// installs its factory at start-up. Without a factory no editor opens.

#include "fhdialog.h"
#include "fhrecoveryrecords.h"
#include "hlvpanoramaproject.h"

#include <QSharedPointer>
#include <functional>


class FhSkinEditorWindow : public FhDialog
{
    Q_OBJECT
public:
    using FhDialog::FhDialog;

    virtual void loadSkin(const QString &path) = 0;
    // Opens a skin the author named (on the command line, from the desktop,
    // in a drop): as loadSkin, and a skin that opened goes to Recent Files.
    virtual void openSkinFile(const QString &path) { loadSkin(path); }
    // Shows the skin's content untitled, so that saving asks for a new name:
    // a built-in skin stays as it was installed.
    virtual void loadSkinAsCopy(const QString &path) { loadSkin(path); }
    virtual void setCanvasSize(int width, int height) = 0;
    // Adds the project's custom properties as skin variables.
    virtual void addCustomPropertyVariables() = 0;
    // The skin file the editor currently shows.
    virtual QString currentSkinFile() const = 0;
    // Asks to save unsaved changes before the skin is replaced; false when
    // the user keeps the skin.
    virtual bool maybeSave() { return true; }
    // Closes once maybeSave() agreed, asking nothing again (a change the
    // author discarded there is not asked about twice).
    virtual void closeAnswered() { accept(); }
    // A crash's backup under its skin's name, unsaved; a save asks before it
    // overwrites a skin file changed since the work was read. False when the
    // backup cannot be read.
    virtual bool loadRecoveredSkin(const FhRecoveryEntry &entry)
    {
        loadSkin(entry.backup);
        return true;
    }

    // The project file the editor was opened for.
    QString projectFileName;
    // Set for the editor of a project's output: the skin the output named
    // when it opened, so that a crash's backup can go back to that output.
    bool outputEditor = false;
    QString outputSkin;

    // (project, first mode flag, VR flag) -> a new editor window without parent.
    using Factory = std::function<FhSkinEditorWindow *(QSharedPointer<HlvPanoramaProject>, bool, bool)>;
    static void setFactory(Factory factory);
    static FhSkinEditorWindow *create(const QSharedPointer<HlvPanoramaProject> &project, bool firstMode, bool vr);

    // The shown editor that has this skin file open, whoever opened it; null
    // when none has. Two editors on one file would save over each other.
    static FhSkinEditorWindow *openOn(const QString &skinFile, const FhSkinEditorWindow *except = nullptr);
    static bool sameSkinFile(const QString &a, const QString &b);
    // Shows the editor in front of the other windows.
    void bringToFront();

signals:
    void signalSupportPackage(QWidget *parent, QSharedPointer<HlvPanoramaProject> project);
    void signalNewWindow(bool newWindow);
    void generateOutput();
    void signalSkinChanged();
};
