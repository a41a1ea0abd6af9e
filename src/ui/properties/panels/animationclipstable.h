#pragma once
// AnimationClipsTable: the rows of the animation panel's active sequence, the
// clips in order; a row's pickers choose its node and clip.

#include "fhedittable.h"
#include "hlvpanoramaproject.h"

#include <QComboBox>
#include <QPointer>
#include <QWeakPointer>

class FhPanoProjectController;
class HlvConfigPanoramaAnimation;

class AnimationClipsTable : public FhEditTable
{
    Q_OBJECT
public:
    AnimationClipsTable(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    void refreshRows();
    // The table's own test hook for the drag a user makes with a row handle.
    void moveRowTo(int from, int to) { moveRow(from, to); }
    void deleteRowAt(int row) { deleteRow(row); }
    void addClipRow() { activateRow(rowCount); }
    QString text(int row, int column) { return cellText(row, column); }
    void selectRow(int row);
    void clearSelection()
    {
        selection.clear();
        update();
    }

protected:
    QString cellText(int row, int column) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;

private slots:
    void slotSelectionChanged();
    void updateClipsCombobox();

private:
    HlvPanoramaProjectSPtr project() const;
    HlvConfigPanoramaAnimation *activeAnimation() const;

    QWeakPointer<FhPanoProjectController> m_controller;
    QPointer<QComboBox> m_nodePicker;
    QPointer<QComboBox> m_clipPicker;
};
