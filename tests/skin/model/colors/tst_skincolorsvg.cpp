// The colour scan and rewrite of SVG documents, compared as exact text
// (attributes listed by name).

#include "skincolortestsupport.h"

#include "fhskincolors.h"
#include "fhskincolorsvg.h"
#include "skinelementsvg.h"

#include <QtTest>

using namespace SkinColorTest;

namespace {

// Group entries of kind 0 are left out, since they only repeat a colour found under another kind.
// The list is sorted as text, so expected lists must be in that order too: "30 ..." before "31
// ...".
QStringList found(const FhSkinColors &model)
{
    QStringList list;
    for (const FhSkinColor *f : model.colors) {
        if (f->kind)
            list.append(QStringLiteral("%1 %2").arg(f->kind).arg(f->foundColor.name(QColor::HexArgb)));
    }
    list.sort();
    return list;
}

} // namespace

// collect() and rewrite() go through the whole model with an SVG element, while colorPrefix() and
// cssDeclaration() call the two text helpers directly. When a rewrite row fails, the helper tests
// show whether the fault lies in the text handling.
class TstSkinColorSvg : public QObject
{
    Q_OBJECT
private slots:
    void collect_data();
    void collect();
    void rewrite_data();
    void rewrite();
    void colorPrefix_data();
    void colorPrefix();
    void cssDeclaration_data();
    void cssDeclaration();
};

