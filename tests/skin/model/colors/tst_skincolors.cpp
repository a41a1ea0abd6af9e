// The skin colour model without a window: collecting by kind and value,
// applying as one undo step, and the output colour step with exposed colours
// and an output's configuration.

#include "skincolortestsupport.h"

#include "fhconfignode.h"
#include "fhskincolors.h"
#include "skinelementlottie.h"
#include "skinelementsvg.h"

#include <QImage>
#include <QtTest>

using namespace SkinColorTest;

namespace {

// The kinds stored under one key, in the order the map returns them. They are turned into strings
// so that a data row can state them as a QStringList, and the order is part of what is compared.
QStringList kindsOf(const FhSkinColors &model, const QString &key)
{
    QStringList kinds;
    for (const FhSkinColor *f : model.colors.values(key))
        kinds.append(QString::number(f->kind));
    return kinds;
}

// The last command's macro children (the colour step is one macro).
int commandsInLastStep(QUndoStack *stack)
{
    return stack->count() ? stack->command(stack->count() - 1)->childCount() : -1;
}

// No channel can map to itself, as 255 - x = x has no whole-number solution, so every inverted
// colour really differs: 0 becomes 255 and 127 becomes 128. Alpha is kept.
QColor inverted(const QColor &c)
{
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), c.alpha());
}

} // namespace

// Most slots follow one path: build a skin in an Editor, let the FhSkinColors constructor collect
// its colours, set newColor on some entries, call apply(), then look at the elements and the undo
// stack. Elements must be complete before the model is constructed, because collecting happens
// there.
class TstSkinColors : public QObject
{
    Q_OBJECT
private slots:
    void collecting_data();
    void collecting();
    void everyKindAppliedAndUndoneInOneStep();
    void kindsStayWithTheirClass();
    void unchangedSvgSendsNoCommand();
    void emptyScopeGivesEmptyMacro();
    void controllerGoneAppliesNothing();
    void outputColourStep();
    void outputColoursWrittenDirectlyAsTheControllerWrites();
    void logicValues_data();
    void logicValues();
};

void TstSkinColors::collecting_data()
{
    // The number selects the case in collecting() that builds the skin, so a new row needs either
    // an existing number or a new case.
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("kinds");
    // The texts' background (5) is found before the rectangle's border (3), yet 3 is listed ahead
    // of it. The second text adds no further 5, since entries are shared per kind and colour.
    QTest::newRow("group-first-then-latest-found") << 0 << "#ff123456" << QStringList{"0", "3", "5"};
    QTest::newRow("alpha-makes-its-own-key-255") << 1 << "#ff00ff00" << QStringList{"0", "1"};
    QTest::newRow("alpha-makes-its-own-key-128") << 1 << "#8000ff00" << QStringList{"0", "1"};
    // Two blocks hold the same four-part value and one also holds a three-part value. Together
    // they give a single entry of kind 2.
    QTest::newRow("logic-four-parts-one-entry") << 2 << "#ffff0000" << QStringList{"0", "2"};
    // An empty list means that the key does not occur at all, not even as a group entry of kind 0.
    QTest::newRow("map-background-logic-not-read") << 3 << "#ff0a0b0c" << QStringList{};
    QTest::newRow("seekbar-logic-not-read") << 4 << "#ff0a0b0c" << QStringList{};
    QTest::newRow("unset-text-colour-is-black") << 5 << "#ff000000" << QStringList{"0", "9", "7"};
}

