#pragma once
// The menu-table editor of the skin configuration dialog: one row per
// cloner tag entry ("tag|title|description"), three editable columns. A
// plain table until the skin editor's own cloner tag table takes its place.

#include <QStringList>
#include <QTableWidget>

class FhPlainTagsTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit FhPlainTagsTable(QWidget *parent = nullptr);

    void setContent(const QStringList &entries);
    // The rows as entries, empty rows included.
    QStringList content() const;
    // Fits the height to the rows.
    void updateHeight();

private:
    // Entries as given, so an untouched row reads back exactly.
    QStringList m_given;
};
