// Image and button elements: where their pictures go (inline below the
// limit, else a file under the image folder with the format's suffix), the
// inner img node's code, the corner radius, and the button's picture swaps.

#include "skingeneratortestsupport.h"

#include "fhskinimage.h"
#include "fhtext.h"
#include "jsskinelementimage.h"
#include "skinelementaction.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmodifier.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinlocalfile.h"
#include "skinsound.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// The tests call the emitters directly and compare the lines they return. Pictures that are not
// inlined are looked up in generator->files, where they are held in memory, so nothing is written
// to disk here.
class TestJsSkinElementImage : public QObject
{
    Q_OBJECT

private slots:
    void pictureDestination_data();
    void pictureDestination();
    void creationCode();
    void borderRadius_data();
    void borderRadius();
    void buttonPictures_data();
    void buttonPictures();
};

// A new QImage has undefined contents, so it is filled before use.
static QImage filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The result of save() is not checked. When Qt has no writer for the format the array stays empty,
// and pictureDestination() uses that to notice a missing GIF writer.
static QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The limit is given relative to the encoded size because that size is known only once the picture
// has been encoded. The format number, the source kind and the expected suffix and MIME type
// belong together in each row.
void TestJsSkinElementImage::pictureDestination_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("source");   // "png" picture set, or "gif" source bytes
    QTest::addColumn<int>("limitOffset");  // inline limit = byte count + offset
    QTest::addColumn<QString>("file");     // expected file name, empty: inline
    QTest::addColumn<QString>("mime");
    // A picture is inlined only when it is smaller than the limit. If it takes 900 bytes, a limit
    // of 900 sends it to a file, while the next row's 901 keeps it inline.
    QTest::newRow("limit-exact-goes-to-file") << 0 << "png" << 0 << "images/pic.png" << "image/png";
    QTest::newRow("one-byte-less-stays-inline") << 0 << "png" << 1 << "" << "image/png";
    // With format 2 a GIF source is passed on as it is, so the suffix and the MIME type are those
    // of the source, not of a new encoding.
    QTest::newRow("source-gif-kept") << 2 << "gif" << 0 << "images/pic.gif" << "image/gif";
    QTest::newRow("source-gif-inline-mime") << 2 << "gif" << 1 << "" << "image/gif";
    // Re-encoded JPEG sizes vary by a few bytes (time stamp): a limit well below.
    QTest::newRow("jpeg-from-png-source") << 1 << "png" << -50 << "images/pic.jpg" << "image/jpeg";
}

