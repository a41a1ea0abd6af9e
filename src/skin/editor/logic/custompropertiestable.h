#pragma once
// The project's custom properties that are not skin variables yet, for the
// user to select and adopt as skin variables (the property panel adopts
// them). The records are built once from the project; a panel that needs
// fresh project data makes a new table. Model and project are held weakly.

#include "fhedittable.h"
#include "skinmodel2.h"

#include <QWeakPointer>

class HlvPanoramaProject;

struct CustomProperty {
    QString name;
    QString description;
    int valueType = 1;    // SkinVariableType
    int propertyType = 0; // SkinVariablePropertyType
    QString defaultValue;
};

class CustomPropertiesTable : public FhEditTable
{
    Q_OBJECT
public:
    CustomPropertiesTable(QWeakPointer<SkinModel2> model, QSharedPointer<HlvPanoramaProject> project,
                          QWidget *parent = nullptr);
    ~CustomPropertiesTable() override;

    QString cellText(int row, int column) override;
    int visibleRowCount() const { return int(m_visible.size()); }

signals:
    void signalChangeVisibility();

public slots:
    // The records of the selected rows, in selection order; the table keeps them.
    QList<CustomProperty *> getSelectedCustomProperties() const;
    void slotUpdateEditTable();

protected:
    void activateRow(int) override {}
    void deleteRow(int) override {}

private:
    QWeakPointer<SkinModel2> m_model;
    QWeakPointer<HlvPanoramaProject> m_project;
    QList<CustomProperty *> m_records;
    QList<int> m_visible;
};
