/*
 * Polls weak handles from a timer and mirrors the running ones into reusable rows. A tick drops
 * handles that are gone or finished and moves the bar on for each, so the remaining ones close up
 * towards the first row. Cancelling runs the other way, from the dialog's flag into the handles,
 * and later ticks repeat it for handles added afterwards. Errors are kept for showErrors or shown
 * at once, depending on the collect flag.
 */
#include "fhasyncprogressdialog.h"

#include "fhprogressboxes.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

// ----------------------------------------------------- FhAsyncProgressDialog

FhAsyncProgressDialog::FhAsyncProgressDialog() : QDialog(nullptr)
{
    setWindowTitle(tr("Progress"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &FhAsyncProgressDialog::cancelPressed);
    auto *main = new QVBoxLayout(this);
    auto *overall = new QVBoxLayout;
    m_label = new QLabel(QStringLiteral("-"), this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    overall->addWidget(m_label);
    overall->addWidget(m_bar);
    main->addLayout(overall);
    m_rowsLayout = new QVBoxLayout;
    main->addLayout(m_rowsLayout);
    main->addStretch();
    main->addWidget(buttons);
    // Runs from construction on, whether the dialog is shown or not, so add only has to append a
    // handle.
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FhAsyncProgressDialog::tick);
    timer->start(50);
    resize(400, height());
}

FhAsyncProgressDialog::~FhAsyncProgressDialog() = default;

void FhAsyncProgressDialog::cancelPressed()
{
    // Setting the handles alone would not last: tick copies this flag into each running handle,
    // and a false here would undo the cancel on the next tick.
    setCanceled(true);
    // At once, not on the next tick: a handle's client aborts its request.
    for (const QWeakPointer<FhAsyncProgress> &weak : std::as_const(m_handles)) {
        if (const FhAsyncProgressSPtr handle = weak.toStrongRef())
            handle->setCanceled(true);
    }
    emit canceled();
}

bool FhAsyncProgressDialog::isCanceled() const { return m_canceled; }
void FhAsyncProgressDialog::setCanceled(bool canceled) { m_canceled = canceled; }
bool FhAsyncProgressDialog::collectErrors() const { return m_collectErrors; }
void FhAsyncProgressDialog::setCollectErrors(bool collect) { m_collectErrors = collect; }
int FhAsyncProgressDialog::maximum() const { return m_total; }

void FhAsyncProgressDialog::setMaximum(int maximum)
{
    m_total = maximum;
    m_bar->setMaximum(maximum);
}

void FhAsyncProgressDialog::setLabel(const QString &label)
{
    m_label->setText(label);
}

void FhAsyncProgressDialog::addError(const QString &error)
{
    if (m_collectErrors)
        m_errors.append(error);
    else
        showProgressWarning(error);
}

void FhAsyncProgressDialog::addFailure(const QString &error, const QString &details)
{
    // Details are gathered only for showErrors; with collecting off, addError shows the short text
    // alone.
    if (m_collectErrors && !details.isEmpty())
        m_errorDetails.append(details);
    addError(error);
}

bool FhAsyncProgressDialog::showErrors()
{
    return showProgressErrors(m_errors, m_errorDetails.join(QLatin1String("\n\n")));
}

int FhAsyncProgressDialog::value() const { return m_value; }

void FhAsyncProgressDialog::setValue(int value)
{
    m_value = value;
    m_bar->setValue(value);
}

void FhAsyncProgressDialog::add(QWeakPointer<FhAsyncProgress> handle)
{
    m_handles.append(handle);
}

void FhAsyncProgressDialog::tick()
{
    int i = 0;
    for (auto it = m_handles.begin(); it != m_handles.end();) {
        // The strong reference keeps the handle alive while its values are read; it is released at
        // the end of the iteration.
        const FhAsyncProgressSPtr handle = it->toStrongRef();
        if (!handle || handle->isFinished()) {
            // erase returns the next handle and i stays put, so i counts running handles only: if
            // the first of three has finished, the second takes row 0 and the third row 1.
            it = m_handles.erase(it);
            // Only the bar counts finished handles; the stored value stays the caller's.
            m_bar->setValue(m_bar->value() + 1);
            continue;
        }
        // Handles past the eighth get no row but still receive the canceled flag below; they move
        // into rows as earlier ones finish.
        if (i < maxRows) {
            if (i >= m_rows.size())
                m_rows.append(new FhAsyncProgressDialogSub(m_rowsLayout, this));
            if (i >= m_total) {
                m_total = i;
                m_bar->setMaximum(i);
            }
            FhAsyncProgressDialogSub *row = m_rows.at(i);
            if (!row->isShown())
                row->setShown(true);
            const QString title = handle->title();
            row->setLabel(title.isEmpty() ? handle->label() : title + QStringLiteral(": ") + handle->label());
            row->setValue(handle->value());
            row->setMaximum(handle->maximum());
        }
        handle->setCanceled(m_canceled);
        ++i;
        ++it;
    }
    // Rows are hidden, not deleted, and shown again when more handles run. With more than eight
    // running, i is past the last row and the loop does nothing.
    for (int r = i; r < m_rows.size(); ++r) {
        if (m_rows.at(r)->isShown())
            m_rows.at(r)->setShown(false);
    }
}