void TstSkinColorSvg::collect_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QStringList>("colors");
    // A shape without any fill is painted black by SVG's own default, so that black has to be
    // offered for change as well.
    QTest::newRow("bare-path-black-fill") << "<svg><path d=\"M0 0\"/></svg>" << QStringList{"30 #ff000000"};
    // An opacity of 0.5 becomes alpha 128, hence the leading 80, even though the colour itself is
    // only implied.
    QTest::newRow("default-fill-takes-fill-opacity")
        << "<svg><rect fill-opacity=\"0.5\"/></svg>" << QStringList{"30 #80000000"};
    QTest::newRow("root-fill-stops-default")
        << "<svg fill=\"#00ff00\"><path d=\"M0 0\"/></svg>" << QStringList{"30 #ff00ff00"};
    // A stroke on an ancestor also rules out the implied black fill: only kind 31 is reported.
    QTest::newRow("root-stroke-stops-default")
        << "<svg stroke=\"#00ff00\"><circle r=\"1\"/></svg>" << QStringList{"31 #ff00ff00"};
    QTest::newRow("group-fill-stops-default")
        << "<svg><g fill=\"#0000ff\"><path d=\"M0 0\"/></g></svg>" << QStringList{"30 #ff0000ff"};
    // "none" gives no colour, but it is a set fill, so the black default must not appear either.
    QTest::newRow("fill-none-counts-as-set") << "<svg><path fill=\"none\"/></svg>" << QStringList{};
    QTest::newRow("references-are-no-colours")
        << "<svg><path fill=\"url(#g)\" stroke=\"currentColor\"/><rect fill=\"inherit\"/>"
           "<stop stop-color=\"inherit\"/></svg>"
        << QStringList{};
    // A class may take its fill from a style sheet, so no default is assumed for the element.
    QTest::newRow("class-has-no-default") << "<svg><path class=\"a\"/></svg>" << QStringList{};
    QTest::newRow("opacity-attribute-order-free")
        << "<svg><path fill-opacity=\"0.5\" fill=\"#ff0000\"/></svg>" << QStringList{"30 #80ff0000"};
    QTest::newRow("opacity-percent") << "<svg><path fill=\"#ff0000\" fill-opacity=\"50%\"/></svg>"
                                     << QStringList{"30 #80ff0000"};
    // Covers kinds 30 to 34 in one document. An opacity of 0 still leaves a colour, with alpha 00,
    // and 0.25 becomes 40. The light has no opacity and is opaque.
    QTest::newRow("every-attribute-kind")
        << "<svg><path fill=\"#010101\" stroke=\"#020202\" stroke-opacity=\"0\"/><stop stop-color=\"#030303\" "
           "stop-opacity=\"0.25\"/><feFlood flood-color=\"#040404\" flood-opacity=\"1\"/>"
           "<feSpotLight lighting-color=\"#050505\"/></svg>"
        << QStringList{"30 #ff010101", "31 #00020202", "32 #40030303", "33 #ff040404", "34 #ff050505"};
    QTest::newRow("style-colour-and-opacity")
        << "<svg><path style=\"fill:#ff0000;fill-opacity:0.5\"/></svg>" << QStringList{"30 #80ff0000"};
    QTest::newRow("style-opacity-first")
        << "<svg><path style=\"fill-opacity:0.5;fill:#ff0000\"/></svg>" << QStringList{"30 #80ff0000"};
    // An unreadable opacity is dropped and the colour counts as opaque.
    QTest::newRow("style-opacity-not-a-number-ends")
        << "<svg><path style=\"fill:#ff0000;fill-opacity:abc\"/></svg>" << QStringList{"30 #ffff0000"};
    QTest::newRow("style-beats-attribute")
        << "<svg><path fill=\"#00ff00\" style=\"fill:#ff0000\"/></svg>" << QStringList{"30 #ffff0000"};
    QTest::newRow("style-property-any-case")
        << "<svg><path style=\"FILL:#ff0000\"/></svg>" << QStringList{"30 #ffff0000"};
    QTest::newRow("red-in-attribute") << "<svg><path fill=\"red\"/></svg>" << QStringList{"30 #ffff0000"};
    QTest::newRow("tan-last-in-style") << "<svg><path style=\"stroke:tan\"/></svg>" << QStringList{"31 #ffd2b48c"};
    // "red" followed by more text is not recognised, so only the stroke is found. At the end of a
    // style, as "tan" above, a three-letter name is accepted.
    QTest::newRow("red-not-last-in-style")
        << "<svg><path style=\"fill:red;stroke:#000000\"/></svg>" << QStringList{"31 #ff000000"};
    // In a sheet a declaration is followed by at least the closing brace, so a three-letter name
    // is never the last text there.
    QTest::newRow("red-in-sheet-never")
        << "<svg><style type=\"text/css\">.a{fill:red;}</style><path class=\"a\"/></svg>" << QStringList{};
    // Blanks after the colon and a last declaration without a semicolon are both accepted. The
    // opacity in the first block does not affect the second.
    QTest::newRow("sheet-fill-stroke-stop")
        << "<svg><style type=\"text/css\">.a{fill: #ff0000;stroke:#00ff00;stroke-opacity:0.5}"
           ".b{stop-color:#0000ff;}</style></svg>"
        << QStringList{"30 #ffff0000", "31 #8000ff00", "32 #ff0000ff"};
    // Sheets are read for fill, stroke and stop colours only, although the same two properties are
    // read as attributes.
    QTest::newRow("sheet-flood-not-read")
        << "<svg><style type=\"text/css\">.a{flood-color:#00ff00;lighting-color:#00ff00;}</style></svg>"
        << QStringList{};
    QTest::newRow("sheet-in-cdata")
        << "<svg><style type=\"text/css\"><![CDATA[.a{fill:#ff0000;}]]></style></svg>"
        << QStringList{"30 #ffff0000"};
    QTest::newRow("sheet-without-braces") << "<svg><style type=\"text/css\">fill:#ff0000;</style></svg>"
                                          << QStringList{};
    // The element's own fill attribute counts, but its text is not read as a sheet.
    QTest::newRow("style-of-other-type-is-an-element")
        << "<svg><style type=\"text/x\" fill=\"#00ff00\">.a{fill:#ff0000;}</style></svg>"
        << QStringList{"30 #ff00ff00"};
    // The red fill stands before the error, yet a document that does not parse gives nothing at
    // all.
    QTest::newRow("not-xml") << "<svg><path fill=\"#ff0000\"></svg>" << QStringList{};
}

void TstSkinColorSvg::collect()
{
    QFETCH(QString, svg);
    QFETCH(QStringList, colors);
    Editor ed;
    auto v = SkinDocTest::add<SkinElementSvg>(ed.root(), SkinKind::Svg, QStringLiteral("v"));
    // Set before the model is constructed, which is when the SVG is scanned.
    v->svgNormal = svg.toUtf8();
    FhSkinColors model(ed.controller, ed.document);
    QCOMPARE(found(model), colors);
}

