#pragma once
// ActionGroupEditor: what one entry of the "Action:" list does with the
// "Action Settings" dialog's parameter rows. The dialog hides the rows and
// asks the chosen group to show and label its own for the chosen type, to
// set the values a fresh group starts with, and to answer the dialog's
// widgets while the group is chosen. A group without parameters ("None",
// "Fullscreen / VR", "Video Panoramas") uses this class as it is.

#include "skinmodel2.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

class ActionEditor;
class HlvPanoramaProject;
class QDoubleSpinBox;
class SkinElementAction;

class ActionGroupEditor
{
public:
    explicit ActionGroupEditor(ActionEditor *dialog);
    virtual ~ActionGroupEditor();

    // Shows and labels the group's widgets for type. newGroup: the group was
    // just chosen; typeRun: the type's choice lists and values are set anew.
    virtual void layout(int type, bool newGroup, bool typeRun);
    // The values a freshly chosen group starts with.
    virtual void applyDefaults();
    // Whether an action of type moves or fades over a transition time.
    virtual bool hasTransition(int type) const;
    // The transition duration in seconds that a stored action of type
    // without one shows; negative leaves the field as it is.
    virtual double defaultTransitionSeconds(int type) const;
    // A stored action's target, once the dialog has shown it.
    virtual void storedTargetLoaded(const QString &target);
    // The typed fields were set from the value texts.
    virtual void fieldsLoaded(int type);
    // The group's last word on the action the dialog stores.
    virtual void completeAction(SkinElementAction &action) const;
    // The target id that the scope check looks up, for the target text and
    // the element it resolves to; false when the group checks no id.
    virtual bool targetIdToCheck(const QString &text, const SkinElementSPtr &resolved, QString *id);
    virtual void targetChanged();
    // Whether the first value's text editor offers markup.
    virtual bool valueTakesMarkup() const;

    // The dialog's widgets while the group is chosen.
    virtual void value1Selected(int index);
    virtual void value2Selected(int index);
    virtual void value4Toggled(bool checked);
    virtual void value1Changed(double value);
    virtual void value1bChanged(double value);
    virtual void variableNameChanged(int index);

protected:
    using Items = QList<QPair<QString, QVariant>>;

    // The groups' texts stay in the dialog's translation context.
    static QString tr(const char *text, const char *disambiguation = nullptr);
    // Entries with translated texts.
    static Items pairs(std::initializer_list<std::pair<const char *, int>> list);
    static Items projections(const QList<int> &ids);
    static void setDecimals(QDoubleSpinBox *box, int decimals, double min, double max);
    // Shows the "Target:" row, offering items when the group was just chosen.
    void showTarget(const QStringList &items, bool newGroup);
    QSharedPointer<HlvPanoramaProject> project() const;
    // The source of the cloner around the active element; -1 none.
    int activeClonerSource() const;

    ActionEditor *const ui;
};
