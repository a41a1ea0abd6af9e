/*
 * Lets one combobox serve both as a pick list and as a free text field by switching whether it is
 * editable. fillTargets() sets the mode and swaps the entries while keeping the value, and
 * itemSelected() reacts to the user's pick in mode 1. Index changes made in code run behind a
 * signal blocker, so they do not come back as picks.
 */
#include "fhtourtargetcombobox.h"

#include <QKeyEvent>
#include <QLineEdit>

FhTourTargetCombobox::FhTourTargetCombobox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, &FhTourTargetCombobox::itemSelected);
}

void FhTourTargetCombobox::fillTargets(FhTourTargetCombobox *combobox, int mode)
{
    if (!combobox)
        return;
    combobox->m_mode = mode;
    // Read before clear() drops it; m_mode is already the new one, as setComboCurrentDataOrText()
    // asks for it below.
    const QString value = comboCurrentDataOrText(combobox);
    {
        const QSignalBlocker blocker(combobox);
        combobox->clear();
        if (mode == 1) {
            combobox->addItem(tr("Enter Target"), QString());
            combobox->addItem(tr("Forward"), QStringLiteral("$fwd"));
            combobox->addItem(tr("Backward"), QStringLiteral("$bwd"));
        } else {
            for (const char *target : {"_blank", "_parent", "_self", "_top"})
                combobox->addItem(QLatin1String(target));
            combobox->setEditable(true);
        }
        combobox->setCurrentIndex(-1);
    }
    setComboCurrentDataOrText(combobox, value);
}

void FhTourTargetCombobox::itemSelected()
{
    if (m_mode != 1)
        return;
    // Row 0 opens free text. The index goes to -1 so that the entry's caption is not read as the
    // value.
    if (currentIndex() == 0) {
        const QSignalBlocker blocker(this);
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCurrentIndex(-1);
        setEditText(QString());
    } else if (currentIndex() > 0) {
        setEditable(false);
    }
}

void FhTourTargetCombobox::focusOutEvent(QFocusEvent *event)
{
    emit editingFinished();
    QComboBox::focusOutEvent(event);
}

void FhTourTargetCombobox::keyPressEvent(QKeyEvent *event)
{
    QComboBox::keyPressEvent(event);
    // The base class handles the key first, so listeners read the finished text.
    if (isEditable() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        emit editingFinished();
}

QString comboCurrentDataOrText(const QComboBox *combobox)
{
    if (!combobox)
        return QString();
    const QString data = combobox->currentData().toString();
    return data.isEmpty() ? combobox->currentText() : data;
}

void setComboCurrentDataOrText(FhTourTargetCombobox *combobox, const QString &value)
{
    if (!combobox)
        return;
    // In mode 1 "$fwd" finds row 1 and locks the field. An empty value matches row 0, whose data
    // is empty, and is sent to free text instead. In mode 0 the entries carry no data, so "_blank"
    // becomes edit text.
    int row = combobox->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row == 0 && combobox->mode() == 1)
        row = -1;
    const QSignalBlocker blocker(combobox);
    if (row >= 0) {
        combobox->setCurrentIndex(row);
        if (combobox->mode() == 1)
            combobox->setEditable(false);
        return;
    }
    combobox->setEditable(true);
    combobox->setInsertPolicy(QComboBox::NoInsert);
    combobox->setCurrentIndex(-1);
    combobox->setEditText(value);
}
