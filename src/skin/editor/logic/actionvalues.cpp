/*
 * Converts between the two texts an action stores and the fields its editor shows, with the action
 * type choosing the format. write builds the texts from the fields, load takes stored texts apart
 * strictly and says when they only fit the expert view, and read takes expert texts as far as they
 * go. All three work on the same ActionFields and the id lists below, so a change to one type's
 * format has to be made in each of them. Fields a type does not use are left alone.
 */
#include "actionvalues.h"

#include <cmath>

namespace ActionValues {
namespace {

// Splits at slashes and trims each piece, so "10 / 5" gives "10" and "5". With keepEmpty an empty
// text still yields one empty piece, so the size is at least 1.
QStringList parts(const QString &text, bool keepEmpty = true)
{
    QStringList list = text.split(QLatin1Char('/'), keepEmpty ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
    for (QString &p : list)
        p = p.trimmed();
    // Pieces of blanks only become empty after trimming, too late for SkipEmptyParts.
    if (!keepEmpty)
        list.removeAll(QString());
    return list;
}

// Leaves out untouched on failure, so a default set before the call survives. The decimal sign is
// a point whatever the user's language.
bool number(const QString &text, double &out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        out = v;
    return ok;
}

// Whole numbers only: "2.5" fails and is not cut to 2.
bool integer(const QString &text, int &out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

// Unconvertible numbers read as 0 from the expert fields.
double numberOr0(const QString &text) { return text.trimmed().toDouble(); }
// Text such as "2.7" also reads as 0, not 2.
int integerOr0(const QString &text) { return text.trimmed().toInt(); }

// An empty choice is written as "0", since an invalid QVariant converts to 0.
QString intText(const QVariant &v) { return QString::number(v.toInt()); }

// The entry with that id, when the list has it.
bool chooseId(Choice &c, const QList<int> &ids, int id)
{
    if (!ids.contains(id))
        return false;
    c.data = id;
    return true;
}

// Expert reading: an unknown id leaves the list without a choice.
void chooseIdOrNone(Choice &c, const QList<int> &ids, int id)
{
    if (!chooseId(c, ids, id))
        c.data = QVariant();
}

// Takes the short and the long spelling, while write produces only the long one. The match is
// case-sensitive, and view is unchanged when no word fits.
bool isViewWord(const QString &word, int &view)
{
    static const struct {
        const char *shortForm;
        const char *longForm;
        int view;
    } words[] = {
        {"$cur", "$(cur)", CurrentView},
        {"$ht", "$(ht)", TargetView},
        {"$fwd", "$(fwd)", Forward},
        {"$bwd", "$(bwd)", Backward},
    };
    for (const auto &w : words)
        if (word == QLatin1String(w.shortForm) || word == QLatin1String(w.longForm)) {
            view = w.view;
            return true;
        }
    return false;
}

// Alpha comes first and zeros are padded: opaque red becomes "#ffff0000", and a fully transparent
// black keeps all eight digits.
QString colorText(const QColor &c)
{
    return QStringLiteral("#%1").arg(uint(c.rgba()), 8, 16, QLatin1Char('0')).toLower();
}

// "#aarrggbb" (or any form QColor reads, such as "#rrggbb").
QColor parseColor(const QString &text)
{
    // Unreadable text gives an invalid color, which load tests for and read passes on.
    const QString t = text.trimmed();
    QColor c = QColor::fromString(t);
    return c;
}

const double kDefaultMarker = -0.01; // "default" of the auto-rotation delay fields

// Compares with a tolerance, since a value that went through a field or a text need not be the
// very same double.
bool isDefaultMarker(double v) { return std::abs(v - kDefaultMarker) < 1e-9; }

} // namespace

// Unlike changeProjections this includes -1, the value that write may leave out for type 12.
const QList<int> &viewProjections()
{
    static const QList<int> ids = {-1, 4, 9, 12};
    return ids;
}

const QList<int> &changeProjections()
{
    static const QList<int> ids = {4, 9, 12};
    return ids;
}

const QList<int> &easings()
{
    static const QList<int> ids = {0, 1, 2, 3};
    return ids;
}

// A type without modes gets an empty list, in which no id can be chosen. Ids are looked up by
// value, so their order does not affect loading.
const QList<int> &modeIds(int type)
{
    static const QList<int> none;
    static const QList<int> activate = {1, 0, 2};
    static const QList<int> viewer = {0, 1, 2};
    static const QList<int> polygon = {0, 1, 2, 3, -1, 4, 5, 6};
    static const QList<int> gyro = {0, 1, 2, 3};
    switch (type) {
    case 50:
    case 52:
        return activate;
    case 60:
    case 66:
        return viewer;
    case 61:
        return polygon;
    case 74:
        return gyro;
    default:
        return none;
    }
}

// These words are stored as they stand and compared case-sensitively, so renaming one makes load
// reject values already saved with it.
const QStringList &transitionKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("cut"),           QStringLiteral("crossdissolve"),   QStringLiteral("diptocolor"),
        QStringLiteral("irisround"),     QStringLiteral("irisroundcenter"), QStringLiteral("irisrectangular"),
        QStringLiteral("irisrectangularcenter"), QStringLiteral("wipeleftright"), QStringLiteral("wiperightleft"),
        QStringLiteral("wipetopbottom"), QStringLiteral("wipebottomtop"),   QStringLiteral("wiperandom"),
    };
    return keywords;
}

const QList<int> &effectsBefore()
{
    static const QList<int> ids = {0, 2, 7, 6};
    return ids;
}

// Differs from effectsBefore: 3 and 4 are valid only here, 6 and 7 only there.
const QList<int> &effectsAfter()
{
    static const QList<int> ids = {0, 2, 3, 4};
    return ids;
}

// An unknown variable type, such as -1, gets no operations, so no choice can be made for it.
const QList<int> &variableOperations(int variableType)
{
    static const QList<int> none;
    static const QList<int> text = {0, 1, 2};
    static const QList<int> num = {0, 1, 2, 3, 4, 5, 7, 6};
    static const QList<int> boolean = {0, 8, 9, 10};
    switch (variableType) {
    case 0:
        return text;
    case 1:
        return num;
    case 2:
        return boolean;
    default:
        return none;
    }
}

// Keeps trailing zeros: 0.5 with four decimals is "0.5000".
QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// Six significant digits without trailing zeros: 12.5 stays "12.5" and 123.456789 becomes
// "123.457".
QString general(double v) { return QString::number(v, 'g', 6); }

// Rounds instead of cutting: 1.9996 seconds give 2000, not 1999.
int milliseconds(double seconds) { return int(std::lround(seconds * 1000.0)); }

// Every type for which load can ask for the expert view is listed here and has a case in read.
// Keep the three in step when adding a type.
bool offersExpertMode(int type)
{
    switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6:
    case 8: case 10: case 11: case 12: case 64:
    case 16: case 17: case 18: case 19: case 20: case 75: case 81: case 82: case 85:
    case 22: case 23: case 24: case 25:
    case 28: case 29: case 30: case 31: case 32: case 33:
    case 45: case 46: case 49: case 50: case 51: case 52: case 53: case 63:
    case 54: case 55:
    case 60: case 61: case 66: case 67: case 73: case 74: case 83:
    case 62:
        return true;
    default:
        return false;
    }
}