void TstSkinColorSvg::rewrite_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<int>("kind");
    // Must be the colour as the scan reports it, alpha included, because rewrite() finds the entry
    // by kind and this name.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("result");
    // The implied black has no attribute to replace, so both the fill and its opacity are added.
    QTest::newRow("default-fill-gets-attributes")
        << "<svg><path d=\"M0 0\"/></svg>" << 30 << "#ff000000" << "#ff0000ff"
        << "<svg><path d=\"M0 0\" fill=\"#0000ff\" fill-opacity=\"1\"/></svg>";
    // Alpha 0x40 is 64, and 64 / 255 is written as 0.25098.
    QTest::newRow("attribute-and-opacity")
        << "<svg><rect stroke=\"#ff0000\" stroke-opacity=\"0.5\"/></svg>" << 31 << "#80ff0000" << "#400000ff"
        << "<svg><rect stroke=\"#0000ff\" stroke-opacity=\"0.25098\"/></svg>";
    QTest::newRow("style-rewritten-in-place")
        << "<svg><path style=\"fill:#ff0000;fill-opacity:0.5\"/></svg>" << 30 << "#80ff0000" << "#ff0000ff"
        << "<svg><path style=\"fill:#0000ff;fill-opacity:1\"/></svg>";
    // The order of the declarations is kept; each value is replaced where it stands.
    QTest::newRow("style-opacity-first")
        << "<svg><path style=\"fill-opacity:0.5;fill:#ff0000\"/></svg>" << 30 << "#80ff0000" << "#ff0000ff"
        << "<svg><path style=\"fill-opacity:1;fill:#0000ff\"/></svg>";
    QTest::newRow("style-opacity-appended")
        << "<svg><path style=\"stroke:#ff0000\"/></svg>" << 31 << "#ffff0000" << "#ff00ff00"
        << "<svg><path style=\"stroke:#00ff00; stroke-opacity:1\"/></svg>";
    // The opacity goes directly behind the colour it belongs to: 0x80 is 128, and 128 / 255 gives
    // 0.501961.
    QTest::newRow("sheet-opacity-inserted")
        << "<svg><style type=\"text/css\">.a{fill:#ff0000;}</style></svg>" << 30 << "#ffff0000" << "#800000ff"
        << "<svg><style type=\"text/css\">.a{fill:#0000ff;fill-opacity:0.501961;}</style></svg>";
    // In a sheet, a missing opacity already means opaque, so nothing is added. Attributes and
    // inline styles do get an explicit 1.
    QTest::newRow("sheet-opaque-inserts-nothing")
        << "<svg><style type=\"text/css\">.a{fill:#ff0000;}</style></svg>" << 30 << "#ffff0000" << "#ff0000ff"
        << "<svg><style type=\"text/css\">.a{fill:#0000ff;}</style></svg>";
    // Both blocks have a fill, and the first has an opacity as well. The new opacity must land in
    // the second block and leave the first one alone.
    QTest::newRow("sheet-second-block-alone")
        << "<svg><style type=\"text/css\">.a{fill:#ff0000;fill-opacity:0.5;}.b{fill:#00ff00;}</style></svg>" << 30
        << "#ff00ff00" << "#800000ff"
        << "<svg><style type=\"text/css\">.a{fill:#ff0000;fill-opacity:0.5;}.b{fill:#0000ff;fill-opacity:0.501961;}"
           "</style></svg>";
    QTest::newRow("sheet-last-declaration-without-semicolon")
        << "<svg><style type=\"text/css\">.a{fill:#ff0000}</style></svg>" << 30 << "#ffff0000" << "#800000ff"
        << "<svg><style type=\"text/css\">.a{fill:#0000ff;fill-opacity:0.501961}</style></svg>";
    // The old number must be replaced to its last digit; leftover digits would change the new
    // opacity. It also shows that a value written earlier, 0.501961, is read back as alpha 0x80.
    QTest::newRow("sheet-long-opacity-replaced-whole")
        << "<svg><style type=\"text/css\">.a{fill:#0000ff;fill-opacity:0.501961;}</style></svg>" << 30
        << "#800000ff" << "#40ff0000"
        << "<svg><style type=\"text/css\">.a{fill:#ff0000;fill-opacity:0.25098;}</style></svg>";
    // The reference has no entry in the model, so it must come through the rewrite as it is.
    QTest::newRow("gradient-reference-kept")
        << "<svg><path fill=\"url(#g)\" stroke=\"#ff0000\"/></svg>" << 31 << "#ffff0000" << "#ff0000ff"
        << "<svg><path fill=\"url(#g)\" stroke=\"#0000ff\" stroke-opacity=\"1\"/></svg>";
    QTest::newRow("other-colour-untouched")
        << "<svg><path fill=\"#00ff00\"/><path fill=\"#ff0000\"/></svg>" << 30 << "#ffff0000" << "#ff0000ff"
        << "<svg><path fill=\"#00ff00\"/><path fill=\"#0000ff\" fill-opacity=\"1\"/></svg>";
}