void TstSkinColors::collecting()
{
    QFETCH(int, setup);
    QFETCH(QString, key);
    QFETCH(QStringList, kinds);
    Editor ed;
    const SkinElementSPtr root = ed.root();
    switch (setup) {
    case 0: {
        // Two texts with one background, then a rectangle with it as border.
        for (const char *id : {"t1", "t2"}) {
            auto t = SkinDocTest::add<SkinElementText>(root, SkinKind::Text, QString::fromLatin1(id));
            t->backgroundColor = QColor(0x12, 0x34, 0x56);
            t->textColor = QColor(1, 1, 1);
        }
        auto r = SkinDocTest::add<SkinElementRectangle>(root, SkinKind::Rectangle, QStringLiteral("r"));
        r->borderColor = QColor(0x12, 0x34, 0x56);
        break;
    }
    case 1: {
        auto a = SkinDocTest::add<SkinElementRectangle>(root, SkinKind::Rectangle, QStringLiteral("a"));
        a->backgroundColor = QColor(0, 255, 0, 255);
        auto b = SkinDocTest::add<SkinElementRectangle>(root, SkinKind::Rectangle, QStringLiteral("b"));
        b->backgroundColor = QColor(0, 255, 0, 128);
        break;
    }
    case 2: {
        auto r = SkinDocTest::add<SkinElementRectangle>(root, SkinKind::Rectangle, QStringLiteral("r"));
        // The second value has no alpha part and so counts as no colour, as logicValues() checks
        // separately.
        addLogic(r, 6, {QStringLiteral("255/0/0/255"), QStringLiteral("255/0/0")});
        addLogic(r, 6, {QStringLiteral("255/0/0/255")});
        break;
    }
    case 3: {
        auto m = SkinDocTest::add<SkinElementMap>(root, SkinKind::Map, QStringLiteral("m"));
        // The value reads as #ff0a0b0c, a colour used nowhere else in this skin, so an entry under
        // that key could come only from the logic block.
        addLogic(m, 6, {QStringLiteral("10/11/12/255")});
        break;
    }
    case 4: {
        auto k = SkinDocTest::add<SkinElementSeekbar>(root, SkinKind::Seekbar, QStringLiteral("k"));
        addLogic(k, 6, {QStringLiteral("10/11/12/255")});
        addLogic(k, 7, {QStringLiteral("10/11/12/255")});
        break;
    }
    case 5:
        SkinDocTest::add<SkinElementText>(root, SkinKind::Text, QStringLiteral("t"));
        break;
    }
    FhSkinColors model(ed.controller, ed.document);
    QCOMPARE(kindsOf(model, key), kinds);
    for (const FhSkinColor *f : model.colors) {
        // A fresh entry proposes its own colour, so an entry nobody edits stands for no change.
        QCOMPARE(f->newColor, f->foundColor);
        // Looks the entry up by value to prove it is filed under the key it reports. The cast is
        // needed because the map holds non-const pointers.
        QCOMPARE(f->key(), model.colors.key(const_cast<FhSkinColor *>(f)));
    }
}

void TstSkinColors::everyKindAppliedAndUndoneInOneStep()
{
    Editor ed;
    int counter = 0;
    addEveryKind(ed.root(), counter);
    // Taken before the model exists, as the text the undo must reproduce.
    const QByteArray before = ed.document->toXml(nullptr);
    FhSkinColors model(ed.controller, ed.document);
    QList<int> kinds;
    for (FhSkinColor *f : model.colors) {
        // Group entries keep their colour, so the changes below are made kind by kind and not
        // through the group.
        if (f->kind == 0)
            continue;
        kinds.append(f->kind);
        f->newColor = inverted(f->foundColor);
    }
    // A kind may have several entries with different colours, so duplicates are removed before
    // comparing; std::unique drops only neighbours, hence the sort first.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    QList<int> every;
    for (int k = 1; k <= 34; ++k)
        every.append(k);
    // Guards the rest of the test: if the sample skin lost a kind between 1 and 34, the later
    // comparisons would still pass without covering it.
    QCOMPARE(kinds, every);

    model.apply();
    // However many elements change, the user gets one entry to undo.
    QCOMPARE(ed.stack()->count(), 1);
    QCOMPARE(ed.stack()->text(0), QStringLiteral("Colorize Elements"));

    // A second model finds exactly the new colours.
    FhSkinColors after(ed.controller, ed.document);
    // The lists pair each kind with its colour, the planned ones from the first model and the
    // found ones from the second. Both are sorted because the new colours change the map's order.
    QStringList expected;
    QStringList found;
    for (const FhSkinColor *f : model.colors) {
        if (f->kind)
            expected.append(QStringLiteral("%1 %2").arg(f->kind).arg(f->newColor.name(QColor::HexArgb)));
    }
    for (const FhSkinColor *f : after.colors) {
        if (f->kind)
            found.append(QStringLiteral("%1 %2").arg(f->kind).arg(f->foundColor.name(QColor::HexArgb)));
    }
    expected.sort();
    found.sort();
    QCOMPARE(found, expected);
    // The over state is rewritten too and keeps no stale picture.
    auto svg = ed.root()->findById(QStringLiteral("svg"), false).staticCast<SkinElementSvg>();
    QVERIFY(svg->imageOverSourceFile.isEmpty());

    ed.stack()->undo();
    // Undoing a block replacement puts the old block last (the controller's
    // rule); the blocks were made in property order, so that order is restored.
    for (const SkinElementSPtr &e : FhSkinColors::elementsBreadthFirst(ed.root())) {
        // The sort must be stable: blocks of the same property keep their order among themselves,
        // and a mix-up there would still show in the XML comparison.
        std::stable_sort(e->logicBlocks.begin(), e->logicBlocks.end(),
                         [](const auto &a, const auto &b) { return a->logicProperty < b->logicProperty; });
    }
    QCOMPARE(ed.document->toXml(nullptr), before);
    ed.stack()->redo();
    FhSkinColors redone(ed.controller, ed.document);
    // Redo must leave as many entries as the first apply did.
    QCOMPARE(redone.colors.size(), after.colors.size());
}