// variableType matters for type 62 alone. A type without a case yields two empty texts.
Texts write(int type, const ActionFields &f, int variableType)
{
    Texts t;
    switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6:
        t.value = fixed(f.dsbValue1, 4);
        break;
    case 7:
        t.value = f.leValue1;
        t.value2 = f.cbValue2.text;
        break;
    case 8:
        t.value = f.node1;
        // A default view has no case and leaves the second text empty, which load reads back as
        // the default view.
        switch (f.cbValue2.data.toInt()) {
        case CurrentView: t.value2 = QStringLiteral("$(cur)"); break;
        case TargetView: t.value2 = QStringLiteral("$(ht)"); break;
        case Forward: t.value2 = QStringLiteral("$(fwd)"); break;
        case Backward: t.value2 = QStringLiteral("$(bwd)"); break;
        case SpecificView:
            t.value2 = QStringLiteral("%1/%2/%3").arg(general(f.dsbValue3), general(f.dsbValue4), general(f.dsbValue5));
            break;
        default: break;
        }
        break;
    case 10:
        t.value = fixed(f.dsbValue1, 4);
        t.value2 = intText(f.cbValue6.data);
        break;
    case 11:
        t.value = QStringLiteral("%1/%2/%3").arg(general(f.dsbValue1), general(f.dsbValue2), general(f.dsbValue3));
        t.value2 = intText(f.cbValue5.data);
        break;
    case 12: {
        const int projection = f.cbValue5.data.toInt();
        const int easing = f.cbValue6.data.toInt();
        t.value = QStringLiteral("%1/%2/%3").arg(general(f.dsbValue1), general(f.dsbValue2), general(f.dsbValue3));
        // Projection and easing are added together or not at all, so the fourth part is the
        // projection and the fifth the easing. Values 10, 5 and 70 give "10/5/70" with -1 and 0,
        // but "10/5/70/4/0" with projection 4.
        if (projection != -1 || easing != 0)
            t.value += QStringLiteral("/%1/%2").arg(projection).arg(easing);
        t.value2 = fixed(f.dsbValue4, 4);
        break;
    }
    case 64:
        t.value = intText(f.cbValue1.data);
        t.value2 = fixed(f.dsbValue2, 1);
        break;
    case 16: case 17: case 18: case 75: case 81: case 82:
        t.value = QStringLiteral("%1/%2").arg(f.sbValue1).arg(f.sbValue1b);
        break;
    case 19: case 20:
        t.value = QStringLiteral("%1/%2").arg(f.sbValue1).arg(f.sbValue1b);
        // The number of parts carries the state of the box: load takes "10/20" as off and
        // "10/20/300/200" as on.
        if (f.chbValue4)
            t.value += QStringLiteral("/%1/%2").arg(f.sbValue2).arg(f.sbValue2b);
        break;
    case 85:
        t.value = QString::number(f.sbValue1);
        break;
    case 22: case 23: case 24:
    case 31: case 32: case 33:
        t.value = fixed(f.dsbValue1, 4);
        break;
    case 25:
        // Defaults are dropped from the end only. With 1.5 first and both others default the text
        // is "1.5"; with only the second default the marker must hold its place, as in
        // "1.5/-0.01/5".
        if (!isDefaultMarker(f.dsbValue3))
            t.value = QStringLiteral("%1/%2/%3").arg(general(f.dsbValue1), general(f.dsbValue2), general(f.dsbValue3));
        else if (!isDefaultMarker(f.dsbValue2))
            t.value = QStringLiteral("%1/%2").arg(general(f.dsbValue1), general(f.dsbValue2));
        else
            t.value = general(f.dsbValue1);
        break;
    case 65: case 87:
        // The default sequence's entry is labelled in the user's language;
        // it is stored by its title.
        t.value = f.cbValue1.data.toString() == QLatin1String(kDefaultSequence) ? QString::fromLatin1(kDefaultSequence)
                                                                                 : f.cbValue1.text;
        break;
    case 84:
        t.value = f.cbValue1.text;
        break;
    case 28: case 29: case 30:
        // Fields hold percent and the text holds factors: 150 and 80 become "1.5000/0.8000".
        t.value = QStringLiteral("%1/%2").arg(fixed(f.dsbValue1 / 100.0, 4), fixed(f.dsbValue1b / 100.0, 4));
        break;
    case 45:
        t.value = f.leValue1;
        t.value2 = intText(f.parameter.data);
        break;
    case 46: case 49: case 63:
        t.value = QString::number(f.sbValue1);
        break;
    case 50: case 52:
        t.value = intText(f.cbValue1.data);
        break;
    case 51: case 53:
        t.value = fixed(f.dsbValue1, 2);
        break;
    case 54: case 55:
        t.value = fixed(f.dsbValue1 / 100.0, 4);
        break;
    case 60: case 61: case 66: case 74:
        t.value = intText(f.cbValue1.data);
        t.value2 = f.leValue2;
        break;
    case 67:
        t.value = f.leValue1;
        t.value2 = QStringLiteral("%1/%2").arg(colorText(f.colValue2), colorText(f.colValue2b));
        break;
    case 73:
        t.value = QStringLiteral("%1/%2/%3").arg(f.cbValue1.data.toString(), intText(f.cbValue2.data), intText(f.cbValue3.data));
        break;
    case 83:
        t.value = f.language;
        break;
    case 62: {
        const int operation = f.cbValue1.data.toInt();
        t.value = intText(f.cbValue1.data);
        switch (variableType) {
        case 0: t.value2 = f.leValue2; break;
        case 1: t.value2 = fixed(f.dsbValue2, 2); break;
        case 2:
            // Operation 10 takes no operand, so the second text stays empty.
            if (operation != 10)
                t.value2 = f.cbValue2.data.toString();
            break;
        default: break;
        }
        break;
    }
    case 68:
        // An entry's data goes before its label; typed text without data is stored as it is.
        t.value = f.cbValue1.data.toString().isEmpty() ? f.cbValue1.text : f.cbValue1.data.toString();
        break;
    case 72:
        t.value = f.node2;
        break;
    case 86:
        t.value = QString::number(f.sbValue1);
        break;
    default:
        break;
    }
    return t;
}

