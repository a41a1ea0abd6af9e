#pragma once
// FhProgressWidgetSub: one row (label and bar) of the progress panel, the
// progress sink the running operation writes (see fhprogresswidget.h).

#include "fhprogress.h"
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <atomic>

class FhProgressWidget;

class FhProgressWidgetSub : public FhProgress
{
    Q_OBJECT
public:
    FhProgressWidgetSub(FhProgressWidget *panel, int row, QProgressBar *bar, QLabel *label);

    void setMaximum(int maximum) override;
    void setLabel(const QString &label) override;
    void setValue(int value) override;
    bool isCanceled() const override;
    void setCanceled(bool canceled) override;
    void start() override;
    void stop() override;
    void setError(const QString &error) override;
    FhProgressSPtr subProgress() override;
    void subFinished() override;

    // Copies the stored values into the bar and the label when they changed;
    // on the panel's thread only (its tick calls it): the setters store from
    // any thread and show only there.
    void updateUI();

    int row() const { return m_row; }

private:
    bool refreshDue() const;

    std::atomic<bool> m_dirty{false};
    QElapsedTimer m_refreshClock;
    qint64 m_lastEvents = -1; // wall-clock ms of the last event processing
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_label;
    int m_row;
    QPointer<FhProgressWidget> m_panel;
};
