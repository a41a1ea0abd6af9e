#pragma once
// The skin editor window as the output skin selector sees it. The editor
// lives in a library above this one; it derives from FhSkinEditorWindow and
// installs its factory at start-up. Without a factory no editor opens.

#include "fhdialog.h"
#include "hlvpanoramaproject.h"

#include <QSharedPointer>
#include <functional>


class FhSkinEditorWindow : public FhDialog
{
    Q_OBJECT
public:
    using FhDialog::FhDialog;

    virtual void loadSkin(const QString &path) = 0;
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

    // The project file the editor was opened for.
    QString projectFileName;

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
