/*
 * Links the running operation to one row of the panel. Setters store the value and raise m_dirty;
 * updateUI() shows it, called by the panel's tick or, on the panel's thread, by the setter itself
 * once a refresh is due. Nested work takes the next row with subProgress(), and stop() or
 * subFinished() ends the rows below. Cancel state and errors belong to the panel, shared by all
 * its rows.
 */
#include "fhprogresswidgetsub.h"

#include "fhprogresswidget.h"
#include "fhprogressboxes.h"
#include "fhprogressguithread.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Milliseconds that must be exceeded between two refreshes by a setter, and below between two
// rounds of event processing: 100 does not trigger, 101 does.
constexpr int refreshMs = 100;
constexpr int eventsMs = 100;
} // namespace

FhProgressWidgetSub::FhProgressWidgetSub(FhProgressWidget *panel, int row, QProgressBar *bar, QLabel *label)
    : m_bar(bar), m_label(label), m_row(row), m_panel(panel)
{
}

bool FhProgressWidgetSub::refreshDue() const
{
    // Before the first refresh the clock does not run, which counts as not due.
    return m_refreshClock.isValid() && m_refreshClock.elapsed() > refreshMs;
}

void FhProgressWidgetSub::setMaximum(int maximum)
{
    if (maximum == FhProgress::maximum())
        return;
    FhProgress::setMaximum(maximum);
    // The range covers all steps, to match the position updateUI() sets: 4 steps of 50 make a
    // range of 200.
    FhProgressGui::show(this, [this] {
        if (m_bar)
            m_bar->setMaximum(FhProgress::maximum() * steps());
    });
}

void FhProgressWidgetSub::setLabel(const QString &label)
{
    FhProgress::setLabel(label);
    m_dirty.store(true, std::memory_order_release);
    // Off the panel's thread the panel's tick shows it.
    if (FhProgressGui::onSinkThread(this) && refreshDue())
        updateUI();
}

void FhProgressWidgetSub::setValue(int value)
{
    FhProgress::setValue(value);
    m_dirty.store(true, std::memory_order_release);
    if (!FhProgressGui::onSinkThread(this))
        return;
    if (refreshDue())
        updateUI();
    // m_lastEvents stays -1 until start() has processed events, so no events run here before that.
    if (processEvents() && m_lastEvents >= 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - m_lastEvents > eventsMs) {
            // Set before the events run, so a setValue() made by one of them does not start
            // another round at once.
            m_lastEvents = now;
            QCoreApplication::processEvents();
        }
    }
}

bool FhProgressWidgetSub::isCanceled() const
{
    // Without a panel the answer is canceled, which tells the operation to stop.
    return m_panel ? m_panel->isCanceled() : true;
}

void FhProgressWidgetSub::setCanceled(bool canceled)
{
    if (m_panel)
        m_panel->setCanceled(canceled);
}

void FhProgressWidgetSub::start()
{
    FhProgress::start();
    FhProgressGui::show(this, [this] {
        if (m_bar)
            m_bar->show();
        if (m_label)
            m_label->show();
    });
    setValue(0);
    if (processEvents() && FhProgressGui::onSinkThread(this)) {
        m_lastEvents = QDateTime::currentMSecsSinceEpoch();
        QCoreApplication::processEvents();
    }
}

void FhProgressWidgetSub::stop()
{
    FhProgress::stop();
    // Row 0 stays visible; only the nested rows disappear.
    if (m_row > 0) {
        FhProgressGui::show(this, [this] {
            if (m_bar)
                m_bar->hide();
            if (m_label)
                m_label->hide();
        });
    }
    // Stops the deeper rows, each of which comes back here; this ends because the row number only
    // grows.
    subFinished();
}

void FhProgressWidgetSub::setError(const QString &error)
{
    FhProgress::setError(error);
    if (m_panel)
        m_panel->addError(error);
}

FhProgressSPtr FhProgressWidgetSub::subProgress()
{
    if (!m_panel)
        return {};
    // Null for the last row, as the panel has no next one.
    FhProgressSPtr next = m_panel->row(m_row + 1);
    if (next)
        next->setProcessEvents(true);
    return next;
}

void FhProgressWidgetSub::subFinished()
{
    if (m_panel)
        m_panel->stopRowsAfter(m_row);
}

void FhProgressWidgetSub::updateUI()
{
    if (!m_dirty.exchange(false, std::memory_order_acq_rel))
        return;
    m_refreshClock.restart();
    if (m_bar)
        m_bar->setValue(step() * maximum() + value());
    const QString title = FhProgress::title();
    const QString text = title.isEmpty() ? FhProgress::label() : title + QStringLiteral("</br>") + FhProgress::label();
    setElidedLabelText(m_label, text);
}
