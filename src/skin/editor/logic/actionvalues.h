#pragma once
// The two value texts of an element action ("actionvalue", "actionvalue2")
// and the typed fields of the action editor, converted both ways without any
// widget. `ActionFields` names its members after the editor's fields, so the
// dialog copies them one to one; what a field means depends on the type.
// Skin files, the tables, search and the script generators all read the
// texts in exactly these forms.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace ActionValues {

// One choice list: the item data of the chosen entry (invalid: none
// chosen) and its text (the edit text of an editable list).
struct Choice {
    QVariant data;
    QString text;
};

struct ActionFields {
    double dsbValue1 = 0;
    double dsbValue1b = 0;
    double dsbValue2 = 0;
    double dsbValue3 = 0;
    double dsbValue4 = 0;
    double dsbValue5 = 0;
    int sbValue1 = 0;
    int sbValue1b = 0;
    int sbValue2 = 0;
    int sbValue2b = 0;
    bool chbValue4 = false;
    QString leValue1;
    QString leValue2;
    Choice cbValue1;
    Choice cbValue2;
    Choice cbValue3;
    Choice cbValue5;
    Choice cbValue6;
    Choice parameter; // the "Parameter:" list of "Set Value"
    QString node1;    // first node picker
    QString node2;    // second node picker
    QColor colValue2;
    QColor colValue2b;
    QString language;
};

// What loading needs to know beyond the texts.
struct LoadContext {
    // "Set Value": the ids of the "Parameter:" list for the target's kind.
    QList<int> parameterIds = {0};
    // "Set Variable Value": the type of the variable the target names; -1 none.
    int variableType = -1;
    // "Set Language": whether a code is acceptable; none accepts every code.
    std::function<bool(const QString &)> isValidLanguage;
};

struct Texts {
    QString value;
    QString value2;
    bool operator==(const Texts &o) const { return value == o.value && value2 == o.value2; }
};

// The outcome of loading a stored action into the fields.
enum class Load {
    Shown,         // the fields show everything
    ExpertValue,   // expert mode with the raw value (value 2 is not kept apart)
    ExpertBoth,    // expert mode with both raw texts
};

// The views of "Open Next Panorama" (item data of its "View:" list).
enum View { DefaultView = 0, CurrentView, SpecificView, TargetView, Forward, Backward };

// Item lists whose ids the texts name.
const QList<int> &viewProjections();   // "Set View", "Move to View": -1, 4, 9, 12
const QList<int> &changeProjections(); // "Change Projection": 4, 9, 12
const QList<int> &easings();           // 0 to 3
const QList<int> &modeIds(int type);   // the "Mode:" list of a type; empty when it has none
const QStringList &transitionKeywords();
const QList<int> &effectsBefore();
const QList<int> &effectsAfter();
const QList<int> &variableOperations(int variableType);

// Default sequence title of the tour's first animation.
inline constexpr const char *kDefaultSequence = "Animation01";

// Number forms of the texts.
QString fixed(double v, int decimals);
QString general(double v);

// Whole milliseconds of a duration in seconds, rounded (1.005 s is 1005 ms).
int milliseconds(double seconds);

// The texts a type stores from its fields (writeExpertValues).
Texts write(int type, const ActionFields &f, int variableType = -1);
// A stored action into the fields of its type (the loading step of the
// editor); `f` keeps what the type does not set.
Load load(int type, const QString &value, const QString &value2, const LoadContext &context, ActionFields &f);
// The expert texts parsed back into the fields (readExpertValues); never fails.
void read(int type, const QString &value, const QString &value2, const LoadContext &context, ActionFields &f);
// Whether the editor offers expert mode for a type.
bool offersExpertMode(int type);

} // namespace ActionValues
