#pragma once
// The rows of a panel that show the project's custom properties of one kind
// (node user data or point hotspots): a label column and an editor column,
// one row per definition on the master node, and the add button whose menu
// also offers the exposed variables of the output skins. None of them writes
// the project: every change leaves as a signal with the variable name, and
// the owning panel hands it to the controller. The project is held weakly.
// A row's editor and label, and the add button, have files of their own.
//
// Type codes: value types are SkinVariableType values (0 text, 1 number,
// 2 boolean, 3 hotspot), property types SkinVariablePropertyType values
// (0 userdata, 1 hotspot, 2 animation, 3 none).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class FhCustomPropEdit;
class FhCustomPropLabel;
class HlvConfigPanoramaCustomProperty;
class HlvPanoramaProject;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

class FhCustomPropsWidgets : public QObject
{
    Q_OBJECT
public:
    FhCustomPropsWidgets(const QSharedPointer<HlvPanoramaProject> &project, int propertyType,
                         QObject *parent = nullptr);
    ~FhCustomPropsWidgets() override;

    // Brings the rows in line with the definitions; rows of an unchanged set
    // of definitions stay and only show their defaults again.
    void createPropertyRows();
    // Puts one stored value into the row of that variable (first match).
    void setPropertyValues(const QString &varName, const QString &value);
    // Runs the add dialog; a valid entry leaves as signalPropertyCreated.
    void addCustomPropertyDialog();
    // Copy controls are shown in tours only.
    void updateCopyToTourButtons();

    // The name rules (warnings through the asker, in the context "Check
    // Variable Name"): not empty, ASCII letters, digits and "_" only, and
    // with checkUnique not the name of any definition of the project.
    static bool checkVariableName(const QSharedPointer<HlvPanoramaProject> &project, const QString &name,
                                  bool checkUnique);

    int propertyType() const { return m_propertyType; }
    const QList<FhCustomPropEdit *> &edits() const { return m_edits; }
    const QList<FhCustomPropLabel *> &labels() const { return m_labels; }

    // The two columns the owning panel places side by side.
    QPointer<QWidget> labelsWidget;
    QPointer<QWidget> editorsWidget;

signals:
    void signalPropertyCreated(QString varName, int varType, QString description, int propType,
                               QString defaultValue);
    void signalPropertyValueEdited(QString varName, QString newValue);
    void signalPropertyDescriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void signalPropertyDefaultValueEdited(QString varName, QString description, QString newDefaultValue);
    void signalPropertyDeleted(QString varName);
    void signalPropertyValueCopyToTour(QString varName, QString value);

private slots:
    void propValueEdited(QString varName, QString newValue);
    void propValueCopyToTour(QString varName, QString value);
    void propDescriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void propDefaultValueEdited(QString varName, QString description, QString newDefaultValue);
    void propDeleted(QString varName);
    void propTypeChanged();

private:
    // The definitions of this property type that get rows now.
    QList<HlvConfigPanoramaCustomProperty *> rowDefinitions() const;
    void removeRows();

    QWeakPointer<HlvPanoramaProject> m_project;
    int m_propertyType = 0;
    QList<FhCustomPropEdit *> m_edits;
    QList<FhCustomPropLabel *> m_labels;
    // The add dialog's controls while it is open.
    QComboBox *m_typeBox = nullptr;
    QLineEdit *m_defaultText = nullptr;
    QDoubleSpinBox *m_defaultNumber = nullptr;
    QComboBox *m_defaultBoolean = nullptr;
};
