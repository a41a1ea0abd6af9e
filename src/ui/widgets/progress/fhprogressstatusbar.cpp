/*
 * Feeds a status bar's progress bar and label from an operation that may run on another thread.
 * The setters store in FhProgress and raise m_dirty; updateUI() takes the flag down and copies the
 * stored values into the widgets. Showing, hiding and error boxes go through FhProgressGui::show()
 * instead.
 */
#include "fhprogressstatusbar.h"

#include "fhprogressboxes.h"
#include "fhprogressguithread.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

FhProgressStatusBar::FhProgressStatusBar()
{
    m_labelWidget = new QLabel(QStringLiteral("-"));
    m_bar = new QProgressBar;
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    // Started here because setValue() reads elapsed(), which needs a running clock.
    m_refreshClock.start();
}

FhProgressStatusBar::~FhProgressStatusBar()
{
    // Widgets never placed in a status bar are still ours.
    if (m_bar && !m_bar->parent())
        delete m_bar;
    if (m_labelWidget && !m_labelWidget->parent())
        delete m_labelWidget;
}

void FhProgressStatusBar::setMaximum(int maximum)
{
    FhProgress::setMaximum(maximum);
    m_dirty.store(true, std::memory_order_release);
}

void FhProgressStatusBar::setLabel(const QString &label)
{
    FhProgress::setLabel(label);
    m_dirty.store(true, std::memory_order_release);
}

void FhProgressStatusBar::setValue(int value)
{
    FhProgress::setValue(value);
    m_dirty.store(true, std::memory_order_release);
    // On the widgets' thread a busy operation blocks the event loop, so events are run here once
    // more than 20 ms have passed since the last time.
    if (processEvents() && FhProgressGui::onSinkThread(this) && m_refreshClock.elapsed() > 20) {
        QCoreApplication::processEvents();
        m_refreshClock.restart();
    }
}

void FhProgressStatusBar::start()
{
    FhProgress::start();
    FhProgressGui::show(this, [this] {
        if (m_bar)
            m_bar->show();
        if (m_labelWidget)
            m_labelWidget->show();
    });
    setValue(0);
}

void FhProgressStatusBar::stop()
{
    FhProgress::stop();
    FhProgressGui::show(this, [this] {
        if (m_bar)
            m_bar->hide();
        if (m_labelWidget)
            m_labelWidget->hide();
    });
    setProcessEvents(false);
}

void FhProgressStatusBar::begin(bool processEvents)
{
    setProcessEvents(processEvents);
    // The base start(), not the override, so the widgets stay as they are.
    FhProgress::start();
}

void FhProgressStatusBar::setError(const QString &error)
{
    FhProgress::setError(error);
    FhProgressGui::show(this, [error] { showProgressWarning(error); });
}

void FhProgressStatusBar::updateUI()
{
    // Cleared before the values are read: a write that comes in meanwhile raises the flag again
    // and the next call shows it.
    if (!m_dirty.exchange(false, std::memory_order_acq_rel))
        return;
    if (m_bar) {
        // With 3 steps, step() 1, maximum 100 and value 40 the bar stands at 140 of 300.
        m_bar->setMaximum(steps() * maximum());
        m_bar->setValue(step() * maximum() + value());
    }
    const QString title = FhProgress::title();
    const QString text = title.isEmpty() ? FhProgress::label() : title + QStringLiteral(" - ") + FhProgress::label();
    setElidedLabelText(m_labelWidget, text);
}