// Works in two passes over the same emitter. The first inlines the picture under a huge limit to
// learn its bytes, the second sets the real limit from that count and checks where the picture
// goes.
void TestJsSkinElementImage::pictureDestination()
{
    QFETCH(int, format);
    QFETCH(QString, source);
    QFETCH(int, limitOffset);
    QFETCH(QString, file);
    QFETCH(QString, mime);
    const SkinSPtr skin = newSkin();
    auto image = add<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("Pic"));
    image->imageFormat = format;
    image->quality = 50;
    // Noise, so the encodings differ in size from format to format.
    QImage picture = filled(40, 30, Qt::red);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
    if (source == "gif")
        image->images[0]->loadFromData(encode(picture, "GIF").isEmpty() ? QByteArray("GIF89a-stand-in") : encode(picture, "GIF"), QStringLiteral("pic.gif"));
    else
        image->images[0]->setImage(picture);
    // The data and the format name are set together, because the slot has not loaded a picture
    // that could supply them. The 306 bytes only have to begin like a GIF, as they are passed on
    // and not decoded here.
    if (source == "gif" && image->images[0]->data.isEmpty()) {
        // No GIF writer: give the slot GIF bytes as read from a file.
        image->images[0]->data = QByteArray("GIF89a") + QByteArray(300, 'x');
        image->images[0]->format = QStringLiteral("gif");
    }
    auto generator = prepared(skin);
    auto *emitter = static_cast<JsSkinElementImage *>(generator->emitters.value(image));
    // The bytes this format yields, measured with a limit no picture reaches.
    generator->maxInlineSize = 1 << 30;
    // The base name has no suffix; the emitter adds the one that fits the format when it registers
    // a file.
    QStringList probe;
    emitter->imageSourceCode(QStringLiteral("images/pic"), probe, 0);
    // A long data address is split over several indented lines. Joining them and removing tabs and
    // '+' restores a single string. The tabs have to go first, since one between the plus and the
    // quote would keep '+' from matching.
    const QString url = probe.join(QString()).remove(QStringLiteral("\t")).remove(QStringLiteral("'+'"));
    QVERIFY2(url.startsWith(QStringLiteral("hs='data:") + mime + QStringLiteral(";base64,")), qPrintable(url));
    // What follows the first comma is the base64 text. The two characters cut from its end are the
    // closing quote and the semicolon of the generated line.
    const QByteArray bytes = QByteArray::fromBase64(url.section(QLatin1Char(','), 1).chopped(2).toLatin1());
    // The slot's own bytes must come through unchanged, which a new encoding would not guarantee.
    if (format == 2)
        QCOMPARE(bytes, image->images[0]->data);
    if (format == 1) {
        // QBuffer takes a pointer to a non-const array, hence the cast; the reader only reads from
        // it. The format is recognised from the bytes, as no file name is given.
        QBuffer buffer(const_cast<QByteArray *>(&bytes));
        QCOMPARE(QImageReader(&buffer).format(), QByteArray("jpeg"));
    }

    // For the JPEG row the offset is -50, so 1000 measured bytes give a limit of 950 and the
    // picture still goes to a file if the second encoding is a little shorter.
    generator->maxInlineSize = int(bytes.size()) + limitOffset;
    // Emptied so that the map shows only what the second pass registers.
    generator->files.clear();
    QStringList lines;
    emitter->imageSourceCode(QStringLiteral("images/pic"), lines, 0);
    // An inlined picture must not be registered as a file as well, or it would be delivered twice.
    if (file.isEmpty()) {
        QVERIFY(generator->files.isEmpty());
        QVERIFY(lines.first().startsWith(QStringLiteral("hs='data:") + mime));
    } else {
        QCOMPARE(generator->files.keys(), QStringList{file});
        // JPEG bytes carry a time stamp: compare what they are, not the bytes.
        if (format == 1) {
            QByteArray written = generator->files.value(file);
            QBuffer buffer(&written);
            QCOMPARE(QImageReader(&buffer).format(), QByteArray("jpeg"));
        } else {
            QCOMPARE(generator->files.value(file), bytes);
        }
        // A picture in a file needs just one line, with its path joined to basePath when the page
        // runs.
        QCOMPARE(lines, QStringList{QStringLiteral("hs=basePath + '%1';").arg(file)});
    }
}

void TestJsSkinElementImage::creationCode()
{
    const SkinSPtr skin = newSkin();
    auto image = add<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("Logo"));
    // The line break must be gone from the output, because a raw one inside a single-quoted
    // JavaScript string is a syntax error. The space behind it stays, which gives "filter:
    // blur(1px)".
    image->cssStylesInner = QStringLiteral("filter:\n blur(1px)");
    image->lazyLoading = true;
    image->altText = QStringLiteral("It's </script>");
    auto plain = add<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("Plain"));
    auto generator = prepared(skin);
    const QStringList lines = generator->emitters.value(image)->creationCode();
    const qsizetype img = lines.indexOf(QStringLiteral("els=me._logo__img=document.createElement('img');"));
    // Index 0 is refused along with -1: the img node is a child, so the code for the outer element
    // has to come before it.
    QVERIFY(img > 0);
    const qsizetype src = lines.indexOf(QStringLiteral("els.setAttribute('src',hs);"));
    // The lazy setting has to come before the source, since browsers may start loading as soon as
    // src is set. The alternative text starts empty and is filled in later by fhUpdateText.
    QCOMPARE(lines.mid(img + 1, 3), (QStringList{"els.className='fhskin fhskin_image';", "els.setAttribute('alt', '');", "els.loading = 'lazy';"}));
    QVERIFY(lines.at(src - 1).startsWith(QStringLiteral("hs='data:image/png;base64,")));
    // The order matters because hs is used twice. It holds the address first, which is stored in
    // fhNormalSrc for later picture swaps, and is then emptied and reused to build the style.
    QCOMPARE(lines.mid(src, 13),
             (QStringList{"els.setAttribute('src',hs);", "els.fhNormalSrc=hs;", "hs ='';",
                          "hs += 'position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;pointer-events:none;filter: blur(1px);';",
                          "els.setAttribute('style', hs);", "els.className='fhskin fhskin_image';",
                          "els['ondragstart']=function() { return false; };", "player.checkLoaded.push(els);", "el.appendChild(els);",
                          "el.fhSubElement = els;", "me._logo.fhUpdateText=function() {",
                          "\tlet altText = player.textOf(player._('It\\'s <\\/script>'));", "\tme._logo.fhSubElement.setAttribute('alt', altText);"}));
    // The function has to be assigned and fhSubElement set before this call, as the function
    // writes to that node.
    QCOMPARE(lines.last(), QStringLiteral("me._logo.fhUpdateText();"));

    // Without alternative text: neither the function nor its call; an empty
    // inner style leaves two semicolons.
    const QStringList bare = generator->emitters.value(plain)->creationCode();
    QVERIFY(!bare.join('\n').contains(QStringLiteral("fhUpdateText")));
    QVERIFY(!bare.contains(QStringLiteral("els.loading = 'lazy';")));
    // The inner style is followed by its own semicolon even when it is empty, so two stand at the
    // end; CSS ignores the empty declaration.
    QVERIFY(bare.contains(QStringLiteral("hs += 'position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;pointer-events:none;;';")));
    QCOMPARE(bare.last(), QStringLiteral("el.fhSubElement = els;"));
}

