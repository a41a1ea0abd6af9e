#pragma once
// FhWindowSaving: the project window's saving road: the field being typed in
// committed first, save and save as, the unsaved-changes question, closing
// (with the window and dock state the next start restores) and the default
// project.

class QCloseEvent;

class DlgPanoMainWindow;
struct FhWindowClosingState;

class FhWindowSaving
{
public:
    FhWindowSaving(DlgPanoMainWindow &window, FhWindowClosingState &state) : m_window(window), m_state(state) {}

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
};
