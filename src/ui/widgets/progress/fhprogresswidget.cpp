/*
 * Runs the progress panel: the operation writes its rows from any thread, and a timer copies what
 * they hold into the widgets. Cancel merely sets a flag that the rows report back through
 * isCanceled(), so the operation has to ask for it. Errors are either collected for showErrors()
 * or shown one by one. Rows are shared pointers, so an operation may hold one longer than the
 * panel lives.
 */
#include "fhprogresswidget.h"

#include "fhprogressguithread.h"

#include "fhprogressboxes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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
        // Just the first row shows from the start; a deeper one appears when its start() runs.
        if (i > 0) {
            label->hide();
            bar->hide();
        }
        // Made without a QObject parent, since the shared pointer deletes it.
        m_rows.append(QSharedPointer<FhProgressWidgetSub>(new FhProgressWidgetSub(this, i, bar, label)));
    }
    m_layout->addStretch();
    m_layout->addWidget(m_buttons);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FhProgressWidget::tick);
    timer->start(50);
    if (hidden) {
        hide();
        // Counts as shown already, so that tick() does not show it.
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
        // Strictly deeper rows: 0 stops rows 1 to 4, and 4 stops none.
        if (sub->row() > row)
            sub->stop();
    }
}

bool FhProgressWidget::isCanceled() const { return m_canceled.load(); }
void FhProgressWidget::setCanceled(bool canceled) { m_canceled.store(canceled); }
bool FhProgressWidget::collectErrors() const { return m_collectErrors.load(); }
void FhProgressWidget::setCollectErrors(bool collect) { m_collectErrors.store(collect); }

void FhProgressWidget::addError(const QString &error)
{
    // Collected at once from any thread, so that the summary after the
    // operation has it; a box only on the panel's thread.
    if (m_collectErrors.load()) {
        QMutexLocker lock(&m_errorsMutex);
        m_errors.append(error);
    } else {
        FhProgressGui::show(this, [error] { showProgressWarning(error); });
    }
}

QStringList FhProgressWidget::errors() const
{
    QMutexLocker lock(&m_errorsMutex);
    // A copy made under the lock, so the caller can read it while other threads add errors.
    return m_errors;
}

bool FhProgressWidget::showErrors()
{
    // The list is not emptied, so a second call shows the same errors again.
    return showProgressErrors(errors());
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
    // Weak, so that the connection does not keep the row alive; when the row is gone the report is
    // dropped.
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
    // Only the button is disabled; setCanceled() still works.
    if (QPushButton *cancel = m_buttons->button(QDialogButtonBox::Cancel))
        cancel->setEnabled(false);
}

FhProgressSPtr FhProgressWidget::progress()
{
    return row(m_currentRow);
}

FhProgressSPtr FhProgressWidget::row(int index) const
{
    // A null sink for a row that does not exist, which is how subProgress() of the last row ends
    // the nesting.
    if (index < 0 || index >= m_rows.size())
        return {};
    return m_rows.at(index);
}