// The split flag alone decides which setting counts, and the other one is ignored even when it
// holds a value. Rows therefore fill the unused setting with something that would show up if it
// were read.
void TestJsSkinElementImage::borderRadius_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("single");
    QTest::addColumn<QList<int>>("corners");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << false << 0 << QList<int>{5, 5, 5, 5} << QStringList{};
    QTest::newRow("single-radius") << false << 7 << QList<int>{0, 0, 0, 0} << QStringList{"hs+='border-radius: 7px;';"};
    // The single radius of 9 must not be used as a fallback when all four corners are zero.
    QTest::newRow("split-all-zero-ignores-single") << true << 9 << QList<int>{0, 0, 0, 0} << QStringList{};
    // One corner above zero is enough to write all four values, zeros included, in the order of
    // the list.
    QTest::newRow("split-one-corner") << true << 0 << QList<int>{4, 0, 0, 0} << QStringList{"hs+='border-radius: 4px 0px 0px 0px;';"};
}

void TestJsSkinElementImage::borderRadius()
{
    QFETCH(bool, split);
    QFETCH(int, single);
    QFETCH(QList<int>, corners);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto image = add<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("i"));
    image->splitImageBorderRadius = split;
    image->imageBorderRadius = single;
    image->imageBorderRadiusSplitValues = corners;
    auto generator = prepared(skin);
    auto *emitter = static_cast<JsSkinElementImage *>(generator->emitters.value(image));
    QCOMPARE(emitter->imageBorderRadiusCode(), expected);
    const QStringList lines = emitter->creationCode();
    const qsizetype style = lines.indexOf(QStringLiteral("els.setAttribute('style', hs);"));
    // The radius lines must stand directly before the style attribute is set, because they extend
    // hs and would have no effect after that. For an empty list both sides are empty, and the
    // comparison holds.
    QCOMPARE(lines.mid(style - expected.size(), expected.size()), expected);
}

// The three lists are the exact contents of the mouse sections. A swap is written only for a
// picture that exists, so a button without extra pictures has none.
void TestJsSkinElementImage::buttonPictures_data()
{
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QStringList>("mouseover");
    QTest::addColumn<QStringList>("mousedown");
    QTest::addColumn<QStringList>("mouseup");
    const QString normal = QStringLiteral("me._b1__img.src=me._b1__img.fhNormalSrc;");
    QTest::newRow("no-extra-pictures") << false << false << QStringList{} << QStringList{} << QStringList{};
    // Without a mouse-over picture there is only one state to go back to, so releasing restores
    // the normal picture with no condition.
    QTest::newRow("pressed-only-resets-without-touch-test") << false << true << QStringList{}
        << QStringList{"me._b1__img.src=me._b1__img.fhDownSrc;"} << QStringList{normal};
    // On release the picture depends on where the pointer is. A mouse still on the button goes
    // back to the mouse-over picture; a pointer that has left, or a touch device, gets the normal
    // one, since touch has no hovering that would clear it later.
    QTest::newRow("both-touch-aware-release") << true << true << QStringList{"me._b1__img.src=me._b1__img.fhOverSrc;"}
        << QStringList{"me._b1__img.src=me._b1__img.fhDownSrc;"}
        << QStringList{"if (skin.player.getHasTouch() || !me.elementMouseOver['b1']) {", "\tme._b1__img.src = me._b1__img.fhNormalSrc;", "} else {",
                       "\tme._b1__img.src = me._b1__img.fhOverSrc;", "}"};
}

