// Elements and their records in skin XML: keys, defaults, keyword
// fallbacks, assets in both modes, the element factory and the conversions
// of older files.

#include "fhskinimage.h"
#include "hlvconfigskin.h"
#include "hlvconfigskinvariable.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementmap.h"
#include "skinelementmodifier.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementtext.h"
#include "skinfunctions.h"
#include "skintestsupport.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"
#include "skinexternalfile.h"
#include "skinlocalfile.h"

#include <QtTest>

#include <memory>

namespace {

// The version is set before any XML is read, because several conversions depend on it: actions,
// node images, text paddings and cloners below give other results for versions 0, 2 or 3 than for
// 4. Tests that don't care about old files take the default.
SkinSPtr newSkin(int version = 4)
{
    SkinSPtr skin = SkinTest::newSkin();
    skin->version = version;
    return skin;
}

// One "element" node in a document of its own.
struct Node {
    // The view wraps the root element of this document, so the two are kept together and declared
    // in this order: members are destroyed in reverse, and the view goes before the document it
    // looks at.
    QDomDocument document;
    std::unique_ptr<HlvConfigSkinElement> view;

    explicit Node(const QString &inner = QString())
    {
        // The inner text has to be well-formed XML, since it is pasted unescaped between the tags.
        // With the default empty string the node has no children, which is the form used as a
        // target for saving.
        document.setContent(QStringLiteral("<element>%1</element>").arg(inner));
        view = std::make_unique<HlvConfigSkinElement>(document.documentElement());
    }
    // The fallback can't be mistaken for a stored value, so a comparison with an expected text
    // also fails when the key is absent, and the failure message shows which of the two happened.
    QString text(const char *key) const { return view->getString(key, QStringLiteral("<missing>")); }
    bool has(const char *key) const { return !view->existingChild(key).isNull(); }
    QStringList tags() const
    {
        QStringList result;
        // Only direct children are walked. The tags inside an action or a nested element don't
        // appear, and a key written twice shows up twice, which the count() checks in the tests
        // rely on.
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            result << e.tagName();
        return result;
    }
};

// Reads one element below the root of the skin. An element that is made also becomes a child of
// that root, as factory() checks; when nothing is made the result is null. The XML lives only
// until this function returns, so the tests look at the element after its source document is gone.
SkinElementSPtr read(const SkinSPtr &skin, const QString &inner, SkinZipArchive *archive = nullptr)
{
    Node node(inner);
    return skin->root->fromXml(node.view.get(), archive);
}

// Saves into a fresh node, so the tags seen afterwards come from this one call. Without an
// archive, pictures and files go into the XML itself; with one, the XML holds entry names and the
// bytes go to the archive.
std::unique_ptr<Node> write(const SkinElementSPtr &e, SkinZipArchive *archive = nullptr)
{
    auto node = std::make_unique<Node>();
    int counter = 0;
    e->save(node->view.get(), archive, counter);
    return node;
}

// Round trip of one element through XML in the base64 mode.
SkinElementSPtr roundTrip(const SkinElementSPtr &e, SkinZipArchive *archive = nullptr)
{
    // The copy is attached to the root of the same skin as the original, so the element needs a
    // skin with a root. The original stays where it is, and both exist side by side afterwards.
    const auto node = write(e, archive);
    return e->skinPointer()->root->fromXml(node->view.get(), archive);
}

// One colour fills the whole picture, so a test can compare pixel (0, 0) alone to tell which
// picture came back. The three button pictures get different colours for that reason.
QImage picture(QRgb colour)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Lets one data table check members of many element classes. The cast picks the class, the name
// picks the member, and enums and flags all come back as int. A new row in keywordFallbacks_data()
// needs its member listed here as well.
int field(const SkinElementSPtr &e, const QString &name)
{
    if (auto *l = dynamic_cast<SkinElementLottie *>(e.data())) {
        if (name == QLatin1String("lottieScaling")) return l->lottieScaling;
        if (name == QLatin1String("lottieHoverAction")) return l->lottieHoverAction;
    }
    if (auto *t = dynamic_cast<SkinElementText *>(e.data()); t && name == QLatin1String("fontWeight"))
        return t->fontWeight;
    if (auto *s = dynamic_cast<SkinElementScrollarea *>(e.data())) {
        if (name == QLatin1String("innerWidthUnit")) return s->innerWidthUnit;
        if (name == QLatin1String("innerHeightUnit")) return s->innerHeightUnit;
        if (name == QLatin1String("horizontalScrollbar")) return s->horizontalScrollbar;
    }
    if (auto *c = dynamic_cast<SkinElementCloner *>(e.data())) {
        if (name == QLatin1String("clonerRepeatUnit")) return c->clonerRepeatUnit;
        if (name == QLatin1String("clonerSource")) return c->clonerSource;
        if (name == QLatin1String("clonerDirection")) return c->clonerDirection;
    }
    if (auto *t = dynamic_cast<SkinElementTimer *>(e.data())) {
        if (name == QLatin1String("timerStart")) return t->timerStart;
        if (name == QLatin1String("timerRepeat")) return t->timerRepeat;
    }
    if (auto *v = dynamic_cast<SkinElementVideo *>(e.data())) {
        if (name == QLatin1String("videoType")) return v->videoType;
        if (name == QLatin1String("videoControls")) return v->videoControls;
    }
    if (auto *m = dynamic_cast<SkinElementMap *>(e.data())) {
        if (name == QLatin1String("mapApi")) return m->mapApi;
        if (name == QLatin1String("mapPinOrder")) return m->mapPinOrder;
    }
    if (auto *x = dynamic_cast<SkinElementExternal *>(e.data()); x && name == QLatin1String("externalScaling"))
        return x->externalScaling;
    // This member is asked of the base class, so it stands outside the casts and works for each
    // kind of element.
    if (name == QLatin1String("xUnit"))
        return e->xUnit();
    // A pair of class and name that is not listed ends here. No row expects -100, so a misspelt
    // member name, or an element that was read as the wrong class, fails the comparison instead of
    // passing by chance.
    return -100;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// "_data", running it once for each row. QTEST(x, "column") compares x with the column of that
// name in the current row, so column names in the two slots have to stay in step.
class tst_SkinElementFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, ahead of all test functions, so the enum tables are filled before
    // the first element is built or read.
    void initTestCase()
    {
        initEnumTables();
    }

    // Runs before each test and also before each data row. The recorded requests are shared by the
    // whole program: without clearing them, the row "without-messages" of swfElementsAreDropped()
    // would still see the two warnings of the row before it and miss its expected 0.
    void init()
    {
        FhAsker::clearRecorded();
    }

    // Opacity is stored under two keys that differ only in case. An "alpha" of exactly 1 counts as
    // not set and gives way to "Alpha": 1 and 0.5 read as 0.5, while 0.3 and 0.5 read as 0.3. With
    // neither key the element is fully opaque.
    void opacity_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<float>("alpha");
        QTest::newRow("alpha-1-takes-Alpha") << "<alpha>1</alpha><Alpha>0.5</Alpha>" << 0.5f;
        QTest::newRow("alpha-not-1-wins") << "<alpha>0.3</alpha><Alpha>0.5</Alpha>" << 0.3f;
        QTest::newRow("only-Alpha") << "<Alpha>0.25</Alpha>" << 0.25f;
        QTest::newRow("neither-reads-1") << "" << 1.0f;
    }
    void opacity()
    {
        QFETCH(QString, xml);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = read(skin, QStringLiteral("<type>text</type>") + xml);
        QTEST(e->alpha, "alpha");
        // Saving writes the same number under both keys, so whichever one a reader prefers it gets
        // 0.4. The text has to be the short form of the float; widened to double, 0.4f would print
        // as 0.4000000059604645.
        e->alpha = 0.4f;
        const auto node = write(e);
        QCOMPARE(node->text("alpha"), QStringLiteral("0.4"));
        QCOMPARE(node->text("Alpha"), QStringLiteral("0.4"));
    }

