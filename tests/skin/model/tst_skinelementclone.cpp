// Copies of element trees (SkinElement::clone) against the XML road they
// stand in for: for every kind the factory makes, an element whose every
// saved property is off its default, with records, a child and assets,
// copies as it saves and as reading its saved form gives; the copies'
// records and children point into the copy; what cannot be copied so is
// refused.

#include "fhskinimage.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementcode.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementmodifier.h"
#include "skinelementnodeimage.h"
#include "skinelementsvg.h"
#include "skinexternalfile.h"
#include "skinlocalfile.h"
#include "skintestsupport.h"
#include "skinvocabulary.h"

#include <QDomDocument>
#include <QImage>
#include <QMap>
#include <QtTest>

#include <functional>

namespace {

using SkinTest::newSkin;

// Saved forms are read from the element's own node; each kind's subtree of
// children (and their records) belongs to the child's own row.
const QString elementTag = QStringLiteral("element");

// Puts the element alone under a fresh skin root and runs its own save on it, so two elements can
// be compared by their saved form without the rest of their skins. The counter restarts at zero on
// each call, which gives two saves the same starting state. The const_cast is there because save
// is called on a const element.
QDomDocument saved(const SkinElement &e)
{
    QDomDocument xml;
    QDomElement root = xml.createElement(QStringLiteral("skin"));
    xml.appendChild(root);
    HlvConfigSkinElement view(root);
    int counter = 0;
    const_cast<SkinElement &>(e).save(view.addElement(), nullptr, counter);
    return xml;
}

// The indent of 1 puts nodes on lines of their own, which is what lets firstDifference name a
// useful line.
QString text(const QDomDocument &xml)
{
    return xml.toString(1);
}

// The first line where two saved forms part, for the failure message.
QString firstDifference(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split(u'\n');
    const QStringList b = expected.split(u'\n');
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1: %2 instead of %3").arg(i + 1).arg(a.value(i).trimmed(), b.value(i).trimmed());
    }
    return QString();
}

// A macro and not a function because QVERIFY2 returns from the function it stands in: here that
// ends the test slot itself and reports the caller's line. Each argument is evaluated once, into
// a_ or b_, so a call that saves an element does so a single time.
#define COMPARE_SAVED(actual, expected)                                                                    \
    do {                                                                                                   \
        const QString a_ = (actual);                                                                       \
        const QString b_ = (expected);                                                                     \
        QVERIFY2(a_ == b_, qPrintable(firstDifference(a_, b_)));                                           \
    } while (false)

// Reads the first element of a saved form into `parent`'s skin, under parent.
SkinElementSPtr read(const QDomDocument &xml, const SkinElementSPtr &parent)
{
    HlvConfigSkinElement view(xml.documentElement());
    const QList<HlvConfigSkinElement *> nodes = view.elements();
    // Gives null when the form holds no element, and passes on whatever fromXml returns otherwise,
    // so callers check the result before using it.
    return nodes.isEmpty() ? SkinElementSPtr() : parent->fromXml(nodes.first(), nullptr);
}

// The leaves (nodes without child elements) of the element's node, by path
// ("tag#n/tag#n", n counting same-named siblings); children left out.
void collectLeaves(const QDomElement &node, const QString &path, QMap<QString, QDomElement> &leaves)
{
    // Counts per tag among the siblings of this one node. The post-increment hands out the old
    // count, so two siblings named "action" become action#0 and action#1.
    QMap<QString, int> seen;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        const QString at = path + tag + QLatin1Char('#') + QString::number(seen[tag]++);
        // Child elements are skipped only at the top level, where the path is still empty. A node
        // with that tag deeper down would be walked like any other.
        if (path.isEmpty() && tag == elementTag)
            continue;
        // A node with no child elements counts as a leaf even when its text is empty, so empty
        // properties get a path too.
        if (e.firstChildElement().isNull())
            leaves.insert(at, e);
        else
            collectLeaves(e, at + QLatin1Char('/'), leaves);
    }
}

// The map holds QDomElement handles, not copies: changing one through setText changes the document
// it came from, and richElement relies on this. Being a QMap, it is walked in path order. A
// document without an element node gives an empty map.
QMap<QString, QDomElement> leavesOf(const QDomDocument &xml)
{
    QMap<QString, QDomElement> leaves;
    collectLeaves(xml.documentElement().firstChildElement(elementTag), QString(), leaves);
    return leaves;
}

