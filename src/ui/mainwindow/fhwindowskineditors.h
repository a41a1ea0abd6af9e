#pragma once
// FhWindowSkinEditors: the skin editor windows the project window opens: a
// skin already open in any window's editor is shown there, a new editor on
// request, the Output dock's skin, and a skin component copied into a
// category of the library. The window keeps the list of its editors.

#include "dlgpanomainwindow.h"

#include <QString>

class FhWindowSkinEditors
{
public:
    FhWindowSkinEditors(DlgPanoMainWindow &window, QList<QPointer<FhSkinEditorWindow>> &editors)
        : m_window(window), m_editors(editors)
    {
    }

    void openSkinEditor(bool newWindow);
    void openSkinEditorFile(const QString &fileName, bool newWindow);
    void openSkinEditorWindow(const QString &fileName, const QString &displayName);
    void openRecoveredSkinEditor(const FhRecoveryEntry &entry);
    void openOutputSkinEditor();
    void copySkinComponentToCategory(QString componentFile);

private:
    // A new editor window on the project, wired to this window; null when it cannot be made.
    FhSkinEditorWindow *newEditor();

    DlgPanoMainWindow &m_window;
    // The skin editors this window opened (closed ones drop out).
    QList<QPointer<FhSkinEditorWindow>> &m_editors;
};