void TstSkinColors::kindsStayWithTheirClass()
{
    // One background colour on a rectangle, a text, a seek bar, a map and an
    // external element: a change of kind 1 reaches the rectangle alone.
    Editor ed;
    const QColor c(9, 8, 7);
    // The pointers share one type so that a single list and loop can set backgroundColor on all of
    // them; the SkinKind passed to add() is what differs.
    QList<QSharedPointer<SkinElementRectangle>> boxes;
    boxes << SkinDocTest::add<SkinElementRectangle>(ed.root(), SkinKind::Rectangle, QStringLiteral("r"));
    boxes << SkinDocTest::add<SkinElementRectangle>(ed.root(), SkinKind::Text, QStringLiteral("t"));
    boxes << SkinDocTest::add<SkinElementRectangle>(ed.root(), SkinKind::Seekbar, QStringLiteral("k"));
    boxes << SkinDocTest::add<SkinElementRectangle>(ed.root(), SkinKind::Map, QStringLiteral("m"));
    boxes << SkinDocTest::add<SkinElementRectangle>(ed.root(), SkinKind::External, QStringLiteral("x"));
    boxes << SkinDocTest::add<SkinElementRectangle>(ed.root(), SkinKind::Pdf, QStringLiteral("p"));
    for (const auto &b : boxes)
        b->backgroundColor = c;
    FhSkinColors model(ed.controller, ed.document);
    for (FhSkinColor *f : model.colors) {
        // The other entries have the same colour but another kind, and keep newColor equal to
        // foundColor.
        if (f->kind == 1)
            f->newColor = Qt::blue;
    }
    model.apply();
    QCOMPARE(boxes.at(0)->backgroundColor, QColor(Qt::blue));
    // Starts at 1 because index 0 is the rectangle, the one element that was meant to change.
    for (int i = 1; i < boxes.size(); ++i)
        QCOMPARE(boxes.at(i)->backgroundColor, c);
}

void TstSkinColors::unchangedSvgSendsNoCommand()
{
    Editor ed;
    auto v = SkinDocTest::add<SkinElementSvg>(ed.root(), SkinKind::Svg, QStringLiteral("v"));
    // The red fill gives the model an SVG entry, which is left unedited; without it the test would
    // not show that an unchanged SVG is skipped.
    v->svgNormal = "<svg width=\"10\" height=\"10\"><path d=\"M0 0\" fill=\"#ff0000\" opacity=\"1\"/></svg>";
    v->imageNormalSourceFile = QStringLiteral("v.svg");
    auto r = SkinDocTest::add<SkinElementRectangle>(ed.root(), SkinKind::Rectangle, QStringLiteral("r"));
    r->backgroundColor = QColor(1, 2, 3);
    FhSkinColors model(ed.controller, ed.document);
    for (FhSkinColor *f : model.colors) {
        if (f->kind == 1)
            f->newColor = QColor(4, 5, 6);
    }
    model.apply();
    // The one child belongs to the rectangle. A rewrite of the SVG with identical content would
    // make it two.
    QCOMPARE(commandsInLastStep(ed.stack()), 1);
    QCOMPARE(v->imageNormalSourceFile, QStringLiteral("v.svg"));
}