// Taking the element by value still edits the caller's node, since a QDomElement is a handle to
// shared data. Old children go first, so that text() afterwards is exactly the new value.
void setText(QDomElement e, const QString &value)
{
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    e.appendChild(e.ownerDocument().createTextNode(value));
}

// Every keyword the skin vocabulary knows, by table, for properties stored
// as keywords.
QList<QStringList> keywordTables()
{
    QList<QStringList> tables;
    // Walks the enum by number from 0 up to VariableWarning, so a table placed after that one
    // would not be tried until this bound moves.
    for (int table = 0; table <= int(SkinEnum::VariableWarning); ++table) {
        QStringList words;
        for (int value : SkinVocabulary::keywordValues(SkinEnum(table))) {
            const QString word = SkinVocabulary::keyword(SkinEnum(table), value);
            // Several values may share a keyword or have none; each word is kept once and empty
            // ones are dropped.
            if (!word.isEmpty() && !words.contains(word))
                words.append(word);
        }
        tables.append(words);
    }
    return tables;
}

// Values to try, in order, for a property whose default reads `base`.
QStringList candidates(const QString &base)
{
    // Order matters, as richElement settles on the first value that works: close variants of the
    // default come first, broad guesses last. For "1" the list starts 0, 4, 2; for "0" it starts
    // 1, 3, -1.
    QStringList tries;
    bool isInt = false;
    const int asInt = base.toInt(&isInt);
    bool isDouble = false;
    const double asDouble = base.toDouble(&isDouble);
    if (base == QLatin1String("0") || base == QLatin1String("1"))
        tries << (base == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
    if (base == QLatin1String("true") || base == QLatin1String("false"))
        tries << (base == QLatin1String("true") ? QStringLiteral("false") : QStringLiteral("true"));
    // Integers also parse as doubles, so they are tested first. A true fraction takes the second
    // branch: "0.5" gives "2".
    if (isInt)
        tries << QString::number(asInt + 3) << QString::number(asInt + 1) << QString::number(asInt - 1);
    else if (isDouble)
        tries << QString::number(asDouble + 1.5);
    if (base.startsWith(QLatin1Char('#')) || base == QLatin1String("none"))
        tries << QStringLiteral("#123456") << QStringLiteral("#123456,128");
    if (base.contains(QLatin1Char(',')))
        tries << QStringLiteral("3,4,5,6") << QStringLiteral("#123456,#234567,#345678,#456789");
    // A keyword first tries the others of its tables.
    static const QList<QStringList> tables = keywordTables();
    for (const QStringList &words : tables) {
        if (words.contains(base))
            tries << words;
    }
    // Fallbacks for free text and for values with a format of their own: "plain" gives "plainx"
    // and an empty default gives "x", while the date-time and the piped pair serve readers that
    // would reject such words.
    tries << base + QStringLiteral("x") << QStringLiteral("2026-05-04T03:02:01") << QStringLiteral("a|b");
    for (const QStringList &words : tables)
        tries << words;
    // A value equal to the default could not count as moved. removeDuplicates keeps the first
    // occurrence, so the order of preference survives.
    tries.removeAll(base);
    tries.removeDuplicates();
    return tries;
}

// Keys whose saved value follows from others, so that no value of their
// own reads back: the opacity written twice, the plain kinds' size (their
// parent's).
bool derived(int kind, const QString &path)
{
    // Whole paths are compared, so this matches only the element's own key and not one of the same
    // name inside a record.
    if (path == QLatin1String("Alpha#0"))
        return true;
    // For these four kinds width#0 and height#0 are passed over; for the others both must move
    // like any other key.
    const bool sized = !(kind == SkinKind::Element || kind == SkinKind::Resizeable || kind == SkinKind::Hotspot
                         || kind == SkinKind::Mark);
    if (!sized && (path == QLatin1String("width#0") || path == QLatin1String("height#0")))
        return true;
    return false;
}

// The kind's assets, records and a child, off their defaults where the
// walk over saved keys cannot reach (pictures, files, record counts).
void furnish(const SkinElementSPtr &e)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 200));
    // The casts in this function are independent of each other, so an element gets the assets of
    // each class it is an instance of. NodeImage is left out by its kind, whatever the cast gives.
    if (auto *image = dynamic_cast<SkinElementImage *>(e.data()); image && e->kind() != SkinKind::NodeImage) {
        for (const FhSkinImageSPtr &one : std::as_const(image->images)) {
            one->setPicture(picture);
            one->format = QStringLiteral("png");
        }
    }
    if (auto *svg = dynamic_cast<SkinElementSvg *>(e.data())) {
        const QByteArray vector("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
        svg->svgNormal = vector;
        svg->svgOver = vector;
        svg->svgActive = vector;
    }
    if (auto *lottie = dynamic_cast<SkinElementLottie *>(e.data()))
        lottie->lottieData = QByteArray("{\"v\":\"5.7\"}");
    if (auto *code = dynamic_cast<SkinElementCode *>(e.data())) {
        auto *external = new SkinExternalFile;
        external->url = QStringLiteral("https://example.invalid/lib.js");
        code->codeExternalFiles.append(external);
        auto *local = new SkinLocalFile;
        local->fileName = QStringLiteral("lib.css");
        local->data = QByteArray("a{}");
        code->codeLocalFiles.append(local);
        // The same key goes into the values, the types and the defaults, with a value (3) that
        // differs from its default (2), so a copy that mixed up the two maps would save
        // differently.
        code->codeProps.insert(QStringLiteral("size"), 3);
        code->codePropsTypes.insert(QStringLiteral("size"), QStringLiteral("number"));
        code->codePropsDefaults.insert(QStringLiteral("size"), 2);
    }
    // The records get a type and a source because those without them may not come back from
    // reading as they were; recordsTakeTheirReadForm handles that case separately. Creating a
    // record does not attach it, hence the append after each.
    auto action = SkinElementActionSPtr::create(e);
    action->actionType = 1;
    action->actionSource = 3;
    // A filter expression is tied to the address of its action's own list, and an expression in a
    // logic block to its block. A clone has to redirect both to its own records, which
    // checkPointers verifies.
    auto filter = SkinElementLogicExpressionSPtr::create(&action->filterExpressions, e);
    filter->appendCondition(SkinElementLogicConditionSPtr::create(filter));
    action->filterExpressions.append(filter);
    e->actions.append(action);
    auto modifier = SkinElementModifierSPtr::create(e);
    modifier->modifierType = 1;
    modifier->modifierSource = 1;
    e->modifiers.append(modifier);
    auto block = SkinElementLogicBlockSPtr::create(e, int(SkinLogicProperty::Alpha));
    auto expression = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
    expression->appendCondition(SkinElementLogicConditionSPtr::create(expression));
    block->appendExpression(expression);
    e->logicBlocks.append(block);
    // Gives clone a level to recurse into. everyKindCopiesAsSavedAndAsRead also takes the first
    // child without checking that there is one.
    SkinTest::add(e, SkinKind::Rectangle, QStringLiteral("inner"));
}

