/*
 * Shows one row of the async progress dialog: the setters store through FhProgress and bring the
 * stored state to the bar and label through FhProgressGui::show(). The widget update runs at once
 * on the sink's thread and is queued from others.
 */
#include "fhasyncprogressdialogsub.h"

#include "fhasyncprogressdialog.h"
#include "fhprogressboxes.h"
#include "fhprogressguithread.h"
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

FhAsyncProgressDialogSub::FhAsyncProgressDialogSub(QBoxLayout *rows, FhAsyncProgressDialog *dialog)
    : FhProgress(dialog), m_dialog(dialog)
{
    m_label = new QLabel(QStringLiteral("-"));
    m_bar = new QProgressBar;
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setFixedWidth(200);
    // Both widgets start hidden, in line with m_visible being false; setShown() keeps the three
    // together.
    m_label->hide();
    m_bar->hide();
    auto *line = new QHBoxLayout;
    line->addWidget(m_bar);
    line->addWidget(m_label);
    rows->addLayout(line);
}

void FhAsyncProgressDialogSub::setShown(bool shown)
{
    m_visible = shown;
    m_bar->setVisible(shown);
    m_label->setVisible(shown);
}

void FhAsyncProgressDialogSub::setMaximum(int maximum)
{
    // Compared before storing, since afterwards the two are equal. The lambda reads the stored
    // maximum when it runs, so a queued update shows the latest one.
    const bool changed = maximum != FhProgress::maximum();
    FhProgress::setMaximum(maximum);
    if (changed) {
        FhProgressGui::show(this, [this] {
            m_bar->setMaximum(FhProgress::maximum());
            // The bar drops values beyond its old range; give it the stored one again.
            m_bar->setValue(FhProgress::value());
        });
    }
}

void FhAsyncProgressDialogSub::setValue(int value)
{
    const bool changed = value != FhProgress::value();
    FhProgress::setValue(value);
    if (changed)
        FhProgressGui::show(this, [this] { m_bar->setValue(FhProgress::value()); });
}

void FhAsyncProgressDialogSub::setLabel(const QString &label)
{
    const bool changed = label != FhProgress::label();
    FhProgress::setLabel(label);
    if (changed)
        FhProgressGui::show(this, [this] { setElidedLabelText(m_label, FhProgress::label()); });
}
