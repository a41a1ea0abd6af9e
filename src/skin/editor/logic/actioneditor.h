#pragma once
// The modal "Action Settings" dialog for one action of a skin element: its
// source, group and type with the type's parameters, target, transition
// and filter. All input widgets are built once; the chosen group's editor
// (one per entry of the "Action:" list, from the table in the .cpp) shows,
// relabels and reconfigures them per type. Values carry over inside a group
// and a change of group resets them. A stored value the typed fields cannot
// show opens in expert mode with the raw texts. The dialog works on a
// private copy and, on Ok, emits one new action.

#include "actionvalues.h"
#include "skinelementaction.h"
#include "skinelementlogicexpression.h"
#include "skinmodel2.h"

#include <QDialog>
#include <QPointer>
#include <QWeakPointer>
#include <map>
#include <memory>

class ActionGroupEditor;
class ActionNodesComboBox;
class ActionsTable;
class ActionValueDialog;
class ExpertModeLineEdit;
class FhColorButton;
class FhLanguageSelector;
class FhWarningIcon;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class ActionEditor : public QDialog
{
    Q_OBJECT
public:
    ActionEditor(int row, ActionsTable *table);
    ~ActionEditor() override;

    void enterExpertMode();
    void setTransitionVisible(bool visible);
    void layoutParameters();
    void writeExpertValues();
    void readExpertValues();
    void fillParameterList(int kind);

    // The widgets, for the tests that drive the dialog.
    QComboBox *cbSource = nullptr;
    QComboBox *cbVariable = nullptr;
    QComboBox *cbAction = nullptr;
    QComboBox *cbType = nullptr;
    QComboBox *cbVariableName = nullptr;
    QLabel *lblValue1 = nullptr, *lblValue1a = nullptr, *lblValue1b = nullptr;
    QLineEdit *leValue1 = nullptr;
    QPushButton *btnValue1Editor = nullptr;
    ActionNodesComboBox *nodes1 = nullptr;
    ActionNodesComboBox *nodes2 = nullptr;
    QSpinBox *sbValue1 = nullptr, *sbValue1b = nullptr;
    QDoubleSpinBox *dsbValue1 = nullptr, *dsbValue1b = nullptr;
    QComboBox *cbValue1 = nullptr;
    FhLanguageSelector *languageSelector = nullptr;
    QLabel *lblValue2 = nullptr, *lblValue2a = nullptr, *lblValue2b = nullptr;
    QLineEdit *leValue2 = nullptr;
    QDoubleSpinBox *dsbValue2 = nullptr;
    QSpinBox *sbValue2 = nullptr, *sbValue2b = nullptr;
    FhColorButton *colValue2 = nullptr, *colValue2b = nullptr;
    QComboBox *cbValue2 = nullptr;
    QLabel *lblValue3 = nullptr;
    QDoubleSpinBox *dsbValue3 = nullptr;
    QComboBox *cbValue3 = nullptr;
    QLabel *lblValue4 = nullptr;
    QDoubleSpinBox *dsbValue4 = nullptr;
    QCheckBox *chbValue4 = nullptr;
    QLabel *lblValue5 = nullptr;
    QDoubleSpinBox *dsbValue5 = nullptr;
    QComboBox *cbValue5 = nullptr;
    QLabel *lblValue6 = nullptr;
    QComboBox *cbValue6 = nullptr;
    QLabel *lblExpertValue1 = nullptr, *lblExpertValue2 = nullptr;
    ExpertModeLineEdit *leExpertValue1 = nullptr, *leExpertValue2 = nullptr;
    QPushButton *btnExpert1Editor = nullptr, *btnExpert2Editor = nullptr;
    QLabel *lblDuration = nullptr, *lblEasing = nullptr, *lblDelay = nullptr;
    QDoubleSpinBox *dsbDuration = nullptr, *dsbDelay = nullptr;
    QComboBox *cbEasing = nullptr;
    QLabel *lblTarget = nullptr;
    QComboBox *cbTarget = nullptr;
    FhWarningIcon *targetWarning = nullptr;
    QLabel *lblParameter = nullptr;
    QComboBox *cbParameter = nullptr;
    QCheckBox *chbExpert = nullptr;
    QPushButton *filterButton = nullptr;

    // The chosen group's data and the type the commit stores.
    int currentGroup() const;
    int currentType() const;
    bool isExpert() const { return m_expert; }
    const QList<SkinElementLogicExpressionSPtr> &workingFilter() const { return m_filter; }

    // For the group editors: the table the dialog edits a row of, the skin,
    // and the steps of showing a parameter row (none of them shows anything
    // in expert mode but the expert fields).
    ActionsTable *table() const { return m_table; }
    QSharedPointer<SkinModel2> model() const { return m_model.toStrongRef(); }
    const QList<QWidget *> &rowBoxes() const { return m_rowBoxes; }
    bool expertOn() const;
    void showField(QWidget *w);
    void showLabel(QLabel *label, const QString &text);
    void showExpert(int which, const QString &text);
    void fillCombo(QComboBox *box, const QList<QPair<QString, QVariant>> &items);
    // Offers items in the target list, keeping the typed target (or only a
    // listed one).
    void refillTargets(const QStringList &items, bool keepOnlyListed);
    SkinElementSPtr resolve(const QString &target) const;

signals:
    void signalCommitAction(SkinElementActionSPtr action);

public slots:
    void cbActionChanged();
    void cbSourceChanged();
    void accept() override;
    void slotTypeChanged(int index);
    void cbValue1ItemSelected(int index);
    void cbValue2ItemSelected(int index);
    void chbValue4StateChanged(int state);
    void dsbValue1ValueChanged(double val);
    void dsbValue1bValueChanged(double val);
    void slotVariableNameChanged(int index);
    void slotTargetChanged();
    void slotFixTarget();
    void expertModeToggled();
    bool valueFromValueEditor(QString label, QString &value, bool htmlEditor);
    void openValue1Editor();
    void openExpertModeValue1Editor();
    void openExpertModeValue2Editor();
    void openFilterEditor();
    void actionFilterAccepted();
    void resetLocalActionFilter();
    void slotInsertPlaceholder(QString placeholder);

private:
    void buildWidgets();
    void fillFromAction(int row);
    void loadLocalFilter();
    void commitAction();
    void resetFields();
    void applyLayout(bool newGroup, bool typeRun);
    void hideParameterArea();
    // The chosen group's editor, made from the table when first chosen.
    ActionGroupEditor *groupEditor();
    ActionValues::ActionFields fields() const;
    void setFields(const ActionValues::ActionFields &f);
    ActionValues::LoadContext loadContext() const;
    int variableTypeOfName() const;

    ActionsTable *m_table;
    QWeakPointer<SkinModel2> m_model;
    SkinElementSPtr m_element;
    SkinElementActionSPtr m_stored;
    QList<SkinElementLogicExpressionSPtr> m_filter;
    bool m_expert = false;
    int m_lastGroup = 0;
    bool m_inLayout = false;
    QPointer<ActionValueDialog> m_valueEditor;
    QList<QWidget *> m_rowBoxes;
    std::map<int, std::unique_ptr<ActionGroupEditor>> m_groupEditors;
};