void TstSkinColors::emptyScopeGivesEmptyMacro()
{
    Editor ed;
    // A container brings no colours of its own, so the model has elements to visit but nothing to
    // collect.
    SkinDocTest::add(ed.root(), SkinKind::Container, QStringLiteral("c"));
    FhSkinColors model(ed.controller, ed.document);
    QVERIFY(model.colors.isEmpty());
    model.apply();
    // apply() pushes its macro even with nothing to do, so callers can count on one undo step per
    // call.
    QCOMPARE(ed.stack()->count(), 1);
    QCOMPARE(ed.stack()->text(0), QStringLiteral("Colorize Elements"));
    QCOMPARE(commandsInLastStep(ed.stack()), 0);
}

void TstSkinColors::controllerGoneAppliesNothing()
{
    Editor ed;
    auto r = SkinDocTest::add<SkinElementRectangle>(ed.root(), SkinKind::Rectangle, QStringLiteral("r"));
    r->backgroundColor = QColor(1, 2, 3);
    FhSkinColors model(ed.controller, ed.document);
    // Real changes are pending, so an untouched rectangle below shows that apply() held back, not
    // that there was nothing to write.
    for (FhSkinColor *f : model.colors)
        f->newColor = Qt::red;
    // The model outlives the controller here; apply() has to notice that and return without
    // writing.
    ed.controller.reset();
    model.apply();
    QCOMPARE(r->backgroundColor, QColor(1, 2, 3));
}