// An element of `kind` in `skin` whose every saved key reads other than
// it does on the furnished element, found key by key: each takes the first
// value to try that moves its saved value while every key moved before
// stays moved and none disappears. `missing` names the keys no value moved.
SkinElementSPtr richElement(const SkinSPtr &skin, int kind, QStringList &missing)
{
    const SkinElementSPtr start = SkinElement::create(kind, skin);
    skin->root->appendChild(start);
    start->id = QStringLiteral("plain");
    furnish(start);
    // Saved while still under the root, because some saved values depend on the parent; the
    // elements read later stand in the same place. It is then removed, so that the root holds one
    // trial element at a time.
    const QDomDocument base = saved(*start);
    skin->root->removeDescendant(start);
    QMap<QString, QString> baseText;
    const QMap<QString, QDomElement> baseLeaves = leavesOf(base);
    for (auto it = baseLeaves.cbegin(); it != baseLeaves.cend(); ++it)
        baseText.insert(it.key(), it.value().text());
    // The kind, and the assets the fixture set, stay as they are.
    const QStringList kept = {QStringLiteral("type#0"),         QStringLiteral("image#0"),
                              QStringLiteral("imageover#0"),    QStringLiteral("imageactive#0"),
                              QStringLiteral("lottiefile#0"),   QStringLiteral("codeprops#0"),
                              QStringLiteral("codepropstypes#0"), QStringLiteral("codepropsdefaults#0")};
    // The values settled so far, plus the one on trial. Each attempt applies them afresh to a copy
    // of the base, so nothing is carried over from a failed try.
    QMap<QString, QString> chosen;
    SkinElementSPtr rich;
    // Reads the base with the chosen values; the saved leaves of what it read.
    const auto attempt = [&](QMap<QString, QDomElement> &now) {
        // cloneNode(true) copies deeply; without it setText would write into base and spoil the
        // later attempts.
        QDomDocument xml = base.cloneNode(true).toDocument();
        QMap<QString, QDomElement> leaves = leavesOf(xml);
        for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
            setText(leaves[it.key()], it.value());
        // Takes the previous trial element out of the root before the next is read in.
        if (rich)
            skin->root->removeDescendant(rich);
        rich = read(xml, skin->root);
        if (!rich)
            return false;
        // The element is saved again and that form is judged, not the XML that was fed in. A value
        // the reader ignores or normalises back to the default therefore does not count as moved.
        now = leavesOf(saved(*rich));
        return true;
    };
    const auto moved = [&](const QMap<QString, QDomElement> &now, const QString &path) {
        // The contains check is needed: a missing path would yield an empty text, which differs
        // from a non-empty default and would pass for a change.
        return now.contains(path) && now[path].text() != baseText[path];
    };
    QStringList done;
    for (auto it = baseText.cbegin(); it != baseText.cend(); ++it) {
        const QString &path = it.key();
        // The suffix test holds at any depth, so a path ending in "data#0" inside a record keeps
        // its value as well.
        if (kept.contains(path) || path.endsWith(QLatin1String("data#0")) || derived(kind, path))
            continue;
        bool found = false;
        for (const QString &value : candidates(it.value())) {
            chosen[path] = value;
            QMap<QString, QDomElement> now;
            if (!attempt(now))
                return {};
            // Fewer leaves than in the base means that the value made some key vanish. Extra
            // leaves are allowed, since a new value may cause more to be written.
            bool holds = moved(now, path) && now.size() >= baseText.size();
            // Keys can influence one another, so a value that pushes an earlier key back to its
            // default is rejected and the next one is tried.
            for (const QString &before : std::as_const(done))
                holds = holds && moved(now, before);
            if (holds) {
                found = true;
                break;
            }
        }
        if (found) {
            done.append(path);
        } else {
            // The last failed value is still in chosen here; left there, it would be part of every
            // later attempt.
            chosen.remove(path);
            missing.append(path);
        }
    }
    // One more read is needed because rich holds the last value tried, which is a rejected one if
    // the final key ended up in missing.
    QMap<QString, QDomElement> now;
    if (!attempt(now))
        return {};
    return rich;
}

