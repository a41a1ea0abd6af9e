#pragma once
// The menu-table editor of the skin configuration dialog: one row per
// cloner tag entry ("tag|title|description"). The skin editor installs its
// own cloner tag table; without it (console tools, tests of this library)
// the plain table with three editable columns is used.

#include <QSharedPointer>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include "fhmenutableeditor.h"

class HlvPanoramaProject;

class FhPlainTagsTable : public QTableWidget, public FhMenuTableEditor
{
    Q_OBJECT
public:
    explicit FhPlainTagsTable(QWidget *parent = nullptr);

    QWidget *editorWidget() override { return this; }
    void setEntries(const QStringList &entries) override;
    // The rows as entries, empty rows included.
    QStringList content() const override;
    // Fits the height to the rows.
    void updateHeight();

private:
    // Entries as given, so an untouched row reads back exactly.
    QStringList m_given;
};
