#pragma once
// The rows of the hotspot panel, one table entry each in the order they
// stand in the grid: the label in the first column and the maker of the
// row's controls, which also wires them to the panel. What a row shows for
// the active hotspot stays with the panel's fill.

#include <QString>

#include <utility>

class FhDoubleSpinBox;
class HotspotPropertiesWidget;
class QHBoxLayout;
class QLabel;
class QWidget;

class HotspotPropertiesRows
{
public:
    // Makes every row of the panel's grid and its controls.
    static void build(HotspotPropertiesWidget &w);

private:
    // The label (none for a null text) and the box of the controls of one row.
    static std::pair<QLabel *, QHBoxLayout *> rowBox(HotspotPropertiesWidget &w, const QString &label, int row);
    // An indented label and a spin box of an angle within plus or minus `range`.
    static FhDoubleSpinBox *angleRow(HotspotPropertiesWidget &w, const QString &label, double range,
                                     QWidget *&labelOut, int row);
    static void rowId(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowTypeAndSource(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowSkinId(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowTitle(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowDescription(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowLink(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowTarget(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowColours(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowDistance(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowAutoPlace(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowPosition(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowPan(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowTilt(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowCustomImage(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowDistorted(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowSize(HotspotPropertiesWidget &w, const QString &label, int row);
    static void rowFov(HotspotPropertiesWidget &w, const QString &label, int row);
    // The custom properties' add button and their rows, below the table's
    // rows; `row` moves past them.
    static void rowsCustomProperties(HotspotPropertiesWidget &w, int &row);
};
