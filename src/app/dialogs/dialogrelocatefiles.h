#pragma once
// DialogRelocateFiles: "Locate Missing Files", shown after a project was
// opened when some of its files cannot be found. Lists the missing
// references; a double click asks for the new place of one, and other
// missing files found in the same folder can follow it in the same undo
// step. Closes itself once nothing is missing. Holds the controller and the
// project weakly and owns its MissingFile records.

#include "fhpanoprojectcontroller.h"
#include "missingfile.h"

#include <QDialog>
#include <QList>
#include <QMap>

class QTableWidget;

class DialogRelocateFiles : public QDialog
{
    Q_OBJECT
public:
    DialogRelocateFiles(FhPanoProjectControllerSPtr controller, HlvPanoramaProjectSPtr project, QWidget *parent);
    ~DialogRelocateFiles() override;

    // Collects the missing references; true when there is any.
    bool findMissingFiles();
    bool fileExistsForNode(const QString &path, const FhPanoramaNodeSPtr &node);
    void collectElementFiles(const FhPanoramaNodeSPtr &node);

    // Fills the table, then runs modally.
    int exec() override;

    const QList<MissingFile *> &missingFiles() const { return m_missing; }
    QTableWidget *table() const { return m_table; }

    // Rebuilds the rows; with none left the dialog is accepted.
    void fillTable();
    void removeMissingFile(MissingFile *record);

private slots:
    void locateInputFile(int row, int column);

private:
    QString fileFilter(const MissingFile &record) const;

    QWeakPointer<FhPanoProjectController> m_controller;
    QWeakPointer<HlvPanoramaProject> m_project;
    QList<MissingFile *> m_missing;
    QTableWidget *m_table;
    QMap<int, QString> m_kindNames;
};
