#pragma once
// The skin's external files, JavaScript or CSS by URL, edited in place. The
// table never changes the list: every edit leaves as a request signal with
// a new or copied file object, which the receiver takes over.

#include "fhedittable.h"
#include "skinexternalfile.h"

class EditTableComboBox;
class EditTableLineEdit;

class ExternalFilesTable : public FhEditTable
{
    Q_OBJECT
public:
    ExternalFilesTable(QList<SkinExternalFile *> *externalFiles, QWidget *parent = nullptr);

    EditTableComboBox *typeEditor() const { return m_type; }
    EditTableLineEdit *urlEditor() const { return m_url; }
    QString cellText(int row, int column) override;

signals:
    void signalAddExternalFile(SkinExternalFile *file, QList<SkinExternalFile *> *externalFiles);
    void signalModifyExternalFile(int row, SkinExternalFile *modified, QList<SkinExternalFile *> *externalFiles);
    void signalRemoveExternalFile(SkinExternalFile *file, QList<SkinExternalFile *> *externalFiles);
    void signalRearrangeExternalFile(int oldRow, int newRow, QList<SkinExternalFile *> *externalFiles);

public slots:
    void slotUpdateEditTable();

protected:
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;
    void cellClicked(int row, int column) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slotFileTypeEdited();
    void slotUrlEdited();

private:
    SkinExternalFile *fileAt(int row) const;
    void placeEditor(QWidget *editor, int row, int column);

    QList<SkinExternalFile *> *m_files;
    int m_editedRow = -1;
    EditTableComboBox *m_type;
    EditTableLineEdit *m_url;
};
