/*
 * Builds the information icon and places a notice's widgets in a two-column grid; the dialog
 * passed in becomes the icon label's parent and so owns it.
 */
#include "fhmessageboxlayout.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace FhMessageBoxLayout {

QLabel *makeIconLabel(QWidget *dialog)
{
    auto *icon = new QLabel(dialog);
    icon->setObjectName(QStringLiteral("qt_msgboxex_icon_label"));
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QIcon standard = dialog->style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, dialog);
    // A style may have no such icon; the label then stays empty.
    if (!standard.isNull()) {
        const int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
        icon->setPixmap(standard.pixmap(size, size));
    }
    return icon;
}

void placeRows(QGridLayout *grid, QLabel *icon, QLabel *text, QDialogButtonBox *buttons, QCheckBox *check)
{
    // The icon spans rows 0 and 1 beside the text, the buttons take both columns of row 2, and the
    // check box follows in row 3.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(text, 0, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    grid->addWidget(check, 3, 1);
}

} // namespace FhMessageBoxLayout
