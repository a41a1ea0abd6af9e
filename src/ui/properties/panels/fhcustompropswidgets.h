#pragma once
// The rows of a panel that show the project's custom properties of one kind
// (node user data or point hotspots): a label column and an editor column,
// one row per definition on the master node, and the add button whose menu
// also offers the exposed variables of the output skins. None of them writes
// the project: every change leaves as a signal with the variable name, and
// the owning panel hands it to the controller. The project is held weakly.
//
// Type codes: value types are SkinVariableType values (0 text, 1 number,
// 2 boolean, 3 hotspot), property types SkinVariablePropertyType values
// (0 userdata, 1 hotspot, 2 animation, 3 none).

#include <QDoubleSpinBox>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QToolButton>
#include <QWeakPointer>
#include <QWidget>

class FhMarkdownHtmlLineEdit;
class HlvConfigPanoramaCustomProperty;
class HlvPanoramaProject;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A number box that commits only when it is left: its own editingFinished()
// comes on focus loss, before the base class handles it.
class FhFocusDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

// The value editor of one row.
class FhCustomPropEdit : public QWidget
{
    Q_OBJECT
public:
    FhCustomPropEdit(const QSharedPointer<HlvPanoramaProject> &project, const QString &varName, bool showCopy);

    QString varName() const { return m_varName; }
    QString description() const { return m_description; }
    int valueType() const { return m_valueType; }
    // The last value put into the row (the default until the panel gives one).
    QString currentValue() const { return m_currentValue; }
    // Shows the value without emitting anything; it becomes the current value.
    void setValue(const QString &value);
    // Shows the definition's default value, when the definition still exists.
    void showDefaultValue();
    void setCopyVisible(bool visible);
    bool hasCopyControl() const;

    FhMarkdownHtmlLineEdit *textEditor() const { return m_text; }
    FhFocusDoubleSpinBox *numberEditor() const { return m_number; }
    QComboBox *booleanEditor() const { return m_boolean; }
    QPushButton *copyButton() const { return m_copy; }

signals:
    void valueEdited(QString varName, QString newValue);
    void copyToTour(QString varName, QString value);

private slots:
    void slotValueEdited();
    void slotCopyToTour();

private:
    QString m_varName;
    QString m_description;
    int m_valueType = 0;
    QWeakPointer<HlvPanoramaProject> m_project;
    FhMarkdownHtmlLineEdit *m_text = nullptr;
    FhFocusDoubleSpinBox *m_number = nullptr;
    QComboBox *m_boolean = nullptr;
    QPushButton *m_copy = nullptr;
    QString m_currentValue;
    bool m_noFeedback = false;
};

// The label of one row, with the menu that deletes the property or edits its
// description or default value.
class FhCustomPropLabel : public QWidget
{
    Q_OBJECT
public:
    FhCustomPropLabel(const QSharedPointer<HlvPanoramaProject> &project, const QString &varName);

    QString varName() const { return m_varName; }
    QString text() const;

signals:
    void descriptionEdited(QString varName, QString newDescription, QString defaultValue);
    void defaultValueEdited(QString varName, QString description, QString newDefaultValue);
    void propDeleted(QString varName);

private slots:
    void showContextMenu(QPoint pos);

private:
    void editDefaultValue(HlvConfigPanoramaCustomProperty *definition);

    QWeakPointer<HlvPanoramaProject> m_project;
    QLabel *m_label = nullptr;
    QString m_varName;
};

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

// The add button: a click asks for the add dialog (clicked()); a long press
// opens the menu that also lists the output skins' exposed variables.
class FhAddCustomPropButton : public QToolButton
{
    Q_OBJECT
public:
    FhAddCustomPropButton(const QSharedPointer<HlvPanoramaProject> &project, int propertyType, QWidget *parent);
    ~FhAddCustomPropButton() override;

    // What a skin variable brings to a new property.
    struct OfferedVariable {
        QString name;
        int valueType = 1;
        QString initValue;
        QString description;
        int propertyType = 3;
    };

signals:
    void propertyFromSkinVariable(QString varName, int varType, QString description, int propType,
                                  QString defaultValue);

private slots:
    void populateMenu();
    void skinVariableSelected();
    void emitClicked();

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    int m_propertyType = 0;
    QMenu *m_menu = nullptr;
    QMap<QString, OfferedVariable> m_offered;
};
