/*
 * Lays out an address field and an editable box of window names. The names are offered as
 * suggestions, so another window name can be typed.
 */
#include "actionurleditor.h"

#include "actioneditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void ActionUrlEditor::layout(int, bool newGroup, bool)
{
    ui->cbValue2->setEditable(true);
    if (newGroup) {
        ui->fillCombo(ui->cbValue2, {{QStringLiteral("_blank"), QVariant()}, {QStringLiteral("_parent"), QVariant()},
                                     {QStringLiteral("_self"), QVariant()}, {QStringLiteral("_top"), QVariant()}});
        // A refilled box starts empty, so no window name is stored unless one is picked or typed.
        ui->cbValue2->setCurrentIndex(-1);
        ui->cbValue2->setEditText(QString());
    }
    ui->showLabel(ui->lblValue1, tr("URL:"));
    ui->lblValue1->show();
    ui->leValue1->show();
    ui->btnValue1Editor->show();
    ui->showLabel(ui->lblValue2, tr("Target:"));
    ui->lblValue2->show();
    ui->cbValue2->show();
}

// An address is plain text.
bool ActionUrlEditor::valueTakesMarkup() const
{
    return false;
}
