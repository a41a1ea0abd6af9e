#pragma once
// FhMenuTableEditor: the editor of a menu's tag rows; a factory set by a
// higher layer makes the rich one, else FhPlainTagsTable.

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
    virtual void setEntries(const QStringList &entries) = 0;
    // The rows as entries, empty rows included.
    virtual QStringList content() const = 0;

    static void setFactory(Factory factory);
    // A new editor without parent (its widget goes into a layout); the
    // project gives the tag suggestions.
    static FhMenuTableEditor *create(QSharedPointer<HlvPanoramaProject> project);
};