void TstSkinColors::outputColourStep()
{
    Editor ed;
    const SkinElementSPtr root = ed.root();
    auto r1 = SkinDocTest::add<SkinElementRectangle>(root, SkinKind::Rectangle, QStringLiteral("r1"));
    auto r2 = SkinDocTest::add<SkinElementRectangle>(root, SkinKind::Rectangle, QStringLiteral("r2"));
    auto t = SkinDocTest::add<SkinElementText>(root, SkinKind::Text, QStringLiteral("t"));
    auto v = SkinDocTest::add<SkinElementSvg>(root, SkinKind::Svg, QStringLiteral("v"));
    auto w = SkinDocTest::add<SkinElementSvg>(root, SkinKind::Svg, QStringLiteral("w"));
    auto l = SkinDocTest::add<SkinElementLottie>(root, SkinKind::Lottie, QStringLiteral("l"));
    // Both rectangles get the same two colours, so any difference between them afterwards comes
    // from the id lists of the exposed colours.
    for (const auto &r : {r1, r2}) {
        r->backgroundColor = QColor(255, 0, 0);
        r->borderColor = QColor(255, 255, 0);
    }
    t->textColor = QColor(0, 255, 0, 128);
    // Unset text colours are read as black. A value that no exposed colour names keeps background
    // and border out of this test.
    t->backgroundColor = QColor(1, 1, 1);
    t->borderColor = QColor(1, 1, 1);
    v->svgNormal = "<svg><path fill=\"#ff0000\"/></svg>";
    // Same content as "v" but not listed under any title, so it has to come out unchanged.
    w->svgNormal = "<svg><path fill=\"#ff0000\"/></svg>";
    // Two placeholders name exposed titles and the third names none, which shows what happens to
    // an unknown title.
    l->lottieData = "{\"a\":{<fhColor['Accent']>},\"b\":{<fhColor['Text']>},\"c\":{<fhColor['Missing']>}}";
    l->lottieSourceFile = QStringLiteral("anim.json");
    l->lottiePreview = QImage(4, 4, QImage::Format_ARGB32);
    // A QImage made from a size has undefined pixels, so it is filled before pixels are compared.
    l->lottiePreview.fill(Qt::red);

    using SkinDocTest::addExposedColor;
    SkinExternalizedColor *accent = addExposedColor(ed.document, QStringLiteral("Accent"), QColor(255, 0, 0), 1, {"r1"});
    // A second sub-colour lets one title reach two kinds: the background of "r1" and the SVG fill
    // of "v" both follow "Accent".
    auto *svgFill = new SkinExternalizedSubColor;
    svgFill->color = QColor(255, 0, 0);
    svgFill->colorCategory = 30;
    svgFill->skinElements = {QStringLiteral("v")};
    accent->subColors.append(svgFill);
    // The only title here created with alpha, so its configured alpha is taken over as well.
    addExposedColor(ed.document, QStringLiteral("Text"), QColor(0, 255, 0, 128), 9, {"*"}, true);
    // Exposed twice: the entry for every element is applied first.
    addExposedColor(ed.document, QStringLiteral("Named"), QColor(255, 255, 0), 3, {"r1"});
    addExposedColor(ed.document, QStringLiteral("All"), QColor(255, 255, 0), 3, {"*"});
    // Taken after the exposed colours are added, since they belong to the document and undo must
    // leave them in place.
    const QByteArray before = ed.document->toXml(nullptr);

    // The configuration as the output stores it.
    QDomDocument config;
    // Each value is the colour's ARGB number in decimal, so 0x800000ff is stored as 2147483903.
    // "Accent" gets a half-transparent blue on purpose, to show that its alpha is ignored.
    QVERIFY(config.setContent(QStringLiteral(
        "<output><skincolorsconfiguration>"
        "<value id=\"Accent\">%1</value><value id=\"Text\">%2</value>"
        "<value id=\"Named\">%3</value><value id=\"All\">%4</value>"
        "</skincolorsconfiguration></output>")
                                  .arg(0x800000ffu).arg(0xff00ff00u).arg(0xff00ff00u).arg(0xffff00ffu)));
    const QVariantMap values = FhConfigNode(config.documentElement()).getMap("skincolorsconfiguration");
    QCOMPARE(values.size(), 4);

    FhSkinColors model(ed.controller, ed.document);
    // From here on the model holds entries for exposed colours instead of collected ones, so there
    // are no groups. This has to come before applyConfiguration(), which matches values to titles.
    model.setExternalizedColors(ed.document->externalizedColors);
    for (const FhSkinColor *f : model.colors)
        QVERIFY(f->kind != 0);
    const QList<FhSkinColor *> yellow = model.colors.values(QStringLiteral("#ffffff00"));
    // "Named" and "All" expose the same yellow for the same kind and still remain two entries,
    // each with its own title.
    QCOMPARE(yellow.size(), 2);
    QCOMPARE(yellow.first()->title, QStringLiteral("All"));
    model.applyConfiguration(values);
    model.apply();

    // Without "With Alpha" the alpha stays; only listed elements change.
    QCOMPARE(r1->backgroundColor, QColor(0, 0, 255));
    QCOMPARE(r2->backgroundColor, QColor(255, 0, 0));
    // Here the alpha does change, from 128 to 255, because "Text" was exposed with alpha.
    QCOMPARE(t->textColor, QColor(0, 255, 0));
    // "r1" is listed under "Named" (green) and covered by "All" (magenta). It ends up magenta, so
    // the entry applied first decides.
    QCOMPARE(r1->borderColor, QColor(255, 0, 255));
    QCOMPARE(r2->borderColor, QColor(255, 0, 255));
    QCOMPARE(printed(v->svgNormal), QStringLiteral("<svg><path fill=\"#0000ff\" fill-opacity=\"1\"/></svg>"));
    QCOMPARE(w->svgNormal, QByteArray("<svg><path fill=\"#ff0000\"/></svg>"));
    // Placeholders become red, green, blue and alpha as fractions of 1. "Accent" gives [0,0,1,1],
    // with the alpha of the exposed colour and not the configured one. The unknown title stays as
    // it was.
    QCOMPARE(QString::fromUtf8(l->lottieData),
             QStringLiteral("{\"a\":[0,0,1,1],\"b\":[0,1,0,1],\"c\":{<fhColor['Missing']>}}"));
    QCOMPARE(l->lottieSourceFile, QStringLiteral("anim.json"));

    QCOMPARE(ed.stack()->count(), 1);
    // The preview picture is not redrawn by the colour step, neither now nor after the undo.
    QCOMPARE(l->lottiePreview.pixelColor(0, 0), QColor(Qt::red));

    ed.stack()->undo();
    QCOMPARE(ed.document->toXml(nullptr), before);
    QCOMPARE(l->lottiePreview.pixelColor(0, 0), QColor(Qt::red));
}