void TstSkinColorSvg::rewrite()
{
    QFETCH(QString, svg);
    QFETCH(int, kind);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, result);
    Editor ed;
    auto v = SkinDocTest::add<SkinElementSvg>(ed.root(), SkinKind::Svg, QStringLiteral("v"));
    v->svgNormal = svg.toUtf8();
    FhSkinColors model(ed.controller, ed.document);
    bool set = false;
    for (FhSkinColor *f : model.colors) {
        // Kind and colour together pick out the entry; the group entry has the same colour but
        // kind 0.
        if (f->kind == kind && f->foundColor.name(QColor::HexArgb) == from) {
            f->newColor = QColor::fromString(to);
            set = true;
        }
    }
    // Stops with the list of colours that were found, since without a matching entry the later
    // comparison would fail without saying why.
    QVERIFY2(set, qPrintable(found(model).join(QLatin1Char(','))));
    model.apply();
    // Compared through printed(), because the order of attributes in the stored text is not what
    // is tested here.
    QCOMPARE(printed(v->svgNormal), result);
    QCOMPARE(ed.stack()->count(), 1);
    ed.stack()->undo();
    // After the undo the raw bytes are compared, as the old text must come back exactly and not
    // just with equal content.
    QCOMPARE(v->svgNormal, svg.toUtf8());
}

void TstSkinColorSvg::colorPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::newRow("hex-then-more") << "#ff0000;fill-opacity" << "#ffff0000" << 0 << 7;
    // The offset skips the two blanks, and the length of 4 covers "#00f" without the semicolon.
    QTest::newRow("blanks-before") << "  #00f;" << "#ff0000ff" << 2 << 4;
    QTest::newRow("keyword-last") << "red" << "#ffff0000" << 0 << 3;
    // The same word as in the row before, refused only because text follows it; longer names such
    // as "tomato" are accepted there.
    QTest::newRow("three-letters-then-more") << "red;" << "" << 0 << 0;
    QTest::newRow("long-keyword") << "tomato;stroke" << "#ffff6347" << 0 << 6;
    QTest::newRow("functional-no-colour") << "rgb(1,2,3)" << "" << 0 << 0;
    // With eight digits the first two are the alpha, so the length is 9 including the hash.
    QTest::newRow("argb-hex") << "#80ff0000" << "#80ff0000" << 0 << 9;
}

void TstSkinColorSvg::colorPrefix()
{
    QFETCH(QString, text);
    QFETCH(QString, color);
    QFETCH(int, offset);
    QFETCH(int, length);
    int o = 0;
    int l = 0;
    const QColor c = FhSkinColorSvg::parseColorPrefix(text, &o, &l);
    QCOMPARE(c.isValid() ? c.name(QColor::HexArgb) : QString(), color);
    // Offset and length are checked only for a valid colour; the zeros in the other rows are
    // placeholders.
    if (c.isValid()) {
        QCOMPARE(o, offset);
        QCOMPARE(l, length);
    }
}

void TstSkinColorSvg::cssDeclaration_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("replaced-to-semicolon") << "fill:#f00;stroke:#0f0" << "fill" << "fill:X;stroke:#0f0";
    QTest::newRow("replaced-to-end") << "stroke:#0f0;fill:#f00" << "fill" << "stroke:#0f0;fill:X";
    // "fill" must match the whole property name. Taking "fill-opacity" for it would overwrite the
    // opacity with a colour.
    QTest::newRow("longer-name-not-matched") << "fill-opacity:1" << "fill" << "fill-opacity:1; fill:X";
    QTest::newRow("appended") << "stroke:#0f0" << "fill-opacity" << "stroke:#0f0; fill-opacity:X";
}

void TstSkinColorSvg::cssDeclaration()
{
    QFETCH(QString, style);
    QFETCH(QString, name);
    QFETCH(QString, result);
    // Changes the string in place, so the fetched style is also the result.
    FhSkinColorSvg::setCssDeclaration(style, name, QStringLiteral("X"));
    QCOMPARE(style, result);
}

QTEST_GUILESS_MAIN(TstSkinColorSvg)
#include "tst_skincolorsvg.moc"