// A button and an image element with the same main picture are set up side by side. The image
// serves as the reference for the last comparison, which applies only when the button has no extra
// pictures.
void TestJsSkinElementImage::buttonPictures()
{
    QFETCH(bool, over);
    QFETCH(bool, pressed);
    QFETCH(QStringList, mouseover);
    QFETCH(QStringList, mousedown);
    QFETCH(QStringList, mouseup);
    const SkinSPtr skin = newSkin();
    auto button = add<SkinElementImage>(skin->root, SkinKind::Button, QStringLiteral("b1"));
    // The blank in this name becomes an underscore in the output, both in the file name and in the
    // node's name: b1_copy.
    auto image = add<SkinElementImage>(skin->root, SkinKind::Image, QStringLiteral("b1 copy"));
    // Large noisy pictures, so none of them is inlined.
    QImage big(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            big.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * x + y) % 256, (x ^ y) % 256));
    button->images[0]->setImage(big);
    image->images[0]->setImage(big);
    // Slot 1 holds the mouse-over picture and slot 2 the pressed one. Each is a mirrored copy of
    // the normal picture, so the three differ in content but not in size.
    if (over)
        button->images[1]->setImage(big.mirrored(true, false));
    if (pressed)
        button->images[2]->setImage(big.mirrored(false, true));
    auto generator = prepared(skin);
    // The limit has to be lowered before creationCode() is called, since that is where each
    // picture is either inlined or registered as a file.
    generator->maxInlineSize = 100;
    JsSkinElement *emitter = generator->emitters.value(button);
    const QStringList lines = emitter->creationCode();
    emitter->eventHandlerCode();
    QCOMPARE(emitter->sections.value(JsSection::MouseOver), mouseover);
    // Leaving the button needs a reset only if entering it changed the picture, so this depends on
    // over alone and not on pressed.
    QCOMPARE(emitter->sections.value(JsSection::MouseOut), over ? QStringList{"me._b1__img.src=me._b1__img.fhNormalSrc;"} : QStringList{});
    QCOMPARE(emitter->sections.value(JsSection::MouseDown), mousedown);
    QCOMPARE(emitter->sections.value(JsSection::MouseUp), mouseup);
    // Listed in name order.
    QStringList expectedFiles{"images/b1.png"};
    // The pressed picture is added before the mouse-over one because "b1__a" sorts before "b1__o".
    // Both come before "b1_copy", as the underscore sorts before the letter c.
    if (pressed)
        expectedFiles << "images/b1__a.png";
    if (over)
        expectedFiles << "images/b1__o.png";
    expectedFiles << "images/b1_copy.png";
    // Called for its side effect: the image's own file is registered only when its creation code
    // is generated.
    generator->emitters.value(image)->creationCode();
    QCOMPARE(generator->files.keys(), expectedFiles);
    // Comparing with the flag tests both directions: the line must be there when the picture is
    // set and must be missing when it is not.
    QCOMPARE(lines.contains(QStringLiteral("hs=basePath + 'images/b1__o.png';")), over);
    QCOMPARE(lines.contains(QStringLiteral("me._b1__img.fhOverSrc=hs;")), over);
    QCOMPARE(lines.contains(QStringLiteral("me._b1__img.fhDownSrc=hs;")), pressed);
    if (!over && !pressed) {
        // Exactly the image element's code, with the button's keyword.
        QStringList imageLines = generator->emitters.value(image)->creationCode();
        // This turns the node names and the file path into the button's in one go. Any difference
        // left after the class name is replaced as well would be code that only one of the two
        // elements produces.
        imageLines.replaceInStrings(QStringLiteral("b1_copy"), QStringLiteral("b1"));
        imageLines.replaceInStrings(QStringLiteral("fhskin_image"), QStringLiteral("fhskin_button"));
        QCOMPARE(lines, imageLines);
    }
}

QTEST_GUILESS_MAIN(TestJsSkinElementImage)
#include "tst_jsskinelementimage.moc"
