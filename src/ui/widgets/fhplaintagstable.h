#pragma once
// The menu-table editor of the skin configuration dialog: one row per
// cloner tag entry ("tag|title|description"). The skin editor installs its
// own cloner tag table; without it (console tools, tests of this library)
// the plain table with three editable columns is used.

#include <QSharedPointer>
#include <QStringList>
#include <QTableWidget>

#include <functional>

class HlvPanoramaProject;

class FhMenuTableEditor
{
public:
    using Factory = std::function<FhMenuTableEditor *(QSharedPointer<HlvPanoramaProject> project)>;

    virtual ~FhMenuTableEditor();
    virtual QWidget *editorWidget() = 0;
    virtual void setContent(const QStringList &entries) = 0;
    // The rows as entries, empty rows included.
    virtual QStringList content() const = 0;

    static void setFactory(Factory factory);
    // A new editor without parent (its widget goes into a layout); the
    // project gives the tag suggestions.
    static FhMenuTableEditor *create(QSharedPointer<HlvPanoramaProject> project);
};

class FhPlainTagsTable : public QTableWidget, public FhMenuTableEditor
{
    Q_OBJECT
public:
    explicit FhPlainTagsTable(QWidget *parent = nullptr);

    QWidget *editorWidget() override { return this; }
    void setContent(const QStringList &entries) override;
    // The rows as entries, empty rows included.
    QStringList content() const override;
    // Fits the height to the rows.
    void updateHeight();

private:
    // Entries as given, so an untouched row reads back exactly.
    QStringList m_given;
};
