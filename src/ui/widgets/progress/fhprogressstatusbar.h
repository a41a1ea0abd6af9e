#pragma once
// Progress sink shown as a bar and a label in the main window's status bar.
// The window places both widgets (it takes ownership), hides them with stop()
// and calls updateUI() from its 10 ms timer; the setters only store, from
// any thread, and the widgets are touched on the window's thread only.

#include "fhprogress.h"

#include <QElapsedTimer>
#include <QPointer>

#include <QLabel>
#include <QProgressBar>

#include <atomic>

class FhProgressStatusBar : public FhProgress
{
    Q_OBJECT
public:
    FhProgressStatusBar();
    ~FhProgressStatusBar() override;

    void setMaximum(int maximum) override;
    void setLabel(const QString &label) override;
    void setValue(int value) override;
    void start() override;
    void stop() override;
    // Shows a modal warning box at once.
    void setError(const QString &error) override;
    // Marks the sink running without showing anything.
    virtual void begin(bool processEvents);

    QProgressBar *barWidget() const { return m_bar; }
    QLabel *labelWidget() const { return m_labelWidget; }

public slots:
    void updateUI();

private:
    std::atomic<bool> m_dirty{false};
    QElapsedTimer m_refreshClock;
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_labelWidget;
};