    // An anchor outside the accepted range leaves the starting value 0 in place instead of being
    // clamped: 9 and -1 both give 0, and 5 is taken. For flags an empty key is not the same as 0.
    // An empty key keeps the default of the kind, which is permeable for a container and hand
    // cursor for a button, and only a written 0 clears it.
    void commonFlagsAndAnchor_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<bool>("permeable");
        QTest::addColumn<bool>("handCursor");
        QTest::newRow("anchor-9-ignored") << "<type>container</type><anchor>9</anchor>" << 0 << true << false;
        QTest::newRow("anchor-minus-1-ignored") << "<type>container</type><anchor>-1</anchor>" << 0 << true << false;
        QTest::newRow("anchor-5-read") << "<type>container</type><anchor>5</anchor>" << 5 << true << false;
        QTest::newRow("empty-permeable-keeps-default") << "<type>container</type><permeable/>" << 0 << true << false;
        QTest::newRow("permeable-0-clears") << "<type>container</type><permeable>0</permeable>" << 0 << false << false;
        QTest::newRow("empty-handcursor-keeps-button-default") << "<type>button</type><image>x</image><handcursor/>"
                                                               << 0 << false << true;
        QTest::newRow("handcursor-0-clears") << "<type>button</type><handcursor>0</handcursor>" << 0 << false << false;
    }
    void commonFlagsAndAnchor()
    {
        QFETCH(QString, xml);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = read(skin, xml);
        QTEST(e->anchor, "anchor");
        QTEST(e->permeable, "permeable");
        QTEST(e->handCursor, "handCursor");
    }

    // Pins the order of keys in a saved element. The container gets one child and one action, so
    // that both sorts of nested node appear and their place between the common keys and the
    // resizable ones can be checked.
    void commonLayerOrder()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr parent = SkinElement::create(SkinKind::Container, skin);
        parent->id = QStringLiteral("p");
        skin->root->appendChild(parent);
        const SkinElementSPtr child = SkinElement::create(SkinKind::Text, skin);
        parent->appendChild(child);
        auto action = SkinElementActionSPtr::create(parent);
        // The action needs a type to show up in the XML at all. One that has just a source is
        // lost, as recordsThatAreNotStored() checks, and then the tag after "guilock" would be
        // "element".
        action->actionType = 35;
        parent->actions.append(action);
        // The saved node is a temporary that is gone after this statement. That is fine because
        // tags() returns its own list of strings.
        const QStringList tags = write(parent)->tags();
        QCOMPARE(tags.first(), QStringLiteral("type"));
        QCOMPARE(tags.mid(1, 3), (QStringList{QStringLiteral("id"), QStringLiteral("highlightcolor"), QStringLiteral("x")}));
        // Records and children come after "guilock", the resizable keys after them.
        const qsizetype guilock = tags.indexOf(QStringLiteral("guilock"));
        QCOMPARE(tags.at(guilock + 1), QStringLiteral("action"));
        QCOMPARE(tags.at(guilock + 2), QStringLiteral("element"));
        QCOMPARE(tags.at(guilock + 3), QStringLiteral("usewidthcss"));
        // The width belongs to the common keys, so it stands ahead of "guilock" and must not be
        // repeated among the resizable keys that follow the children.
        QCOMPARE(tags.count(QStringLiteral("width")), 1);
        QVERIFY(tags.indexOf(QStringLiteral("width")) < guilock);
    }

    // Covers action types that turn into something else on reading. Two columns change meaning
    // with asModifier: "source" then holds the expected modifier type and "value2" the expected
    // modifier source.
    void actionConversions_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("asModifier");
        QTest::addColumn<int>("source");    // action source, or modifier type
        QTest::addColumn<QString>("value"); // action values, or "offset/factor"
        QTest::addColumn<QString>("value2");
        // The first action value becomes the offset and the second the factor. Here 2 gives offset
        // 2, and "abc" is no number, so the factor ends up as 1: "2/1". The modifier gets type 3
        // and source 7.
        QTest::newRow("scalexfov-becomes-modifier")
            << "<type>scalexfov</type><actionvalue>2</actionvalue><actionvalue2>abc</actionvalue2>" << 4 << true
            << 3 << "2/1" << "7";
        // The bad number is on the other side this time: "x" gives offset 0, while 0.5 is taken as
        // the factor. The fallback for an unreadable offset is therefore 0 and that for an
        // unreadable factor is 1, which leaves the modified value alone.
        QTest::newRow("movexpan-modifier")
            << "<type>movexpan</type><actionvalue>x</actionvalue><actionvalue2>0.5</actionvalue2>" << 4 << true << 5
            << "0/0.5" << "1";
        // The source assumed for an action without one depends on its type: zoomin gets 5, settext
        // gets 3.
        QTest::newRow("zoomin-without-source-pressed") << "<type>zoomin</type>" << 4 << false << 5 << "" << "";
        QTest::newRow("settext-without-source-click") << "<type>settext</type>" << 4 << false << 3 << "" << "";
        // An unknown source keyword ends at 3, the same value that settext gets with no source at
        // all. The misspelt "dectivate" in the next row is no such case: it is accepted as a
        // keyword of its own and gives 18.
        QTest::newRow("mouseup-is-no-keyword") << "<source>mouseup</source><type>show</type>" << 4 << false << 3 << ""
                                               << "";
        QTest::newRow("dectivate-reads-deactivate") << "<source>dectivate</source><type>show</type>" << 4 << false
                                                    << 18 << "" << "";
        // In a skin of version 0 the two position values are joined with a slash into the first,
        // "10/20", and the second is emptied. From a version 4 skin they stay apart as "10" and
        // "20". The two rows also use different spellings of the type.
        QTest::newRow("toggleposition-unversioned-joins")
            << "<type>toggleposition</type><actionvalue>10</actionvalue><actionvalue2>20</actionvalue2>" << 0 << false
            << 3 << "10/20" << "";
        QTest::newRow("toggleposition-version-4-apart")
            << "<type>toogleposition</type><actionvalue>10</actionvalue><actionvalue2>20</actionvalue2>" << 4 << false
            << 3 << "10" << "20";
    }
    void actionConversions()
    {
        QFETCH(QString, xml);
        QFETCH(int, version);
        QFETCH(bool, asModifier);
        QFETCH(int, source);
        QFETCH(QString, value);
        QFETCH(QString, value2);
        const SkinSPtr skin = newSkin(version);
        const SkinElementSPtr e =
            read(skin, QStringLiteral("<type>text</type><action>%1</action>").arg(xml));
        // A converted action must leave the action list as well as arrive among the modifiers;
        // otherwise it would be present twice and be saved in both forms.
        if (asModifier) {
            QVERIFY(e->actions.isEmpty());
            QCOMPARE(e->modifiers.size(), 1);
            const SkinElementModifierSPtr m = e->modifiers.first();
            QCOMPARE(m->modifierType, source);
            // Offset and factor are put into one string so a single column can hold both. Whole
            // numbers print without decimals, so 2 and 1 give "2/1".
            QCOMPARE(QStringLiteral("%1/%2").arg(m->offset).arg(m->factor), value);
            QCOMPARE(QString::number(m->modifierSource), value2);
            return;
        }
        QCOMPARE(e->actions.size(), 1);
        const SkinElementActionSPtr a = e->actions.first();
        QCOMPARE(a->actionSource, source);
        QCOMPARE(a->actionValue, value);
        QCOMPARE(a->actionValue2, value2);
    }

    // Half-filled records don't survive a save and load: an action needs a type, and a modifier
    // needs a type and a source. Of the three records added here just the last modifier comes
    // back, recognised by its source 6.
    void recordsThatAreNotStored()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = SkinElement::create(SkinKind::Text, skin);
        skin->root->appendChild(e);
        auto none = SkinElementActionSPtr::create(e);
        none->actionSource = 3;
        e->actions.append(none);
        auto typeOnly = SkinElementModifierSPtr::create(e);
        typeOnly->modifierType = 1;
        e->modifiers.append(typeOnly);
        auto kept = SkinElementModifierSPtr::create(e);
        kept->modifierType = 1;
        kept->modifierSource = 6;
        e->modifiers.append(kept);
        const SkinElementSPtr back = roundTrip(e);
        QVERIFY(back->actions.isEmpty());
        QCOMPARE(back->modifiers.size(), 1);
        QCOMPARE(back->modifiers.first()->modifierSource, 6);
    }

    // Loads an action that has nothing but a source, to see the value each other member takes when
    // its key is absent: no type, transition time -1, timing function 3 and delay 0. The action
    // has no owning element, which shows that loading and saving a record don't need one.
    void actionRecordKeys()
    {
        Node in(QStringLiteral("<action><source>dectivate</source></action>"));
        SkinElementAction action{SkinElementSPtr()};
        action.load(in.view->actions().first());
        QCOMPARE(action.actionSource, 18);
        QCOMPARE(action.actionType, 0);
        QCOMPARE(action.actionTransitionTime, -1);
        QCOMPARE(action.actionTransitionTimingFunction, 3);
        QCOMPARE(action.actionTransitionDelay, 0);
        QVERIFY(action.filterExpressions.isEmpty());
        Node out;
        action.save(out.view->addAction());
        const QDomElement node = out.document.documentElement().firstChildElement();
        QStringList tags;
        // Tag and text go into one string, so the single list comparison below checks which keys
        // exist, their order and their values together.
        for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            tags << e.tagName() + QLatin1Char('=') + e.text();
        // The misspelt source that was read is written back in the proper spelling. The action
        // values were empty and get no key, whereas type, time, timing function and delay are
        // written even at their defaults.
        QCOMPARE(tags, (QStringList{QStringLiteral("source=deactivate"), QStringLiteral("type=none"),
                                    QStringLiteral("actiontransitiontime=-1"),
                                    QStringLiteral("actiontransitiontimingfunction=easeout"),
                                    QStringLiteral("actiontransitiondelay=0")}));
    }

    // Far-out numbers in the transition keys have to pass through load and save unchanged.
    // Replacing them with a default or clamping them would alter a file merely by opening and
    // saving it.
    void oddValuesSurvive()
    {
        Node in(QStringLiteral("<action><type>show</type><actiontransitiontime>-842150451</actiontransitiontime>"
                               "<actiontransitiondelay>-842150451</actiontransitiondelay></action>"
                               "<logicblock><logicproperty>alpha</logicproperty></logicblock>"));
        SkinElementAction action{SkinElementSPtr()};
        action.load(in.view->actions().first());
        Node out;
        action.save(out.view->addAction());
        QCOMPARE(out.view->actions().first()->getString("actiontransitiontime"), QStringLiteral("-842150451"));
        QCOMPARE(out.view->actions().first()->getString("actiontransitiondelay"), QStringLiteral("-842150451"));
        // A missing timing function: ease-out for actions, ease for logic blocks.
        SkinElementLogicBlock block(SkinElementSPtr(), 0);
        block.load(in.view->logicBlocks().first());
        QCOMPARE(block.transitionTimingFunction, 0);
        QCOMPARE(block.logicProperty, int(SkinLogicProperty::Alpha));
    }

    // An empty condition is still a condition: it is kept in the list, its three numbers read as 0
    // and its texts are empty. On saving, the numbers are written as keywords even at 0, but the
    // empty compare value and names get no key.
    void conditionKeys()
    {
        Node in(QStringLiteral("<logicblock><expression><newvalue>v</newvalue><condition/></expression></logicblock>"));
        auto block = SkinElementLogicBlockSPtr::create(SkinElementSPtr(), 0);
        block->load(in.view->logicBlocks().first());
        QCOMPARE(block->logicProperty, 0);
        QCOMPARE(block->expressions.size(), 1);
        QCOMPARE(block->expressions.first()->newValue, QStringLiteral("v"));
        const SkinElementLogicConditionSPtr c = block->expressions.first()->conditions.first();
        QCOMPARE(c->logicTrigger, 0);
        QCOMPARE(c->logicComparison, 0);
        QCOMPARE(c->compareValue, QString());
        QCOMPARE(c->logicOperator, 0);
        QVERIFY(c->variableName.isEmpty() && c->placeholderName.isEmpty());
        Node out;
        HlvConfigSkinElementLogic *blockNode = out.view->addLogicBlock();
        block->save(blockNode);
        // The expressions were added to the document by save(), after this wrapper was created, so
        // it is reloaded before its expressions and conditions are asked for.
        blockNode->reload();
        const QDomElement condition = blockNode->expressions().first()->conditions().first()->element();
        QStringList tags;
        for (QDomElement e = condition.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            tags << e.tagName();
        QCOMPARE(tags, (QStringList{QStringLiteral("logictrigger"), QStringLiteral("logiccomparison"),
                                    QStringLiteral("logicoperator")}));
    }

    // A filter is an ordinary logic expression hanging on an action, but it just decides whether
    // the action applies, so a new value has no place in it. One is set on purpose to show that it
    // gets lost on the way to XML.
    void filterExpressionsHaveNoNewValue()
    {
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = SkinElement::create(SkinKind::Text, skin);
        skin->root->appendChild(e);
        auto action = SkinElementActionSPtr::create(e);
        action->actionType = 35;
        // The expression is told which list it belongs to by the address of that list inside the
        // action. The address is good for as long as the action lives, and each copy of an action
        // has a list of its own.
        auto filter = SkinElementLogicExpressionSPtr::create(&action->filterExpressions, e);
        filter->newValue = QStringLiteral("ignored");
        auto condition = SkinElementLogicConditionSPtr::create(filter);
        condition->logicTrigger = 18;
        condition->variableName = QStringLiteral("v");
        filter->appendCondition(condition);
        action->filterExpressions.append(filter);
        e->actions.append(action);
        const auto node = write(e);
        // The whole text of the node is searched because the key would sit several levels down,
        // inside the action and its expression, where tags() and has() don't look.
        QVERIFY(!node->view->toString().contains(QLatin1String("newvalue")));
        const SkinElementSPtr back = e->skinPointer()->root->fromXml(node->view.get(), nullptr);
        const SkinElementLogicExpressionSPtr read = back->actions.first()->filterExpressions.first();
        QVERIFY(read->newValue.isEmpty());
        QCOMPARE(read->conditions.first()->variableName, QStringLiteral("v"));
        // After loading, the expression has to point to the list of the new action. If it still
        // held the address of the original's list, changes made through the copy would end up in
        // the wrong action.
        QCOMPARE(read->filterList, &back->actions.first()->filterExpressions);
    }

    // Numbers are written in the shortest form that gives the same float back: 0.1f becomes "0.1"
    // and not 0.10000000149011612. Reading the text again yields exactly the float that was saved.
    void modifierNumbers()
    {
        SkinElementModifier modifier{SkinElementSPtr()};
        modifier.modifierType = 1;
        modifier.modifierSource = 1;
        modifier.offset = 0.1f;
        modifier.factor = 2.5f;
        Node out;
        modifier.save(out.view->addModifier());
        HlvConfigSkinElementModifier *node = out.view->modifiers().first();
        QCOMPARE(node->getString("offset"), QStringLiteral("0.1"));
        QCOMPARE(node->getString("factor"), QStringLiteral("2.5"));
        SkinElementModifier back{SkinElementSPtr()};
        back.load(node);
        QCOMPARE(back.offset, 0.1f);
        QCOMPARE(back.factor, 2.5f);
        QCOMPARE(back.modifierType, 1);
    }

    // A missing property type and an unknown one are different cases: without the key the result
    // is 3, while any word that is not recognised reads as user data, 0. For the variable type
    // both cases give a number, 1, and "boolean" gives 2.
    void variableKeywords_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("variableType");
        QTest::addColumn<int>("propertyType");
        QTest::addColumn<QString>("initValue");
        QTest::newRow("userdata") << "<propertytype>userdata</propertytype>" << 1 << 0 << "";
        QTest::newRow("unknown-property-type-is-userdata") << "<propertytype>other</propertytype>" << 1 << 0 << "";
        QTest::newRow("missing-property-type-is-none") << "" << 1 << 3 << "";
        QTest::newRow("unknown-type-is-number") << "<type>string</type>" << 1 << 3 << "";
        QTest::newRow("boolean-with-init") << "<type>boolean</type><initvalue>true</initvalue>" << 2 << 3 << "true";
    }
    void variableKeywords()
    {
        QFETCH(QString, xml);
        QDomDocument document;
        document.setContent(QStringLiteral("<variable>%1</variable>").arg(xml));
        HlvConfigSkinVariable node(document.documentElement());
        SkinVariable variable;
        variable.load(&node);
        QTEST(variable.variableType, "variableType");
        QTEST(variable.propertyType, "propertyType");
        QTEST(variable.initValue, "initValue");
        QVERIFY(!variable.logicBlock);
    }

    // A variable can own one logic block that computes its value. The test follows that block
    // through loading, through a save that has none, and through a save that brings it back.
    void variableLogicBlocks()
    {
        QDomDocument document;
        document.setContent(QStringLiteral("<variable><name>v</name><logicblock><logicproperty>variable</logicproperty>"
                                           "<expression><newvalue>1</newvalue></expression></logicblock></variable>"));
        HlvConfigSkinVariable node(document.documentElement());
        SkinVariable variable;
        variable.load(&node);
        QVERIFY(variable.logicBlock);
        QCOMPARE(variable.logicBlock->logicProperty, int(SkinLogicProperty::Variable));
        // The block refers back to its variable by plain address, so the variable must stay where
        // it is and outlive the block. Here both live in this function.
        QCOMPARE(variable.logicBlock->variable, &variable);
        QCOMPARE(variable.logicBlock->expressions.first()->newValue, QStringLiteral("1"));
        // Written over a node that had a block: without one the block goes.
        SkinVariable plain;
        plain.name = QStringLiteral("v");
        plain.save(&node);
        QVERIFY(document.documentElement().firstChildElement(QStringLiteral("logicblock")).isNull());
        // Saving the first variable again puts the block back. The count includes nested elements,
        // so it also shows that repeated saves into the same node don't pile up blocks.
        variable.save(&node);
        QCOMPARE(document.documentElement().elementsByTagName(QStringLiteral("logicblock")).size(), 1);
    }

    // Per-corner values count as a set. Three entries are too few, so all of them are ignored and
    // the four starting values of -1 remain. With four entries the set is taken, and an entry that
    // is no number becomes 0 in its own place: 1, x, 3, 4 gives 1, 0, 3, 4.
    void splitValuesNeedFourEntries()
    {
        const SkinSPtr skin = newSkin();
        const auto e = read(skin, QStringLiteral("<type>image</type><imageborderradiussplitvalues>1</imageborderradiussplitvalues>"
                                                 "<imageborderradiussplitvalues>2</imageborderradiussplitvalues>"
                                                 "<imageborderradiussplitvalues>3</imageborderradiussplitvalues>"))
                           .staticCast<SkinElementResizable>();
        QCOMPARE(e->imageBorderRadiusSplitValues, (QList<int>{-1, -1, -1, -1}));
        const auto f = read(skin, QStringLiteral("<type>rectangle</type>"
                                                 "<borderradiussplitvalues>1</borderradiussplitvalues>"
                                                 "<borderradiussplitvalues>x</borderradiussplitvalues>"
                                                 "<borderradiussplitvalues>3</borderradiussplitvalues>"
                                                 "<borderradiussplitvalues>4</borderradiussplitvalues>"))
                           .staticCast<SkinElementRectangle>();
        QCOMPARE(f->borderRadiusSplitValues, (QList<int>{1, 0, 3, 4}));
    }

    // Colours are written with the alpha part first. Red with alpha 128 becomes #80ff0000, since
    // 128 is 80 in hexadecimal, and an opaque black becomes #ff000000. A half-transparent entry is
    // needed here because opaque ones would not show a lost alpha.
    void borderColourSplitValues()
    {
        const SkinSPtr skin = newSkin();
        const auto box = SkinElement::create(SkinKind::Rectangle, skin).staticCast<SkinElementRectangle>();
        box->borderColorSplitValues = {QColor(0, 0, 0), QColor(255, 0, 0, 128), QColor(0, 0, 0), QColor(0, 0, 0)};
        const auto node = write(box);
        QCOMPARE(node->view->getStringList("bordercolorsplitvalues"),
                 (QStringList{QStringLiteral("#ff000000"), QStringLiteral("#80ff0000"), QStringLiteral("#ff000000"),
                              QStringLiteral("#ff000000")}));
        const auto back = skin->root->fromXml(node->view.get(), nullptr).staticCast<SkinElementRectangle>();
        QCOMPARE(back->borderColorSplitValues.at(1), QColor(255, 0, 0, 128));
        // Three colours are one too few, so none is used and the list holds four invalid colours,
        // the same rule as for the corner radii.
        const auto three = read(skin, QStringLiteral("<type>rectangle</type><bordercolorsplitvalues>#fff</bordercolorsplitvalues>"
                                                     "<bordercolorsplitvalues>#fff</bordercolorsplitvalues>"
                                                     "<bordercolorsplitvalues>#fff</bordercolorsplitvalues>"))
                               .staticCast<SkinElementRectangle>();
        QCOMPARE(three->borderColorSplitValues, (QList<QColor>{QColor(), QColor(), QColor(), QColor()}));
    }

    // The flag is not stored by the user but follows from the id of the code element: an id that
    // starts with "_pre_" in lower case sets it. "_PRE_init" therefore writes 0.
    void preCodeIsNotInHtml5_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("written");
        QTest::newRow("pre-prefix") << "_pre_init" << "1";
        QTest::newRow("prefix-case-sensitive") << "_PRE_init" << "0";
    }
    void preCodeIsNotInHtml5()
    {
        QFETCH(QString, id);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr code = SkinElement::create(SkinKind::Code, skin);
        code->id = id;
        // The element's own answer and the key in the file are checked against the same rule, so
        // the two can't drift apart unnoticed.
        QCOMPARE(code->isNotInHtml5(), id.startsWith(QLatin1String("_pre_")));
        QTEST(write(code)->text("notinhtml5"), "written");
    }

    // Without a skin no kind reads actions, logic blocks or children. They differ in their plain
    // keys: a container still reads id and position, while maps, cloners and scroll areas leave
    // everything as it was.
    void elementsWithoutSkinReadNoRecords_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("readsOwnKeys");
        QTest::newRow("container-reads-own-keys") << "container" << true;
        QTest::newRow("map-reads-nothing") << "map" << false;
        QTest::newRow("cloner-reads-nothing") << "cloner" << false;
        QTest::newRow("scrollarea-reads-nothing") << "scrollarea" << false;
    }
    void elementsWithoutSkinReadNoRecords()
    {
        QFETCH(QString, type);
        QFETCH(bool, readsOwnKeys);
        const SkinElementSPtr e =
            SkinElement::create(SkinVocabulary::value(SkinEnum::ElementKind, type, 0), SkinSPtr());
        // Values are set before loading and differ from those in the XML, so the test can tell a
        // key that was skipped from one that was read: id "kept" against "read", x 7 against 3.
        e->id = QStringLiteral("kept");
        e->x = 7;
        Node node(QStringLiteral("<type>%1</type><id>read</id><x>3</x><action><type>show</type></action>"
                                 "<logicblock/><element><type>text</type></element>").arg(type));
        e->load(node.view.get(), nullptr);
        QCOMPARE(e->id, readsOwnKeys ? QStringLiteral("read") : QStringLiteral("kept"));
        QCOMPARE(e->x, readsOwnKeys ? 3.0 : 7.0);
        QVERIFY(e->actions.isEmpty());
        QVERIFY(e->logicBlocks.isEmpty());
        QVERIFY(e->children.isEmpty());
    }

    // Shows how the kind is chosen. An element without a type is judged by its pictures: an over
    // image makes it a button (4), a lone image makes it an image (3), and with neither nothing is
    // made. An unknown type is kept as a plain element (1) so that its contents are not lost, but
    // "none" counts as no type.
    void factory_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("kind"); // 0: nothing made
        QTest::newRow("untyped-with-over-is-button") << "<image>btn.png</image><imageover>btn__o.png</imageover>" << 4;
        QTest::newRow("untyped-image-only") << "<image>btn.png</image>" << 3;
        QTest::newRow("untyped-without-image-skipped") << "<element><type>text</type></element>" << 0;
        QTest::newRow("resizeable-is-plain") << "<type>resizeable</type>" << 1;
        QTest::newRow("unknown-keyword-kept-as-plain") << "<type>flash</type>" << 1;
        QTest::newRow("none-keyword-is-untyped") << "<type>none</type>" << 0;
        QTest::newRow("every-kind-keyword") << "<type>lottie</type>" << 21;
    }
    void factory()
    {
        QFETCH(QString, xml);
        QFETCH(int, kind);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = read(skin, xml);
        QCOMPARE(e ? e->kind() : 0, kind);
        // An element that was made hangs below the root right away, and one that was not made
        // leaves no trace. In the skipped row the nested text element does not move up to the root
        // either.
        QCOMPARE(skin->root->children.size(), kind ? 1 : 0);
    }

    // Both rows drop the same elements; the setting decides only whether the user is told. The
    // skin is marked as changed in either case, since saving it would now give a different file.
    void swfElementsAreDropped_data()
    {
        QTest::addColumn<bool>("messages");
        QTest::addColumn<int>("warnings");
        QTest::newRow("with-messages-one-per-node") << true << 2;
        QTest::newRow("without-messages") << false << 0;
    }
    void swfElementsAreDropped()
    {
        QFETCH(bool, messages);
        const SkinSPtr skin = newSkin();
        skin->showMessages = messages;
        // Two of the three top-level elements are SWF. The text "a" sits inside one of them and
        // goes with it, so "b" alone is left. That makes two warnings, one for each SWF node, and
        // none for the child.
        Node node(QStringLiteral("<element><type>swf</type><element><type>text</type><id>a</id></element></element>"
                                 "<element><type>text</type><id>b</id></element>"
                                 "<element><type>swf</type></element>"));
        // The root loads the whole node here instead of calling fromXml(), because the outer
        // "element" tag stands for the root and holds several children.
        skin->root->load(node.view.get(), nullptr);
        QCOMPARE(skin->root->children.size(), 1);
        QCOMPARE(skin->root->children.first()->id, QStringLiteral("b"));
        QVERIFY(skin->changedByLoad);
        const QList<FhAsker::Request> asked = FhAsker::recorded();
        QTEST(int(asked.size()), "warnings");
        for (const FhAsker::Request &r : asked) {
            QCOMPARE(r.title, QStringLiteral("Loading Skin"));
            QCOMPARE(r.icon, FhAsker::Warning);
            QVERIFY(r.text.startsWith(QLatin1String("This skin contains SWF elements")));
        }
    }

    // A button has three picture slots: 0 is normal, 1 is over and 2 is active. Both rows fill the
    // active slot, and the pixel check on it at the end of the test relies on that.
    void buttonsInBase64_data()
    {
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("active");
        QTest::newRow("all-three-pictures") << true << true;
        QTest::newRow("null-over-image") << false << true;
    }
    void buttonsInBase64()
    {
        QFETCH(bool, over);
        QFETCH(bool, active);
        const SkinSPtr skin = newSkin();
        const auto button = SkinElement::create(SkinKind::Button, skin).staticCast<SkinElementButton>();
        skin->root->appendChild(button);
        button->images[0]->setImage(picture(qRgb(255, 0, 0)));
        if (over)
            button->images[1]->setImage(picture(qRgb(0, 255, 0)));
        if (active)
            button->images[2]->setImage(picture(qRgb(0, 0, 255)));
        // The source path is set even when the over picture is missing. It is kept on its own: in
        // the second row "imageover" is absent but "imageoversource" is still written and read
        // back.
        button->images[1]->sourceFile = QStringLiteral("/pics/over.png");
        const auto node = write(button);
        QCOMPARE(node->has("imageover"), over);
        QCOMPARE(node->has("imageactive"), active);
        QCOMPARE(node->text("imageoversource"), QStringLiteral("/pics/over.png"));
        const auto back = skin->root->fromXml(node->view.get(), nullptr).staticCast<SkinElementButton>();
        // A missing picture leaves its slot in place with a null image. If the list became
        // shorter, the active picture would move into the over slot.
        QCOMPARE(back->images.size(), 3);
        QCOMPARE(back->images[0]->image().pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(back->images[1]->image().isNull(), !over);
        if (over)
            QCOMPARE(back->images[1]->image().pixel(0, 0), qRgb(0, 255, 0));
        QCOMPARE(back->images[2]->image().pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(back->images[0]->format, QStringLiteral("png"));
        QCOMPARE(back->images[1]->sourceFile, QStringLiteral("/pics/over.png"));
    }

    // Covers saving with an archive: the XML gets file names, and the bytes go into entries of the
    // archive. The elements have no normal picture, which shows that the main entry is made even
    // when it is empty.
    void pictureEntries()
    {
        const SkinSPtr skin = newSkin();
        const auto image = SkinElement::create(SkinKind::Image, skin).staticCast<SkinElementImage>();
        image->id = QStringLiteral("Logo");
        // Only the format is set, without a picture. It decides the suffix, so the entry is called
        // logo.gif although it has no bytes.
        image->images[0]->format = QStringLiteral("gif");
        const auto svg = SkinElement::create(SkinKind::Svg, skin).staticCast<SkinElementSvg>();
        svg->id = QStringLiteral("icon");
        svg->svgActive = "<svg/>";
        const auto lottie = SkinElement::create(SkinKind::Lottie, skin).staticCast<SkinElementLottie>();
        lottie->id = QStringLiteral("anim");
        for (const SkinElementSPtr &e : {SkinElementSPtr(image), SkinElementSPtr(svg), SkinElementSPtr(lottie)})
            skin->root->appendChild(e);
        // File names come from the ids, in lower case ("Logo" gives "logo"), and are given out for
        // the elements in the skin. So the elements are added to the root first and written after
        // this call.
        skin->assignFileBaseNames();
        SkinZipArchive archive;
        const auto imageNode = write(image, &archive);
        const auto svgNode = write(svg, &archive);
        const auto lottieNode = write(lottie, &archive);
        QCOMPARE(imageNode->text("image"), QStringLiteral("logo.gif"));
        QCOMPARE(svgNode->text("image"), QStringLiteral("icon.svg"));
        QVERIFY(!svgNode->has("imageover"));
        QCOMPARE(svgNode->text("imageactive"), QStringLiteral("icon__a.svg"));
        QCOMPARE(lottieNode->text("lottiefile"), QStringLiteral("anim.json"));
        QStringList names;
        // Name and size are joined, so one comparison covers the order of the entries, which
        // follows the order of the write calls, and their contents. The active SVG is the one with
        // data: "<svg/>" has 6 bytes. Its empty over picture gets neither an entry nor a key.
        for (const SkinZipEntry *entry : archive.entries)
            names << entry->name + QLatin1Char(':') + QString::number(entry->data.size());
        QCOMPARE(names, (QStringList{QStringLiteral("logo.gif:0"), QStringLiteral("icon.svg:0"),
                                     QStringLiteral("icon__a.svg:6"), QStringLiteral("anim.json:0")}));
        // "lottiefile" comes before the renewed type's keys.
        const QStringList tags = lottieNode->tags();
        QVERIFY(tags.indexOf(QStringLiteral("lottiefile")) < tags.indexOf(QStringLiteral("lottieautoplay")));
        // An empty entry reads back as a null image in the entry's format.
        const auto back = skin->root->fromXml(imageNode->view.get(), &archive).staticCast<SkinElementImage>();
        QVERIFY(back->images[0]->image().isNull());
        QCOMPARE(back->images[0]->format, QStringLiteral("gif"));
    }

    // The key for the view depends on the skin version. Version 3 uses "nodeimagedefaultview",
    // where 0 leads to view 2, and ignores "nodeimageview"; version 4 does the reverse. The
    // thumbnail type has two fallbacks: a missing or empty key gives 1, an unknown word gives 0.
    void nodeImages_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("thumbnailType");
        QTest::newRow("v3-default-view-0-is-specific") << 3 << "<nodeimagedefaultview>0</nodeimagedefaultview>" << 2 << 1;
        QTest::newRow("v3-ignores-nodeimageview") << 3 << "<nodeimageview>target</nodeimageview>" << 0 << 1;
        QTest::newRow("v4-reads-nodeimageview") << 4 << "<nodeimageview>target</nodeimageview>"
                                                       "<nodeimagedefaultview>0</nodeimagedefaultview>" << 1 << 1;
        QTest::newRow("thumbnail-empty-is-1") << 4 << "<nodeimagethumbnailtype/>" << 0 << 1;
        QTest::newRow("thumbnail-unknown-is-0") << 4 << "<nodeimagethumbnailtype>tiny</nodeimagethumbnailtype>" << 0 << 0;
        QTest::newRow("thumbnail-keyword") << 4 << "<nodeimagethumbnailtype>fisheye</nodeimagethumbnailtype>" << 0 << 2;
        QTest::newRow("unknown-view-is-default") << 4 << "<nodeimageview>wide</nodeimageview>" << 0 << 1;
    }
    void nodeImages()
    {
        QFETCH(int, version);
        QFETCH(QString, xml);
        const SkinSPtr skin = newSkin(version);
        const auto e = read(skin, QStringLiteral("<type>nodeimage</type>") + xml).staticCast<SkinElementNodeImage>();
        QTEST(e->nodeImageView, "view");
        QTEST(e->nodeImageThumbnailType, "thumbnailType");
        // Writing uses the newer key whatever the version of the skin, so an old view setting is
        // carried over and its former key disappears. A node image also has no picture key of its
        // own.
        const auto node = write(e);
        QCOMPARE(node->text("nodeimageview"), SkinVocabulary::keyword(SkinEnum::NodeImageView, e->nodeImageView));
        QVERIFY(!node->has("nodeimagedefaultview"));
        QVERIFY(!node->has("image"));
    }

    // Each keyword has its own fallback, and a missing key can differ from an unknown word: the
    // font weight is 13 when absent but 0 for "heavy". Even two related keys differ: "em" as inner
    // width unit gives 5 (auto), as inner height unit 0 (pixels). Changing one shared default
    // would break some of these rows.
    void keywordFallbacks_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("lottiescaling-stretch-is-min") << "<type>lottie</type><lottiescaling>stretch</lottiescaling>"
                                                      << "lottieScaling" << 1;
        QTest::newRow("lottiehoveraction-bounce-is-none") << "<type>lottie</type><lottiehoveraction>bounce</lottiehoveraction>"
                                                          << "lottieHoverAction" << 0;
        QTest::newRow("fontweight-heavy-is-normal") << "<type>text</type><fontweight>heavy</fontweight>" << "fontWeight" << 0;
        QTest::newRow("fontweight-missing-is-inherit") << "<type>text</type>" << "fontWeight" << 13;
        QTest::newRow("innerwidthunit-em-is-auto") << "<type>scrollarea</type><innerwidthunit>em</innerwidthunit>"
                                                   << "innerWidthUnit" << 5;
        QTest::newRow("innerheightunit-em-is-pixels") << "<type>scrollarea</type><innerheightunit>em</innerheightunit>"
                                                      << "innerHeightUnit" << 0;
        QTest::newRow("horscrollbar-missing-is-auto") << "<type>scrollarea</type>" << "horizontalScrollbar" << 2;
        QTest::newRow("clonerrepeatunit-pages-is-rows") << "<type>cloner</type><clonerrepeatunit>pages</clonerrepeatunit>"
                                                        << "clonerRepeatUnit" << 2;
        QTest::newRow("clonersource-pages-is-nodes") << "<type>cloner</type><clonersource>pages</clonersource>"
                                                     << "clonerSource" << 0;
        QTest::newRow("timertype-never-is-loaded") << "<type>timer</type><timertype>never</timertype>" << "timerStart" << 0;
        QTest::newRow("timerrepeat-missing-is-oneshot") << "<type>timer</type>" << "timerRepeat" << 0;
        // Keys are matched with their case. The video controls are stored with a capital C, and
        // the next row shows that the all-lower-case spelling is passed over.
        QTest::newRow("videoControls-capital-C") << "<type>video</type><videoControls>1</videoControls>"
                                                 << "videoControls" << 1;
        QTest::newRow("videocontrols-lower-case-not-read") << "<type>video</type><videocontrols>1</videocontrols>"
                                                           << "videoControls" << 0;
        QTest::newRow("videotype-vimeo") << "<type>video</type><videotype>vimeo</videotype>" << "videoType" << 3;
        QTest::newRow("mapapi-missing-is-auto") << "<type>map</type>" << "mapApi" << 99;
        QTest::newRow("mappinorder-unknown") << "<type>map</type><mappinorder>random</mappinorder>" << "mapPinOrder" << 0;
        QTest::newRow("externalscaling-fill") << "<type>external</type><externalscaling>fill</externalscaling>"
                                              << "externalScaling" << 5;
        QTest::newRow("xunit-unknown-is-pixels") << "<type>text</type><xunit>em</xunit>" << "xUnit" << 0;
    }
    void keywordFallbacks()
    {
        QFETCH(QString, xml);
        QFETCH(QString, field);
        const SkinSPtr skin = newSkin();
        // The leading colons are needed: the local string called field hides the helper function
        // of the same name.
        QTEST(::field(read(skin, xml), field), "value");
    }

    // Before version 4 the padding came as one value for top and bottom and one for left and
    // right, spread here as tb, lr, tb, lr. A missing tb counts as 0 and a missing lr as 1, so
    // "paddingtb" 4 alone gives 4, 1, 4, 1 and turns split padding on. Two zeros leave it off.
    // Version 4 ignores the old keys, and a full set of four split values beats them.
    void textPadding_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QList<int>>("paddings");
        QTest::addColumn<bool>("split");
        QTest::newRow("v3-paddingtb-4") << 3 << "<paddingtb>4</paddingtb>" << QList<int>{4, 1, 4, 1} << true;
        QTest::newRow("v3-neither-key") << 3 << "" << QList<int>{0, 1, 0, 1} << true;
        QTest::newRow("v3-both-zero") << 3 << "<paddingtb>0</paddingtb><paddinglr>0</paddinglr>" << QList<int>{0, 0, 0, 0}
                                      << false;
        QTest::newRow("v4-keeps-construction-values") << 4 << "<paddingtb>4</paddingtb>" << QList<int>{-1, -1, -1, -1}
                                                      << false;
        QTest::newRow("split-values-win") << 3 << "<paddingsplitvalues>1</paddingsplitvalues><paddingsplitvalues>2</paddingsplitvalues>"
                                                  "<paddingsplitvalues>3</paddingsplitvalues><paddingsplitvalues>4</paddingsplitvalues>"
                                          << QList<int>{1, 2, 3, 4} << false;
    }
    void textPadding()
    {
        QFETCH(int, version);
        QFETCH(QString, xml);
        const SkinSPtr skin = newSkin(version);
        const auto text = read(skin, QStringLiteral("<type>text</type>") + xml).staticCast<SkinElementText>();
        QTEST(text->paddingSplitValues, "paddings");
        QTEST(text->splitPadding, "split");
        const QStringList tags = write(text)->tags();
        // The padding key has to follow directly after "splitpadding". If both were absent the
        // comparison would be 0 against -1, so the check can't pass on two missing keys.
        QCOMPARE(tags.indexOf(QStringLiteral("splitpadding")) + 1, tags.indexOf(QStringLiteral("padding")));
    }

    // An old scroll area with "innersizeauto" 0 has fixed sizes. Its width is taken from
    // "innerwidth", so 300 is used and the 5 in "innerwidthv7" is ignored; the absent height
    // becomes 0, and both units are pixels.
    void oldScrollAreaSizes()
    {
        const SkinSPtr skin = newSkin(3);
        const auto area = read(skin, QStringLiteral("<type>scrollarea</type><innersizeauto>0</innersizeauto>"
                                                    "<innerwidth>300</innerwidth><innerwidthv7>5</innerwidthv7>"))
                              .staticCast<SkinElementScrollarea>();
        QCOMPARE(area->innerWidth, 300.0f);
        QCOMPARE(area->innerHeight, 0.0f);
        QCOMPARE(area->innerWidthUnit, int(SkinUnit::Pixels));
        QCOMPARE(area->innerHeightUnit, int(SkinUnit::Pixels));
        const auto node = write(area);
        // On saving, the converted width moves to the newer key together with its unit, and the
        // old key is dropped. Were both written, the next reader would have two widths to choose
        // from.
        QCOMPARE(node->text("innerwidthv7"), QStringLiteral("300"));
        QCOMPARE(node->text("innerwidthunit"), QStringLiteral("pixels"));
        QVERIFY(!node->has("innerwidth"));
        // With no old size keys at all, the area counts as automatic in both directions.
        const auto automatic = read(skin, QStringLiteral("<type>scrollarea</type>")).staticCast<SkinElementScrollarea>();
        QCOMPARE(automatic->innerWidthUnit, int(SkinUnit::Auto));
        QCOMPARE(automatic->innerHeightUnit, int(SkinUnit::Auto));
    }

    // Older files hold two switches in tags that are literally called "true" and "false". The
    // first sets enlarging, and the second sets clipping and wins over "externalclip": 0 against 1
    // ends up as not clipped.
    void externalOldSwitches()
    {
        const SkinSPtr skin = newSkin();
        // The node is kept here instead of using read(), because loading also removes the two old
        // tags from the XML and the test has to look at it afterwards.
        Node node(QStringLiteral("<type>external</type><true>1</true><false>0</false><externalclip>1</externalclip>"));
        const auto e = skin->root->fromXml(node.view.get(), nullptr).staticCast<SkinElementExternal>();
        QVERIFY(e->externalEnlarge);
        QVERIFY(!e->externalClip);
        QVERIFY(!node.has("true"));
        QVERIFY(!node.has("false"));
        const QStringList tags = write(e)->tags();
        QCOMPARE(tags.count(QStringLiteral("bordercolor")), 1);
        QVERIFY(tags.indexOf(QStringLiteral("unloadonhide")) < tags.indexOf(QStringLiteral("externalenlarge")));
    }

    // An element that has nothing but its type must come up usable: each of the PDF viewer's
    // features is on and the start page is 1, as pages count from one. The seekbar is checked for
    // its two default colours in the same way.
    void pdfDefaults()
    {
        const SkinSPtr skin = newSkin();
        const auto pdf = read(skin, QStringLiteral("<type>pdf</type>")).staticCast<SkinElementPdf>();
        QVERIFY(pdf->pdfToolbar && pdf->pdfSidebar && pdf->pdfTextSearch && pdf->pdfAllowFullscreen
                && pdf->pdfAllowPrinting && pdf->pdfTools && pdf->pdfEnableLinks);
        QCOMPARE(pdf->pdfStartPage, 1);
        const auto seekbar = read(skin, QStringLiteral("<type>seekbar</type>")).staticCast<SkinElementSeekbar>();
        QCOMPARE(seekbar->playbackProgressColor, QColor(15, 15, 15));
        QCOMPARE(seekbar->downloadProgressColor, QColor(0, 0, 0));
    }

    // Older maps had a provider and a type, which are now merged into one map id. For Google the
    // type decides, and an unknown type such as "night" keeps the stored id. Any other provider
    // becomes the Google road map whatever its type, so leaflet with satellite gives
    // "googleroadmap". An empty provider means there is nothing to convert.
    void oldMaps_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("mapType");
        QTest::addColumn<QString>("mapId");
        QTest::newRow("google-satellite") << "googlemap" << "satellite" << "googlesatellite";
        QTest::newRow("google-terrain") << "googlemap" << "terrain" << "googleterrain";
        QTest::newRow("google-other-type-keeps-id") << "googlemap" << "night" << "stored";
        QTest::newRow("other-provider-roadmap") << "leaflet" << "satellite" << "googleroadmap";
        QTest::newRow("no-provider-keeps-id") << "" << "satellite" << "stored";
    }
    void oldMaps()
    {
        QFETCH(QString, provider);
        QFETCH(QString, mapType);
        const SkinSPtr skin = newSkin();
        const auto map = read(skin, QStringLiteral("<type>map</type><mapid>stored</mapid><mapprovider>%1</mapprovider>"
                                                   "<maptype>%2</maptype>").arg(provider, mapType))
                             .staticCast<SkinElementMap>();
        QTEST(map->mapId, "mapId");
    }

    // The user is told about each converted map, not once for the whole skin: two maps read into
    // the same skin give two messages. With messages off there are none.
    void oldMapWarnings_data()
    {
        QTest::addColumn<bool>("messages");
        QTest::addColumn<int>("warnings");
        QTest::newRow("with-messages-once-per-map") << true << 2;
        QTest::newRow("without-messages") << false << 0;
    }
    void oldMapWarnings()
    {
        QFETCH(bool, messages);
        const SkinSPtr skin = newSkin();
        skin->showMessages = messages;
        for (int i = 0; i < 2; ++i)
            read(skin, QStringLiteral("<type>map</type><mapprovider>googlemap</mapprovider><maptype>hybrid</maptype>"));
        QTEST(int(FhAsker::recorded().size()), "warnings");
        for (const FhAsker::Request &r : FhAsker::recorded()) {
            QCOMPARE(r.title, QStringLiteral("Loading Skin"));
            QVERIFY(r.text.endsWith(QLatin1String("\nPlease check your skin map elements settings!")));
        }
        // The conversion itself does not depend on the messages, so the last map has its new id in
        // both rows.
        QCOMPARE(skin->root->children.last().staticCast<SkinElementMap>()->mapId, QStringLiteral("googlehybrid"));
    }

    // A cloner from a version 2 skin masks its contents even when the file says 0. In version 4
    // the key is followed.
    void cloners_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("masked");
        QTest::newRow("v2-always-masks") << 2 << "0" << true;
        QTest::newRow("v4-mask-0") << 4 << "0" << false;
        QTest::newRow("v4-mask-1") << 4 << "1" << true;
    }
    void cloners()
    {
        QFETCH(int, version);
        QFETCH(QString, mask);
        const SkinSPtr skin = newSkin(version);
        const auto cloner = read(skin, QStringLiteral("<type>cloner</type><mask>%1</mask>"
                                                      "<clonerfiltertags>a||b|</clonerfiltertags>").arg(mask))
                                .staticCast<SkinElementCloner>();
        QTEST(cloner->mask, "masked");
        // Empty parts between the separators are thrown away: "a||b|" gives the two tags a and b.
        // They are written back as "a|b", so the stray separators are gone after one save.
        QCOMPARE(cloner->clonerFilterTags, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        const auto node = write(cloner);
        QCOMPARE(node->text("clonerfiltertags"), QStringLiteral("a|b"));
        QCOMPARE(node->text("type"), QStringLiteral("cloner"));
        // The type must be there exactly once, even though the common keys and the cloner's own
        // keys are saved in turn.
        QCOMPARE(node->tags().count(QStringLiteral("type")), 1);
    }

    // Markers and hotspots have no size of their own. Width and height are still written as 0
    // because they are among the keys shared by all elements, but the unit and CSS keys of
    // resizable elements must not appear.
    void sizelessKindsCarryCommonSizeOnly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("marker") << int(SkinKind::Mark);
        QTest::newRow("hotspot") << int(SkinKind::Hotspot);
    }
    void sizelessKindsCarryCommonSizeOnly()
    {
        QFETCH(int, kind);
        const SkinSPtr skin = newSkin();
        const SkinElementSPtr e = SkinElement::create(kind, skin);
        skin->root->appendChild(e);
        const auto node = write(e);
        QCOMPARE(node->text("width"), QStringLiteral("0"));
        QCOMPARE(node->text("height"), QStringLiteral("0"));
        QVERIFY(!node->has("wunit"));
        QVERIFY(!node->has("widthcss"));
    }

    // Without an archive the bytes of a local file travel inside the XML as base64, in the key
    // that otherwise names the file. The test reads such a file, then saves and reads it once more
    // to see the same bytes again.
    void codeFilesWithoutArchive()
    {
        const SkinSPtr skin = newSkin();
        const auto code = read(skin, QStringLiteral("<type>code</type><localfile><filename>lib.js</filename>"
                                                    "<binfilename>%1</binfilename></localfile>"
                                                    "<externalfile><filetype>js</filetype><url>u</url></externalfile>"
                                                    "<externalfile><filetype>wasm</filetype></externalfile>")
                                         .arg(QString::fromLatin1(QByteArray("var a;").toBase64())))
                              .staticCast<SkinElementCode>();
        QCOMPARE(code->codeLocalFiles.size(), 1);
        QCOMPARE(code->codeLocalFiles.first()->data, QByteArray("var a;"));
        // The second external file has a type but no address and is still kept. The type is stored
        // as a number: "js" is 0 and "wasm" is 1.
        QCOMPARE(code->codeExternalFiles.size(), 2);
        QCOMPARE(code->codeExternalFiles.at(0)->fileType, 0);
        QCOMPARE(code->codeExternalFiles.at(1)->fileType, 1);
        // The property is added after loading, so the round trip has to carry it out and back in.
        // It is compared as text, the form in which it was set.
        code->codeProps.insert(QStringLiteral("speed"), QStringLiteral("3"));
        const auto back = roundTrip(code).staticCast<SkinElementCode>();
        QCOMPARE(back->codeLocalFiles.first()->data, QByteArray("var a;"));
        QCOMPARE(back->codeProps.value(QStringLiteral("speed")).toString(), QStringLiteral("3"));
    }

    // A file name decides the format by its suffix, whatever the bytes are: the .tif row holds PNG
    // data. The suffixes png, gif and jpg keep the original bytes; others, "jpeg" included, turn
    // into png and the bytes are dropped. With an empty name the bytes themselves are examined,
    // and unknown ones count as png.
    void imageRecords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format"); // "gif" bytes are sent with an empty name
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("keepsBytes");
        QTest::newRow("upper-case-jpg-kept") << "photo.JPG" << QByteArray("jpg") << "jpg" << true;
        QTest::newRow("bmp-dropped-to-png") << "photo.bmp" << QByteArray("bmp") << "png" << false;
        QTest::newRow("jpeg-suffix-stored-as-png") << "logo.jpeg" << QByteArray("jpg") << "png" << false;
        QTest::newRow("tiff-stored-as-png") << "scan.tif" << QByteArray("png") << "png" << false;
        QTest::newRow("sniffed-gif") << "" << QByteArray("gif") << "gif" << true;
        QTest::newRow("sniffed-png") << "" << QByteArray("png") << "png" << true;
        QTest::newRow("sniffed-jpg") << "" << QByteArray("jpg") << "jpg" << true;
        QTest::newRow("unknown-bytes-png") << "" << QByteArray("none") << "png" << true;
    }
    void imageRecords()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, keepsBytes);
        // This text is used as it stands in the row with format "none", as data that no image
        // reader accepts.
        QByteArray bytes = "not an image";
        if (format == "gif") {
            // A 1 x 1 GIF: Qt reads GIF but does not write it.
            bytes = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
        } else if (format != "none") {
            QBuffer buffer(&bytes);
            // The placeholder text is cleared before the buffer is opened, so that nothing but the
            // encoded picture ends up in the bytes.
            bytes.clear();
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture(qRgb(1, 2, 3)).save(&buffer, format.constData()));
        }
        FhSkinImage record;
        record.loadFromData(bytes, name);
        QTEST(record.format, "expected");
        QCOMPARE(record.data.isEmpty(), !keepsBytes);
        // Unknown bytes give a null image, yet they are kept and handed out again, so data that
        // can't be shown is not lost on saving. Where the bytes were dropped, the encoded data
        // must not be empty, since it is made from the decoded picture.
        QCOMPARE(record.image().isNull(), format == "none");
        QCOMPARE(record.encodedData().isEmpty(), format == "none" && !keepsBytes);
    }

    void imageRecordOperations()
    {
        FhSkinImage record;
        // A failed load reports false and leaves the record usable, with its format at png.
        QVERIFY(!record.loadFile(QStringLiteral("/nonexistent/none.png")));
        QCOMPARE(record.format, QStringLiteral("png"));
        record.setImage(picture(qRgb(9, 9, 9)));
        // Setting a picture leaves no stored bytes, as old ones would no longer match it. The
        // encoded data is then produced from the picture on request. PNG loses nothing, so the
        // pixel can be compared exactly.
        QVERIFY(record.data.isEmpty());
        QVERIFY(QImage::fromData(record.encodedData()).pixel(0, 0) == qRgb(9, 9, 9));
        QCOMPARE(record.mimeType(), QStringLiteral("image/png"));
        // The format is a plain text that the MIME type is built from. Most names are simply
        // appended to "image/", but jpg has to become image/jpeg.
        record.format = QStringLiteral("jpg");
        QCOMPARE(record.mimeType(), QStringLiteral("image/jpeg"));
        record.format = QStringLiteral("webp");
        QCOMPARE(record.mimeType(), QStringLiteral("image/webp"));
        FhSkinImage other;
        // Assigning has to carry over both the picture and the format, including one that was set
        // by hand after the picture.
        other.assign(record);
        QCOMPARE(other.format, QStringLiteral("webp"));
        QCOMPARE(other.image(), record.image());
    }
};

// Supplies main() with an application object and runs the class. The generated moc code is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_SkinElementFile)
#include "tst_skinelementfile.moc"
