/*
 * Lays out a list of icon and text rows above OK and Cancel buttons. Callers fill it through
 * addRow() before showing it and read the user's decision from the dialog result.
 */
#include "fhstreetviewchecklistdialog.h"

#include "fhiconpixmap.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

FhStreetViewChecklistDialog::FhStreetViewChecklistDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("streetViewChecklist"));
    setMaximumWidth(600);
    auto *layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_grid->setColumnStretch(1, 1);
    layout->addLayout(m_grid);
    layout->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The kind picks the icon: 0 check, 1 warning, 2 cancel, 3 about. Any other value, or an icon that
// fails to load, leaves the icon cell blank but still adds the text.
void FhStreetViewChecklistDialog::addRow(int kind, const QString &text)
{
    static const char *icons[] = {"://images/actions/check.png", "://images/warning.png",
                                  "://images/actions/cancel.png", "://images/about.png"};
    auto *icon = new QLabel(this);
    if (kind >= 0 && kind < 4) {
        const QPixmap pixmap = iconPixmapFromFile(this, QString::fromLatin1(icons[kind]), QSize(32, 32));
        if (!pixmap.isNull())
            icon->setPixmap(pixmap);
    }
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("checklistRow"));
    label->setWordWrap(true);
    // Links in the text open in the system browser, without a handler in this class.
    label->setOpenExternalLinks(true);
    m_grid->addWidget(icon, m_rows, 0);
    m_grid->addWidget(label, m_rows, 1);
    ++m_rows;
}

// Reads the texts back in the order they were added. Every row below m_rows has an item in column
// 1 because addRow() fills it before raising the count, so itemAtPosition() does not return null
// here.
QStringList FhStreetViewChecklistDialog::rowTexts() const
{
    QStringList texts;
    for (int row = 0; row < m_rows; ++row)
        if (auto *label = qobject_cast<QLabel *>(m_grid->itemAtPosition(row, 1)->widget()))
            texts << label->text();
    return texts;
}
