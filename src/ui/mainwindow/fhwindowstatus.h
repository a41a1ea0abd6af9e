#pragma once
// FhWindowStatus: what the project window shows about itself and does on its
// own clock: the title with its modified mark, the status bar with its
// progress sink, the refresh tick (changed inputs, temp space, the one
// OpenGL warning), project error boxes and the start-up settings step.

#include <QString>
#include <QtGlobal>

class DlgPanoMainWindow;

class FhWindowStatus
{
public:
    explicit FhWindowStatus(DlgPanoMainWindow &window) : m_window(window) {}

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
};