// Shown means the fields can present the texts; the expert results name which of the two texts
// must be shown raw. Fields may already be partly filled when an expert result comes back, so use
// them only after Shown.
Load load(int type, const QString &value, const QString &value2, const LoadContext &context, ActionFields &f)
{
    const QStringList p = parts(value);
    switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6:
    case 22: case 23: case 24: case 31: case 32: case 33:
    case 51: case 53:
        return number(value, f.dsbValue1) ? Load::Shown : Load::ExpertValue;
    case 7:
        f.leValue1 = value;
        f.cbValue2 = Choice{QVariant(), value2};
        return Load::Shown;
    case 8: {
        f.node1 = value;
        // Empty pieces are dropped so that an empty second text counts as no parts and means the
        // default view. One part must be a view word and three must be numbers; two, as in
        // "10/20", go to the expert view.
        const QStringList v2 = parts(value2, false);
        int view = DefaultView;
        if (v2.size() == 1) {
            if (!isViewWord(v2.first(), view))
                return Load::ExpertBoth;
        } else if (v2.size() == 3) {
            if (!number(v2.at(0), f.dsbValue3) || !number(v2.at(1), f.dsbValue4) || !number(v2.at(2), f.dsbValue5))
                return Load::ExpertBoth;
            view = SpecificView;
        } else if (!v2.isEmpty()) {
            return Load::ExpertBoth;
        }
        f.cbValue2.data = view;
        return Load::Shown;
    }
    case 10: {
        int easing = 0;
        // An empty second text fails here, because an empty string is not a number.
        if (!number(value, f.dsbValue1) || !integer(value2, easing) || !chooseId(f.cbValue6, easings(), easing))
            return Load::ExpertBoth;
        return Load::Shown;
    }
    case 11: {
        int projection = 0;
        if (p.size() < 3 || !number(p.at(0), f.dsbValue1) || !number(p.at(1), f.dsbValue2)
            || !number(p.at(2), f.dsbValue3) || !integer(value2, projection)
            || !chooseId(f.cbValue5, viewProjections(), projection))
            return Load::ExpertBoth;
        return Load::Shown;
    }
    case 12: {
        if (p.size() < 3 || !number(p.at(0), f.dsbValue1) || !number(p.at(1), f.dsbValue2) || !number(p.at(2), f.dsbValue3))
            return Load::ExpertBoth;
        int id = 0;
        // Parts that are missing leave the projection and easing as the caller set them, so those
        // fields need their defaults before the call.
        if (p.size() > 3 && (!integer(p.at(3), id) || !chooseId(f.cbValue5, viewProjections(), id)))
            return Load::ExpertBoth;
        if (p.size() == 5 && (!integer(p.at(4), id) || !chooseId(f.cbValue6, easings(), id)))
            return Load::ExpertBoth;
        if (!number(value2, f.dsbValue4))
            return Load::ExpertBoth;
        return Load::Shown;
    }
    case 64: {
        int projection = 0;
        if (!integer(value, projection) || !chooseId(f.cbValue1, changeProjections(), projection)
            || !number(value2, f.dsbValue2))
            return Load::ExpertBoth;
        return Load::Shown;
    }
    case 16: case 17: case 18: case 75: case 81: case 82:
        if (p.size() != 2 || !integer(p.at(0), f.sbValue1) || !integer(p.at(1), f.sbValue1b))
            return Load::ExpertValue;
        return Load::Shown;
    case 19: case 20:
        if (p.size() != 2 && p.size() != 4)
            return Load::ExpertValue;
        if (!integer(p.at(0), f.sbValue1) || !integer(p.at(1), f.sbValue1b))
            return Load::ExpertValue;
        if (p.size() == 4) {
            if (!integer(p.at(2), f.sbValue2) || !integer(p.at(3), f.sbValue2b))
                return Load::ExpertValue;
            f.chbValue4 = true;
        } else {
            // Resets the second pair, so no numbers of an earlier action remain behind the
            // unchecked box.
            f.chbValue4 = false;
            f.sbValue2 = 0;
            f.sbValue2b = 0;
        }
        return Load::Shown;
    case 85:
    case 46: case 49: case 63:
        return integer(value, f.sbValue1) ? Load::Shown : Load::ExpertValue;
    case 25: {
        // Set before parsing, so an empty text or a lone "1.5" leaves the second field at its
        // default marker.
        f.dsbValue1 = -1;
        f.dsbValue2 = kDefaultMarker; // the field's lowest value
        if (value.isEmpty())
            return Load::Shown;
        double *targets[] = {&f.dsbValue1, &f.dsbValue2, &f.dsbValue3};
        for (int i = 0; i < p.size() && i < 3; ++i)
            if (!number(p.at(i), *targets[i]))
                return Load::ExpertValue;
        return Load::Shown;
    }
    case 28: case 29: case 30: {
        double x = 0;
        double y = 0;
        if (p.size() == 2) {
            if (!number(p.at(0), x) || !number(p.at(1), y))
                return Load::ExpertValue;
            f.dsbValue1 = x * 100;
            f.dsbValue1b = y * 100;
            // The link state is not stored but derived from equal values: "0.5/0.5" loads as
            // linked, "0.5/0.8" as free. Adding 1 is needed because qFuzzyCompare is no use when
            // one side is 0.
            f.chbValue4 = qFuzzyCompare(f.dsbValue1 + 1, f.dsbValue1b + 1);
        } else if (p.size() == 1) {
            if (!number(p.at(0), x))
                return Load::ExpertValue;
            f.chbValue4 = true;
            // A single factor stands for both axes: "1.5" sets both fields to 150.
            f.dsbValue1 = f.dsbValue1b = x * 100;
        }
        return Load::Shown;
    }
    case 45: {
        f.leValue1 = value;
        int id = 0;
        // An empty second text means parameter 0, which must still be among the ids of the
        // target's kind.
        if (!value2.isEmpty() && !integer(value2, id))
            return Load::ExpertBoth;
        if (!chooseId(f.parameter, context.parameterIds, id))
            return Load::ExpertBoth;
        return Load::Shown;
    }
    case 50: case 52:
    case 60: case 66: {
        int id = 0;
        if (!integer(value, id))
            return Load::ExpertValue;
        // A number outside the list is still shown, with nothing chosen; only text that is no
        // whole number goes to the expert view.
        chooseIdOrNone(f.cbValue1, modeIds(type), id);
        return Load::Shown;
    }
    case 61: {
        int id = 0;
        if (!integer(value, id))
            return Load::ExpertBoth;
        chooseIdOrNone(f.cbValue1, modeIds(type), id);
        // The other modes leave the text field as it was, even if a second text is stored.
        if (id == 4 || id == 5 || id == 6)
            f.leValue2 = value2;
        return Load::Shown;
    }
    case 74: {
        int id = 0;
        // Stricter than the modes above: an unknown number goes to the expert view too.
        if (!integer(value, id) || !chooseId(f.cbValue1, modeIds(type), id))
            return Load::ExpertValue;
        return Load::Shown;
    }
    case 54: case 55: {
        double level = 0;
        if (!number(value, level))
            return Load::ExpertValue;
        f.dsbValue1 = level * 100;
        return Load::Shown;
    }
    case 67: {
        const QStringList colors = parts(value2);
        if (colors.size() != 2)
            return Load::ExpertBoth;
        const QColor background = parseColor(colors.at(0));
        const QColor border = parseColor(colors.at(1));
        // Both colors are tested before a field is written, so a rejected text changes nothing.
        if (!background.isValid() || !border.isValid())
            return Load::ExpertBoth;
        f.leValue1 = value;
        f.colValue2 = background;
        f.colValue2b = border;
        return Load::Shown;
    }
    case 73: {
        int before = 0;
        int after = 0;
        // The three parts must all be known before one is taken over. "cut/0/3" passes, while
        // "cut/3/0" fails because 3 is not allowed before the transition.
        if (p.size() != 3 || !transitionKeywords().contains(p.at(0)) || !integer(p.at(1), before)
            || !integer(p.at(2), after) || !effectsBefore().contains(before) || !effectsAfter().contains(after))
            return Load::ExpertValue;
        f.cbValue1.data = p.at(0);
        f.cbValue2.data = before;
        f.cbValue3.data = after;
        return Load::Shown;
    }
    case 83:
        // Without a check function in the context, any language text is accepted.
        if (context.isValidLanguage && !context.isValidLanguage(value))
            return Load::ExpertValue;
        f.language = value;
        return Load::Shown;
    case 62: {
        // A negative type leaves no way to tell which operations apply or how to read the operand,
        // so both texts are shown raw.
        if (context.variableType < 0)
            return Load::ExpertBoth;
        int operation = 0;
        if (!integer(value, operation) || !chooseId(f.cbValue1, variableOperations(context.variableType), operation))
            return Load::ExpertBoth;
        switch (context.variableType) {
        case 0:
            f.leValue2 = value2;
            break;
        case 1:
            if (!number(value2, f.dsbValue2))
                return Load::ExpertBoth;
            break;
        case 2:
            // Any other operand is refused unless the operation is 10, which uses none.
            if (value2 == QLatin1String("true") || value2 == QLatin1String("false"))
                f.cbValue2.data = value2;
            else if (operation != 10)
                return Load::ExpertBoth;
            break;
        default:
            break;
        }
        return Load::Shown;
    }
    case 65: case 87:
        // The text serves as data and label, so write can recognise the default sequence by its
        // data and take other titles from the label.
        f.cbValue1 = Choice{value, value};
        return Load::Shown;
    case 84:
        f.cbValue1 = Choice{QVariant(), value};
        return Load::Shown;
    case 68: case 69: case 70: case 71:
        f.cbValue1 = Choice{value, value};
        return Load::Shown;
    case 72:
        f.node2 = value;
        return Load::Shown;
    case 86:
        // Text that is no number leaves the field at the value it had.
        integer(value, f.sbValue1);
        return Load::Shown;
    default:
        return Load::Shown;
    }
}