// Walks a copy beside its source: the copy's own self, skin, parents and
// records' back-pointers, none of them shared with the source.
void checkPointers(const SkinElementSPtr &copy, const SkinElement &source, const SkinSPtr &skin,
                   const SkinElementSPtr &parent, QStringList &faults)
{
    // Faults are collected instead of asserted, since a QVERIFY here would leave only this
    // function and not the test. The id in front tells which element of the tree is meant.
    const auto fault = [&](const QString &what) { faults.append(copy->id + QStringLiteral(": ") + what); };
    if (copy.data() == &source)
        fault(QStringLiteral("is its source"));
    if (copy->selfPointer() != copy)
        fault(QStringLiteral("self"));
    if (copy->skinPointer() != skin)
        fault(QStringLiteral("skin"));
    if (copy->parentElement() != parent)
        fault(QStringLiteral("parent"));
    for (const SkinElementActionSPtr &a : copy->actions) {
        // The back-pointers are weak; one that has expired gives null, which differs from the copy
        // and is reported too.
        if (source.actions.contains(a) || a->element.toStrongRef() != copy)
            fault(QStringLiteral("action"));
        for (const SkinElementLogicExpressionSPtr &f : a->filterExpressions) {
            // A filter belongs to a list and has no block; the block expressions further down are
            // the reverse.
            if (f->filterList != &a->filterExpressions || f->element.toStrongRef() != copy || f->block)
                fault(QStringLiteral("action filter"));
            // Looks through all the source's actions, not just the one at the same position, so a
            // shared filter is found even if the order changed.
            for (const SkinElementActionSPtr &s : source.actions) {
                if (s->filterExpressions.contains(f))
                    fault(QStringLiteral("shared filter"));
            }
        }
    }
    for (const SkinElementModifierSPtr &m : copy->modifiers) {
        if (source.modifiers.contains(m) || m->element.toStrongRef() != copy)
            fault(QStringLiteral("modifier"));
    }
    for (const SkinElementLogicBlockSPtr &b : copy->logicBlocks) {
        if (source.logicBlocks.contains(b) || b->element.toStrongRef() != copy)
            fault(QStringLiteral("logic block"));
        for (const SkinElementLogicExpressionSPtr &x : b->expressions) {
            if (x->block != b.data() || x->filterList)
                fault(QStringLiteral("block expression"));
        }
    }
    // Children are paired by position below, so unequal counts must stop here or the loop could
    // index past the end of the source's list.
    if (copy->children.size() != source.children.size()) {
        fault(QStringLiteral("children"));
        return;
    }
    for (qsizetype i = 0; i < copy->children.size(); ++i)
        checkPointers(copy->children[i], *source.children[i], skin, copy, faults);
}

