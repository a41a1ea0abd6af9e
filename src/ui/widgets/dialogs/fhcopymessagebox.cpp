/*
 * Shows a report with a tick box that silences later ones. The stored setting links the two ends:
 * accept() clears it when the box is ticked, and exec() reads it before showing anything.
 */
#include "fhcopymessagebox.h"

#include "fhmessagebox.h"
#include "fhmessageboxlayout.h"
#include "fhlibrarysettings.h"
#include "fhsettings.h"
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace {
bool copyReportsShown()
{
    return FhSettings::value(FhSettingKeys::general::showcopymessage);
}
} // namespace

FhCopyMessageBox::FhCopyMessageBox(QWidget *parent) : QDialog(parent)
{
    m_label = new QLabel(this);
    m_iconLabel = FhMessageBoxLayout::makeIconLabel(this);
    m_checkBox = new QCheckBox(tr("Do not show this message again"), this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &FhCopyMessageBox::accept);
    auto *grid = new QGridLayout(this);
    // The box always keeps the size its content asks for, so it grows with the text and cannot be
    // resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    FhMessageBoxLayout::placeRows(grid, m_iconLabel, m_label, m_buttons, m_checkBox);
}

void FhCopyMessageBox::setText(const QString &text)
{
    m_label->setText(text);
}

int FhCopyMessageBox::exec()
{
    // This 0 equals QDialog::Rejected, so a caller cannot tell a silenced box from a dismissed
    // one.
    if (!copyReportsShown())
        return 0;
    return QDialog::exec();
}

void FhCopyMessageBox::accept()
{
    // Only OK stores the tick; dismissing the box with Escape leaves the setting alone.
    if (m_checkBox->isChecked()) {
        FhSettings::setValue(FhSettingKeys::general::showcopymessage, false);
        FhLibrarySettings::apply();
    }
    QDialog::accept();
}

FhCopyMessageBox::~FhCopyMessageBox() = default;
