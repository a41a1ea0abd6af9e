#include "fhprogresswidget.h"

#include "fhprogressboxes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int refreshMs = 100;
constexpr int eventsMs = 100;
} // namespace

// ------------------------------------------------------- FhProgressWidgetSub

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
    if (m_bar)
        m_bar->setMaximum(maximum * steps());
}

void FhProgressWidgetSub::setLabel(const QString &label)
{
    FhProgress::setLabel(label);
    m_dirty = true;
    if (refreshDue())
        updateUI();
}

void FhProgressWidgetSub::setValue(int value)
{
    FhProgress::setValue(value);
    m_dirty = true;
    if (refreshDue())
        updateUI();
    if (processEvents() && m_lastEvents >= 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - m_lastEvents > eventsMs) {
            m_lastEvents = now;
            QCoreApplication::processEvents();
        }
    }
}

bool FhProgressWidgetSub::isCanceled() const
{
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
    if (m_bar)
        m_bar->show();
    if (m_label)
        m_label->show();
    setValue(0);
    if (processEvents()) {
        m_lastEvents = QDateTime::currentMSecsSinceEpoch();
        QCoreApplication::processEvents();
    }
}

void FhProgressWidgetSub::stop()
{
    FhProgress::stop();
    if (m_row > 0) {
        if (m_bar)
            m_bar->hide();
        if (m_label)
            m_label->hide();
    }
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
    if (!m_dirty)
        return;
    m_dirty = false;
    m_refreshClock.restart();
    if (m_bar)
        m_bar->setValue(step() * maximum() + value());
    const QString title = FhProgress::title();
    const QString text = title.isEmpty() ? FhProgress::label() : title + QStringLiteral("</br>") + FhProgress::label();
    setElidedLabelText(m_label, text);
}

// ---------------------------------------------------------- FhProgressWidget

FhProgressWidget::FhProgressWidget(QWidget *parent, bool hidden) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &FhProgressWidget::cancelPressed);
    for (int i = 0; i < rowCount; ++i) {
        auto *label = new QLabel(QStringLiteral("-"), this);
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 100);
        bar->setValue(0);
        m_layout->addWidget(label);
        m_layout->addWidget(bar);
        if (i > 0) {
            label->hide();
            bar->hide();
        }
        m_rows.append(QSharedPointer<FhProgressWidgetSub>(new FhProgressWidgetSub(this, i, bar, label)));
    }
    m_layout->addStretch();
    m_layout->addWidget(m_buttons);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FhProgressWidget::tick);
    timer->start(50);
    if (hidden) {
        hide();
        m_shown = true;
    }
}

FhProgressWidget::~FhProgressWidget() = default;

void FhProgressWidget::tick()
{
    if (!m_shown) {
        m_shown = true;
        show();
    }
    for (const auto &row : m_rows)
        row->updateUI();
}

void FhProgressWidget::cancelPressed()
{
    setCanceled(true);
}

void FhProgressWidget::stopRowsAfter(int row)
{
    for (const auto &sub : m_rows) {
        if (sub->row() > row)
            sub->stop();
    }
}

bool FhProgressWidget::isCanceled() const { return m_canceled; }
void FhProgressWidget::setCanceled(bool canceled) { m_canceled = canceled; }
bool FhProgressWidget::collectErrors() const { return m_collectErrors; }
void FhProgressWidget::setCollectErrors(bool collect) { m_collectErrors = collect; }

void FhProgressWidget::addError(const QString &error)
{
    if (m_collectErrors)
        m_errors.append(error);
    else
        showProgressWarning(error);
}

bool FhProgressWidget::showErrors()
{
    return showProgressErrors(m_errors);
}

void FhProgressWidget::watch(FhAsyncProgressSPtr handle, bool deleteWhenFinished)
{
    FhProgressSPtr sink = progress();
    if (!handle || !sink)
        return;
    sink->setLabel(handle->label());
    sink->setMaximum(handle->maximum());
    show();
    QPointer<FhProgressWidget> self(this);
    QWeakPointer<FhProgress> weakSink = sink;
    connect(handle.data(), &FhAsyncProgress::progress, this, [weakSink](int value, int maximum) {
        if (FhProgressSPtr row = weakSink.toStrongRef()) {
            row->setMaximum(maximum);
            row->setValue(value);
        }
    }, Qt::DirectConnection);
    connect(handle.data(), &FhAsyncProgress::finished, this, [self, deleteWhenFinished](bool) {
        if (!self)
            return;
        self->hide();
        if (deleteWhenFinished)
            self->deleteLater();
    }, Qt::DirectConnection);
}

void FhProgressWidget::disableCancel()
{
    if (QPushButton *cancel = m_buttons->button(QDialogButtonBox::Cancel))
        cancel->setEnabled(false);
}

FhProgressSPtr FhProgressWidget::progress()
{
    return row(m_currentRow);
}

FhProgressSPtr FhProgressWidget::row(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    return m_rows.at(index);
}

// ---------------------------------------------------------- FhProgressDialog

FhProgressDialog::FhProgressDialog(QWidget *parent) : QDialog(parent)
{
    setWindowModality(parent && parent->isVisible() ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(tr("Progress"));
    auto *layout = new QVBoxLayout(this);
    m_panel = new FhProgressWidget(this, false);
    layout->addWidget(m_panel);
}

FhProgressDialog::~FhProgressDialog() = default;

void FhProgressDialog::watch(FhAsyncProgressSPtr handle, bool deleteWhenFinished)
{
    if (m_panel)
        m_panel->watch(handle, deleteWhenFinished);
}

void FhProgressDialog::disableCancel()
{
    if (m_panel)
        m_panel->disableCancel();
}

bool FhProgressDialog::collectErrors() const
{
    return m_panel && m_panel->collectErrors();
}

void FhProgressDialog::setCollectErrors(bool collect)
{
    if (m_panel)
        m_panel->setCollectErrors(collect);
}

bool FhProgressDialog::showErrors()
{
    return m_panel && m_panel->showErrors();
}

FhProgressSPtr FhProgressDialog::progress()
{
    return m_panel ? m_panel->progress() : FhProgressSPtr();
}
