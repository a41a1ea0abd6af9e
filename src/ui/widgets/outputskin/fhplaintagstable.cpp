/*
 * Splits each tag entry at its bars into three editable cells and joins the cells back into text
 * when read. setEntries() keeps the given list beside the cells, and content() compares the two
 * row by row, so that a row nobody edited comes back as it was written. The height is fitted once
 * the rows are filled, because it sums their heights.
 */
#include "fhplaintagstable.h"

#include <QHeaderView>

FhPlainTagsTable::FhPlainTagsTable(QWidget *parent)
    : QTableWidget(0, 3, parent)
{
    setHorizontalHeaderLabels({tr("Tag"), tr("Title"), tr("Description")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
}

void FhPlainTagsTable::setEntries(const QStringList &entries)
{
    m_given = entries;
    setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const QStringList parts = entries.at(row).split(QLatin1Char('|'));
        for (int column = 0; column < 3; ++column)
            setItem(row, column, new QTableWidgetItem(parts.value(column)));
    }
    updateHeight();
}

QStringList FhPlainTagsTable::content() const
{
    QStringList entries;
    for (int row = 0; row < rowCount(); ++row) {
        QStringList parts;
        for (int column = 0; column < 3; ++column)
            parts << (item(row, column) ? item(row, column)->text() : QString());
        const QStringList given = row < m_given.size() ? m_given.at(row).split(QLatin1Char('|')) : QStringList();
        // A short entry shows missing parts as empty cells: "a|b" fills a, b and an empty cell,
        // and untouched it reads back as "a|b" where a plain join would give "a|b|".
        const bool untouched = row < m_given.size() && parts.at(0) == given.value(0) && parts.at(1) == given.value(1)
                               && parts.at(2) == given.value(2) && given.size() <= 3;
        entries << (untouched ? m_given.at(row) : parts.join(QLatin1Char('|')));
    }
    return entries;
}

void FhPlainTagsTable::updateHeight()
{
    int height = horizontalHeader()->height() + 2 * frameWidth();
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    setFixedHeight(qMax(height, horizontalHeader()->height() + 2 * frameWidth() + 4));
}