// Output writes the colours into the skin at once; the skin it leaves is
// byte for byte the one the controller's undo steps leave, for every kind.
void TstSkinColors::outputColoursWrittenDirectlyAsTheControllerWrites()
{
    // Every colour exposed under a title of its own, for every element or
    // for the first element of the class, half of them with alpha.
    auto build = [](const SkinModel2SPtr &document) {
        int counter = 0;
        addEveryKind(document->root, counter);
        auto l = SkinDocTest::add<SkinElementLottie>(document->root, SkinKind::Lottie, QStringLiteral("l"));
        // C1 and C4 are both exposed for "*", C1 with alpha (1 % 2 is 1) and C4 without (4 % 2 is
        // 0), so both ways of filling a placeholder are covered.
        l->lottieData = "{\"a\":{<fhColor['C1']>},\"b\":{<fhColor['C4']>}}";
        QVariantMap configuration;
        // Collecting needs no writer, so a null one is passed. The entries are gathered before any
        // colour is exposed.
        const FhSkinColors found(QSharedPointer<SkinColorWriter>(), document);
        int n = 0;
        for (const FhSkinColor *f : found.colors) {
            if (f->kind == 0)
                continue;
            const QString title = QStringLiteral("C%1").arg(n);
            // Every third title, such as C2 and C5, is limited to two named elements; the others
            // use "*".
            const QStringList ids = n % 3 == 2 ? QStringList{QStringLiteral("rect"), QStringLiteral("text")}
                                               : QStringList{QStringLiteral("*")};
            SkinDocTest::addExposedColor(document, title, f->foundColor, f->kind, ids, n % 2 == 1);
            // As 37 and 360 have no common factor, hues do not repeat before n reaches 360; for n
            // = 10 the hue is 370 % 360 = 10 and the alpha 70. Low alphas make a wrongly applied
            // alpha visible.
            configuration.insert(title, qulonglong(QColor::fromHsv(n * 37 % 360, 200, 180, 60 + n).rgba()));
            ++n;
        }
        return configuration;
    };

    Editor ed;
    const QVariantMap configuration = build(ed.document);
    // Guards against a sample skin that yields too few colours to make the comparison worth
    // anything.
    QVERIFY(configuration.size() > 20);
    const QByteArray before = ed.document->toXml(nullptr);
    {
        FhSkinColors colors(ed.controller, ed.document);
        colors.setExternalizedColors(ed.document->externalizedColors);
        colors.applyConfiguration(configuration);
        colors.apply();
    }
    const QByteArray stepped = ed.document->toXml(nullptr);
    // Two documents that both stayed unchanged would also be equal, so this makes sure the steps
    // did something.
    QVERIFY(stepped != before);

    const SkinModel2SPtr direct = SkinDocTest::newDocument();
    QCOMPARE(build(direct), configuration);
    // Equal starting text means that any later difference comes from the way of writing alone.
    QCOMPARE(direct->toXml(nullptr), before);
    FhSkinColors::applyOutputColors(direct, configuration);
    QCOMPARE(direct->toXml(nullptr), stepped);
    // Warnings are compared by number, separately from the XML.
    QCOMPARE(direct->elementWarnings.size(), ed.document->elementWarnings.size());
}

void TstSkinColors::logicValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("color");
    // The parts are red, green, blue and alpha, while the expected name puts alpha first:
    // 255/128/0/255 becomes #ffff8000.
    QTest::newRow("four-parts") << "255/128/0/255" << "#ffff8000";
    QTest::newRow("alpha-part") << "0/0/255/128" << "#800000ff";
    // Exactly four parts are needed; a missing alpha is not taken as opaque.
    QTest::newRow("three-parts-no-colour") << "255/0/0" << "";
    QTest::newRow("five-parts-no-colour") << "1/2/3/4/5" << "";
    // A part that is no number counts as 0 and does not spoil the value, so red is 0 and the
    // result is opaque blue.
    QTest::newRow("not-a-number-counts-0") << "x/0/255/255" << "#ff0000ff";
    QTest::newRow("empty-no-colour") << "" << "";
}

void TstSkinColors::logicValues()
{
    QFETCH(QString, value);
    QFETCH(QString, color);
    const QColor c = FhSkinColors::colorFromLogicValue(value);
    // An invalid QColor would still print as a black name, so it is mapped to an empty string to
    // keep "no colour" apart from black.
    QCOMPARE(c.isValid() ? c.name(QColor::HexArgb) : QString(), color);
}

// QImage and QColor work without a window system, so a core application is enough.
QTEST_GUILESS_MAIN(TstSkinColors)
#include "tst_skincolors.moc"