// Records that a save leaves out or writes as the reader changes them.
struct Unstored {
    // The name becomes the first part of the test row's name; set puts the records on the element
    // it is given.
    const char *name;
    std::function<void(const SkinElementSPtr &)> set;
};

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name. The tests build new
// skins for every row, so no row depends on what another did to a tree.
class tst_SkinElementClone : public QObject
{
    Q_OBJECT

private slots:
    void everyKindCopiesAsSavedAndAsRead_data()
    {
        QTest::addColumn<int>("kind");
        bool any = false;
        // Rows come from the vocabulary and the factory, so a kind added to both is tested without
        // a change here.
        for (int kind : SkinVocabulary::keywordValues(SkinEnum::ElementKind)) {
            const SkinElementSPtr made = SkinElement::create(kind, newSkin());
            if (!made)
                continue; // a kind the reader makes nothing of
            any = true;
            const QByteArray name = SkinVocabulary::keyword(SkinEnum::ElementKind, kind).toUtf8();
            QTest::newRow(name.constData()) << kind;
        }
        // Guards against an empty table, with which no kind at all would be checked.
        QVERIFY(any);
    }

    void everyKindCopiesAsSavedAndAsRead()
    {
        QFETCH(int, kind);
        const SkinSPtr skin = newSkin();
        QStringList missing;
        const SkinElementSPtr rich = richElement(skin, kind, missing);
        QVERIFY(rich);
        // A key left at its default would prove nothing, since a copy that forgot it would save
        // the same. A new property for which candidates finds no value fails here by name.
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("keys no value moved: ") + missing.join(u' ')));
        const QString original = text(saved(*rich));

        // Exact: into another skin, under its root as the source stands.
        const SkinSPtr other = newSkin();
        const SkinElementSPtr exact = rich->clone(other, SkinElement::CloneMode::Exact);
        QVERIFY(exact);
        // clone hands back a detached tree. It must be appended before it is saved, because the
        // saved size of the plain kinds is that of their parent.
        QVERIFY(!exact->parentElement());
        other->root->appendChild(exact);
        COMPARE_SAVED(text(saved(*exact)), original);
        QStringList faults;
        checkPointers(exact, *rich, other, other->root, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u", ")));

        // As read: what the saved form read into the other skin gives.
        const SkinSPtr target = newSkin();
        // Made from the exact copy and not from rich, so this also shows that a copy can itself be
        // cloned.
        const SkinElementSPtr asRead = exact->clone(target, SkinElement::CloneMode::AsRead);
        QVERIFY(asRead);
        target->root->appendChild(asRead);
        // Read under the same root as the clone, so both saved forms are taken with the same
        // parent.
        const SkinElementSPtr readBack = read(saved(*exact), target->root);
        QVERIFY(readBack);
        COMPARE_SAVED(text(saved(*asRead)), text(saved(*readBack)));
        // Together with the line above, this shows that for a fully furnished element reading
        // changes nothing that is saved.
        COMPARE_SAVED(text(saved(*asRead)), original);
        faults.clear();
        checkPointers(asRead, *exact, target, target->root, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u", ")));

        // The copy is its own: a change to it leaves the source alone.
        exact->id = QStringLiteral("changed");
        exact->actions.first()->actionValue = QStringLiteral("changed");
        exact->children.first()->id = QStringLiteral("changed");
        COMPARE_SAVED(text(saved(*rich)), original);
    }

    void recordsTakeTheirReadForm_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("record");
        const QList<Unstored> records = unstored();
        // Each record is tried on a plain rectangle and on a code element. The row carries the
        // index into unstored(), which returns the same order on each call.
        for (int i = 0; i < records.size(); ++i) {
            QTest::newRow((QByteArray(records[i].name) + "-rectangle").constData()) << int(SkinKind::Rectangle) << i;
            QTest::newRow((QByteArray(records[i].name) + "-code").constData()) << int(SkinKind::Code) << i;
        }
    }

    void recordsTakeTheirReadForm()
    {
        QFETCH(int, kind);
        QFETCH(int, record);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = SkinTest::add(skin->root, kind, QStringLiteral("_pre_e"));
        unstored().at(record).set(e);
        const SkinSPtr target = newSkin();
        const SkinElementSPtr asRead = e->clone(target, SkinElement::CloneMode::AsRead);
        QVERIFY(asRead);
        target->root->appendChild(asRead);
        const SkinElementSPtr readBack = read(saved(*e), target->root);
        QVERIFY(readBack);
        COMPARE_SAVED(text(saved(*asRead)), text(saved(*readBack)));
        // The saved texts alone are not enough: a record that save leaves out is missing from
        // both, even if the clone wrongly kept it. The sizes are compared first, so the indexing
        // below stays in range.
        QCOMPARE(asRead->actions.size(), readBack->actions.size());
        for (qsizetype i = 0; i < asRead->actions.size(); ++i) {
            QCOMPARE(asRead->actions[i]->actionType, readBack->actions[i]->actionType);
            QCOMPARE(asRead->actions[i]->actionSource, readBack->actions[i]->actionSource);
        }
        QCOMPARE(asRead->modifiers.size(), readBack->modifiers.size());
        QCOMPARE(asRead->notInHTML5, readBack->notInHTML5);
        // Exact keeps them as they are.
        const SkinElementSPtr exact = e->clone(target, SkinElement::CloneMode::Exact);
        QCOMPARE(exact->actions.size(), e->actions.size());
        QCOMPARE(exact->modifiers.size(), e->modifiers.size());
    }

    void refusesWhatItCannotPromise_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("unknownKind");
        QTest::addColumn<bool>("exactMade");
        QTest::addColumn<bool>("asReadMade");
        // The version is that of the skin cloned into. At 3 an exact copy is still made but one as
        // read is refused; an unknown kind refuses both.
        QTest::newRow("current-version") << 4 << false << true << true;
        QTest::newRow("older-skin-converts-on-reading") << 3 << false << true << false;
        QTest::newRow("unknown-kind-below") << 4 << true << false << false;
    }

    void refusesWhatItCannotPromise()
    {
        QFETCH(int, version);
        QFETCH(bool, unknownKind);
        QFETCH(bool, exactMade);
        QFETCH(bool, asReadMade);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr box = SkinTest::add(skin->root, SkinKind::Container, QStringLiteral("box"));
        if (unknownKind) {
            // Gets an element of an unknown kind by way of the reader: a rectangle is saved, its
            // type is rewritten, and the result is read in under box. The rectangle itself stays
            // beside box, outside the tree being cloned.
            QDomDocument xml = saved(*SkinTest::add(skin->root, SkinKind::Rectangle, QStringLiteral("odd")));
            QDomElement type = xml.documentElement().firstChildElement(elementTag).firstChildElement(
                QStringLiteral("type"));
            setText(type, QStringLiteral("hologram"));
            QVERIFY(read(xml, box));
        } else {
            // The control case: the same box with a child of a known kind, so the rows differ in
            // the child's kind or the version and not in the depth of the tree.
            SkinTest::add(box, SkinKind::Text, QStringLiteral("label"));
        }
        const SkinSPtr target = newSkin();
        target->version = version;
        // The unknown element is a child of the one cloned, so refusal has to reach the top: the
        // result is null, not a box lacking that child.
        QCOMPARE(!box->clone(target, SkinElement::CloneMode::Exact).isNull(), exactMade);
        QCOMPARE(!box->clone(target, SkinElement::CloneMode::AsRead).isNull(), asReadMade);
    }

private:
    static QList<Unstored> unstored()
    {
        return {
            {"action-without-type",
             [](const SkinElementSPtr &e) { e->actions.append(SkinElementActionSPtr::create(e)); }},
            {"action-without-source",
             [](const SkinElementSPtr &e) {
                 // Two actions with different types, both with the source left as created, so the
                 // type and source of each are compared with what the reader makes of them.
                 for (int type : {2, 9}) {
                     auto a = SkinElementActionSPtr::create(e);
                     a->actionType = type;
                     e->actions.append(a);
                 }
             }},
            {"modifier-without-source",
             [](const SkinElementSPtr &e) {
                 auto m = SkinElementModifierSPtr::create(e);
                 m->modifierType = 1;
                 e->modifiers.append(m);
             }},
            {"modifier-without-type",
             [](const SkinElementSPtr &e) {
                 auto m = SkinElementModifierSPtr::create(e);
                 m->modifierSource = 1;
                 e->modifiers.append(m);
             }},
        };
    }
};

// Runs without a GUI application object; QImage works without one. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_SkinElementClone)
#include "tst_skinelementclone.moc"
