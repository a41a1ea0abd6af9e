#pragma once
// The tag list of a cloner (and of an output's cloner tags): one row per
// entry "%1|%2|%3" with its tag, title and description. The table edits
// its own list and reports every change with signalTableContentChanged;
// its owner reads tableContent and stores it. The project is held weakly,
// for tag suggestions.

#include "fhedittable.h"
#include "fhplaintagstable.h"
#include "hlvpanoramaproject.h"

#include <QStringList>
#include <QWeakPointer>

class EditTableComboBox;
class EditTableLineEdit;

class ClonerTagsTable : public FhEditTable, public FhMenuTableEditor
{
    Q_OBJECT
public:
    ClonerTagsTable(QSharedPointer<HlvPanoramaProject> project, QWidget *parent);
    ~ClonerTagsTable() override;

    void parseTableContent();

    // The menu tables of the outputs' skin configuration dialogs become
    // cloner tag tables.
    static void installForOutputs();
    QWidget *editorWidget() override { return this; }
    void setEntries(const QStringList &entries) override { setTableContent(entries); }
    QStringList content() const override { return tableContent; }

    EditTableComboBox *tagEditor() const { return m_tag; }
    EditTableLineEdit *titleEditor() const { return m_title; }
    EditTableLineEdit *descriptionEditor() const { return m_description; }

    QString cellText(int row, int column) override;

    QStringList tableContent;
    QStringList tags;
    QStringList titles;
    QStringList descriptions;

signals:
    void signalTableContentChanged();

public slots:
    void setTableContent(const QStringList &content);
    void slotUpdateEditTable();

protected:
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;
    void cellClicked(int row, int column) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slotTagEdited();
    void slotTitleEdited();
    void slotDescriptionEdited();

private:
    void placeEditor(QWidget *editor, int row, int column);
    void changed();

    QWeakPointer<HlvPanoramaProject> m_project;
    int m_editedRow = -1;
    EditTableComboBox *m_tag;
    EditTableLineEdit *m_title;
    EditTableLineEdit *m_description;
};