// Never refuses: unreadable numbers become 0 and unknown ids clear the choice. Where a type needs
// a certain number of parts, another count leaves its fields alone.
void read(int type, const QString &value, const QString &value2, const LoadContext &context, ActionFields &f)
{
    const QStringList p = parts(value);
    switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6:
    case 22: case 23: case 24: case 31: case 32: case 33:
    case 51: case 53:
        f.dsbValue1 = numberOr0(value);
        break;
    case 8: {
        f.node1 = value;
        // Empty pieces are kept here, unlike in load, so "10//70" counts as three numbers with 0
        // in the middle.
        const QStringList v2 = parts(value2);
        int view = DefaultView;
        if (v2.size() == 3) {
            f.dsbValue3 = numberOr0(v2.at(0));
            f.dsbValue4 = numberOr0(v2.at(1));
            f.dsbValue5 = numberOr0(v2.at(2));
            view = SpecificView;
        } else if (!isViewWord(value2.trimmed(), view)) {
            view = DefaultView;
        }
        f.cbValue2.data = view;
        break;
    }
    case 10:
        f.dsbValue1 = numberOr0(value);
        chooseIdOrNone(f.cbValue6, easings(), integerOr0(value2));
        break;
    case 11:
    case 12:
        // Both types begin with the same three numbers. After that type 11 finds its projection in
        // the second text, while type 12 has it as the fourth part and uses the second text for
        // dsbValue4.
        if (p.size() > 2) {
            f.dsbValue1 = numberOr0(p.at(0));
            f.dsbValue2 = numberOr0(p.at(1));
            f.dsbValue3 = numberOr0(p.at(2));
        }
        if (type == 11) {
            chooseIdOrNone(f.cbValue5, viewProjections(), integerOr0(value2));
        } else {
            if (p.size() > 3)
                chooseIdOrNone(f.cbValue5, viewProjections(), integerOr0(p.at(3)));
            if (p.size() == 5)
                chooseIdOrNone(f.cbValue6, easings(), integerOr0(p.at(4)));
            f.dsbValue4 = numberOr0(value2);
        }
        break;
    case 64:
        chooseIdOrNone(f.cbValue1, changeProjections(), integerOr0(value));
        f.dsbValue2 = numberOr0(value2);
        break;
    case 16: case 17: case 18: case 75: case 81: case 82:
        if (p.size() == 2) {
            f.sbValue1 = integerOr0(p.at(0));
            f.sbValue1b = integerOr0(p.at(1));
        }
        break;
    case 19: case 20:
        if (p.size() == 2 || p.size() == 4) {
            f.sbValue1 = integerOr0(p.at(0));
            f.sbValue1b = integerOr0(p.at(1));
            // Four parts switch the box on. With two it goes off, and the second pair keeps its
            // old numbers.
            f.chbValue4 = p.size() == 4;
            if (p.size() == 4) {
                f.sbValue2 = integerOr0(p.at(2));
                f.sbValue2b = integerOr0(p.at(3));
            }
        }
        break;
    case 85:
    case 46: case 49: case 63:
        f.sbValue1 = integerOr0(value);
        break;
    case 25:
        // Missing parts get the marker, so write leaves them out again and "1.5" comes back as
        // "1.5".
        f.dsbValue3 = p.size() >= 3 ? numberOr0(p.at(2)) : kDefaultMarker;
        f.dsbValue2 = p.size() >= 2 ? numberOr0(p.at(1)) : kDefaultMarker;
        f.dsbValue1 = !p.isEmpty() ? numberOr0(p.at(0)) : 0;
        break;
    case 28: case 29: case 30:
        if (p.size() == 2) {
            f.dsbValue1 = numberOr0(p.at(0)) * 100;
            f.dsbValue1b = numberOr0(p.at(1)) * 100;
        }
        break;
    case 45:
        f.leValue1 = value;
        chooseIdOrNone(f.parameter, context.parameterIds, integerOr0(value2));
        break;
    case 50: case 52:
        chooseIdOrNone(f.cbValue1, modeIds(type), integerOr0(value));
        break;
    case 54: case 55:
        f.dsbValue1 = numberOr0(value) * 100;
        break;
    case 60: case 61: case 66: case 74:
        chooseIdOrNone(f.cbValue1, modeIds(type), integerOr0(value));
        f.leValue2 = value2;
        break;
    case 67: {
        f.leValue1 = value;
        const QStringList colors = parts(value2);
        if (colors.size() == 2) {
            f.colValue2 = parseColor(colors.at(0));
            f.colValue2b = parseColor(colors.at(1));
        }
        break;
    }
    case 73:
        // Each part is taken by itself, so a half-typed "cut/2" sets the first two lists and
        // leaves the third as it was.
        if (p.size() >= 3)
            chooseIdOrNone(f.cbValue3, effectsAfter(), integerOr0(p.at(2)));
        if (p.size() >= 2)
            chooseIdOrNone(f.cbValue2, effectsBefore(), integerOr0(p.at(1)));
        if (!p.isEmpty())
            f.cbValue1.data = transitionKeywords().contains(p.at(0)) ? QVariant(p.at(0)) : QVariant();
        break;
    case 83:
        f.language = value;
        break;
    case 62:
        // The variable type selects both the operations and the field for the operand; with an
        // unknown type the choice is cleared and no operand is read.
        chooseIdOrNone(f.cbValue1, variableOperations(context.variableType), integerOr0(value));
        if (context.variableType == 1)
            f.dsbValue2 = numberOr0(value2);
        else if (context.variableType == 2)
            f.cbValue2.data = value2 == QLatin1String("true") || value2 == QLatin1String("false") ? QVariant(value2) : QVariant();
        else if (context.variableType == 0)
            f.leValue2 = value2;
        break;
    default:
        break;
    }
}

} // namespace ActionValues
