#pragma once
// FhWindowStatus: what the project window shows about itself and does on its
// own clock: the title with its modified mark, the status bar with its
// progress sink, the refresh tick (changed inputs, temp space, the one
// OpenGL warning), project error boxes and the start-up settings step.

#include <QString>
#include <QtGlobal>

class DlgPanoMainWindow;
struct FhWindowStatusState;
struct FhWindowOpeningState;

class FhWindowStatus
{
public:
    FhWindowStatus(DlgPanoMainWindow &window, FhWindowStatusState &status, FhWindowOpeningState &opening)
        : m_window(window), m_status(status), m_opening(opening)
    {
    }

    void buildStatusBar();
    void updateLabels();
    void undoRedo();
    void onTimer();
    void slotShowProjectErrorMessage(QString msg, bool critical);
    static int memoryBudget(int stored, quint64 physicalMemoryBytes);
    void applyMemoryHint();
    void applyStartupSettings();
    void magicDelay();

private:
    DlgPanoMainWindow &m_window;
    FhWindowStatusState &m_status;
    FhWindowOpeningState &m_opening;
};
