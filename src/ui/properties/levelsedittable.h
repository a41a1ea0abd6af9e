#pragma once
// LevelsEditTable: the widths of an HTML5 output's multiresolution levels,
// largest first. It never changes the output it shows: every edit is made on
// a copy, handed with the unchanged output to signalAddOrModifyLevel.

#include "fhedittable.h"
#include "fhpanoramanode.h"

#include <QPointer>

class EditTableSpinBox;
class HlvConfigPanoramaOutputItem;

class LevelsEditTable : public FhEditTable
{
    Q_OBJECT
public:
    explicit LevelsEditTable(QWidget *parent);

    void setOutput(HlvConfigPanoramaOutputItem *output);
    void setNode(FhPanoramaNodeSPtr node) { m_node = node; }
    EditTableSpinBox *spinBox() const { return m_spinBox; }

signals:
    void signalAddOrModifyLevel(HlvConfigPanoramaOutputItem *outputConfig,
                                HlvConfigPanoramaOutputItem *modifiedOutputConfig, QString text);

private slots:
    void levelEdited();

protected:
    QString cellText(int row, int column) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void cellClicked(int row, int column) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    HlvConfigPanoramaOutputItem *htmlCopy() const;
    int levelWidth(int row) const;
    // The narrowest level the output's tiles and preview strip can be written with.
    int smallestWidth() const;
    void placeEditor();

    QPointer<HlvConfigPanoramaOutputItem> m_output;
    FhPanoramaNodeWPtr m_node;
    EditTableSpinBox *m_spinBox = nullptr;
    int m_editingRow = -1;
};
