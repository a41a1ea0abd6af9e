#pragma once
// MapLayersEditTable: the custom layers of a web map, one row per layer. Each
// change builds a new FhMap with the map's layer list, changes that list and
// hands it to the controller as one map edit. One table per map kind: 99
// custom tile templates (with a maximum zoom), 5 Mapbox styles, 1 Google map
// types.

#include "fhedittable.h"

#include <QPointer>
#include <QWeakPointer>

class EditTableComboBox;
class EditTableLineEdit;
class EditTableSpinBox;
class FhMap;
class FhPanoProjectController;
class HlvConfigPanoramaFloorplanItem;

class MapLayersEditTable : public FhEditTable
{
    Q_OBJECT
public:
    MapLayersEditTable(QSharedPointer<FhPanoProjectController> controller, int kind, QWidget *parent);

    void setMap(HlvConfigPanoramaFloorplanItem *map);
    void refresh();
    int kind() const { return m_kind; }
    EditTableLineEdit *nameEditor() const { return m_nameEdit; }
    EditTableLineEdit *templateEditor() const { return m_templateEdit; }
    EditTableSpinBox *maxZoomEditor() const { return m_maxZoomEdit; }
    EditTableComboBox *styleEditor() const { return m_styleBox; }

private slots:
    void layerEdited();

protected:
    QString cellText(int row, int column) override;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;
    void cellClicked(int row, int column) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool checkDuplicateStyle(const QString &value) const;
    QString styleValue() const;
    FhMap *layersCopy() const;
    void send(FhMap *modified);
    void place(QWidget *editor, int column);
    void placeEditors();

    QWeakPointer<FhPanoProjectController> m_controller;
    int m_kind = 99;
    QPointer<HlvConfigPanoramaFloorplanItem> m_map;
    EditTableLineEdit *m_nameEdit = nullptr;
    EditTableLineEdit *m_templateEdit = nullptr;
    EditTableSpinBox *m_maxZoomEdit = nullptr;
    EditTableComboBox *m_styleBox = nullptr;
    int m_editingRow = -1;
    bool m_settingUp = false;
};
