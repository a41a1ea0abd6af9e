#pragma once
// FhStreetViewChecklistDialog: what an upload of the tour will do, as rows of
// an icon and a text (found, missing, new, unusable nodes, hotspot notes),
// confirmed with OK. Made per upload with the dock as parent.

#include <QDialog>

class QGridLayout;

class FhStreetViewChecklistDialog : public QDialog
{
    Q_OBJECT
public:
    enum Kind { Check = 0, Warning = 1, Error = 2, Information = 3 };

    explicit FhStreetViewChecklistDialog(QWidget *parent);

    void addRow(int kind, const QString &text);
    int rowCount() const { return m_rows; }
    QStringList rowTexts() const;

private:
    QGridLayout *m_grid;
    int m_rows = 0;
};
