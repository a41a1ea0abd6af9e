/*
 * Wraps one FhProgressWidget in a modal dialog and forwards the calls to it. Each forward tests
 * m_panel first, because watch() with deleteWhenFinished lets the panel delete itself while the
 * dialog lives on; the queries then give false or a null sink.
 */
#include "fhprogressdialog.h"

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

FhProgressDialog::FhProgressDialog(QWidget *parent) : QDialog(parent)
{
    // Blocks just the parent's window hierarchy when the parent is visible; without a visible
    // parent the whole application is blocked.
    setWindowModality(parent && parent->isVisible() ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(tr("Progress"));
    auto *layout = new QVBoxLayout(this);
    m_panel = new FhProgressWidget(this, false);
    layout->addWidget(m_panel);
}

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

FhProgressDialog::~FhProgressDialog() = default;
