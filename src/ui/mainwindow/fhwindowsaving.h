#pragma once
// FhWindowSaving: the project window's saving road: the field being typed in
// committed first, save and save as, the unsaved-changes question, closing
// (with the window and dock state the next start restores) and the default
// project.

#include <QList>
#include <QPointer>

class FhSkinEditorWindow;
class QCloseEvent;

class DlgPanoMainWindow;
struct FhWindowStatusState;
struct FhWindowViews;
struct FhWindowClosingState;

class FhWindowSaving
{
public:
    FhWindowSaving(DlgPanoMainWindow &window, FhWindowClosingState &state, const FhWindowStatusState &status,
                   const FhWindowViews &views, const QList<QPointer<FhSkinEditorWindow>> &skinEditors)
        : m_window(window), m_state(state), m_status(status), m_views(views), m_skinEditors(skinEditors)
    {
    }

    bool projectIsUnsaved() const;
    void commitOpenEdit();
    bool checkModifiedSave();
    bool saveFile();
    int saveAsFile();
    void closeWindow();
    void closeEvent(QCloseEvent *event);
    void saveCloseState();
    void saveAsDefault();
    void deleteDefault();
    void saveAsDroplet();

private:
    DlgPanoMainWindow &m_window;
    FhWindowClosingState &m_state;
    const FhWindowStatusState &m_status;
    const FhWindowViews &m_views;
    const QList<QPointer<FhSkinEditorWindow>> &m_skinEditors;
};
