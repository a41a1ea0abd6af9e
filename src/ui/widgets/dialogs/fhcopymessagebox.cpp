#include "fhcopymessagebox.h"

#include "fhmessagebox.h"
#include "fhlibrarysettings.h"
#include "fhsettings.h"
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace {

QLabel *makeCopyIconLabel(QWidget *dialog)
{
    auto *icon = new QLabel(dialog);
    icon->setObjectName(QStringLiteral("qt_msgboxex_icon_label"));
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QIcon standard = dialog->style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, dialog);
    if (!standard.isNull()) {
        const int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
        icon->setPixmap(standard.pixmap(size, size));
    }
    return icon;
}

void placeCopyRows(QGridLayout *grid, QLabel *icon, QLabel *text, QDialogButtonBox *buttons, QCheckBox *check)
{
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(text, 0, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->addWidget(check, 3, 1);
}

} // namespace

namespace {
bool copyReportsShown()
{
    return FhSettings::value(FhSettingKeys::general::showcopymessage);
}
} // namespace

FhCopyMessageBox::FhCopyMessageBox(QWidget *parent) : QDialog(parent)
{
    m_label = new QLabel(this);
    m_iconLabel = makeCopyIconLabel(this);
    m_checkBox = new QCheckBox(tr("Do not show this message again"), this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &FhCopyMessageBox::accept);
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    placeCopyRows(grid, m_iconLabel, m_label, m_buttons, m_checkBox);
}

void FhCopyMessageBox::setText(const QString &text)
{
    m_label->setText(text);
}

int FhCopyMessageBox::exec()
{
    if (!copyReportsShown())
        return 0;
    return QDialog::exec();
}

void FhCopyMessageBox::accept()
{
    if (m_checkBox->isChecked()) {
        FhSettings::setValue(FhSettingKeys::general::showcopymessage, false);
        FhLibrarySettings::apply();
    }
    QDialog::accept();
}

FhCopyMessageBox::~FhCopyMessageBox() = default;
