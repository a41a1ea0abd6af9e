// The atom tree of a movie: header and field reads, the container walk
// (skipped atoms, sizes of 0, the last 8-byte child, compressed headers),
// QT-atom containers, byte-for-byte writing of every handled type, and the
// refusal of crafted atom sizes and counts.

#include "qtatomfactory.h"
#include "qtatomqtcontainer.h"
#include "qtcufaatom.h"
#include "qthdlratom.h"
#include "qtmediadataatom.h"
#include "qtpanoatom.h"
#include "qttestmovies.h"
#include "qtuserdataatom.h"

#include <QtTest>

using namespace QtTestMovies;

namespace {

// A null container or an index past the end gives null, so lookups can be nested and one check of
// the last result covers a failed open too. A negative index is not handled.
QTAtomData *child(QTAtomContainer *container, int i)
{
    return container && i < container->children.size() ? container->children.at(i) : nullptr;
}

QByteArray rootBytes(const QByteArray &file)
{
    return file;
}

// A parsed QT container of bytes (no sample header).
std::unique_ptr<QTAtomQTContainer> parseQT(const QByteArray &bytes)
{
    // parse() reports trouble through damage(), not to the caller here, so a test has to ask for
    // it. The returned pointer owns the tree, and whatever find() hands out is valid only while it
    // lives.
    auto container = std::make_unique<QTAtomQTContainer>();
    container->data = bytes;
    container->parse(0);
    return container;
}

// Fills size bytes with a sequence set by seed. The step of 31 is odd, so no value repeats within
// 256 bytes and a shifted or swapped byte shows up in a comparison. Seed 2 starts 14, 45, 76.
QByteArray patterned(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 7) & 0xff);
    return b;
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name. QFETCH looks columns
// up by name and type at run time, so a renamed column breaks its test only when it runs.
class TestQuickTimeAtoms : public QObject
{
    Q_OBJECT
private slots:
    void fieldReads_data();
    void fieldReads();
    void fourCharacterCodes();
    void rootOfAFile();
    void containerWalk_data();
    void containerWalk();
    void compressedHeader();
    void userDataType_data();
    void userDataType();
    void findPrefersTheMediaHandler();
    void qtContainerParse();
    void qtContainerWritesAtomIdOne();
    void classicRoundTrip_data();
    void classicRoundTrip();
    void qtRoundTrip_data();
    void qtRoundTrip();
    void describeTexts_data();
    void describeTexts();
    void readsOutsideTheBytes();
    void craftedClassic_data();
    void craftedClassic();
    void craftedQT_data();
    void craftedQT();
    void cutFileIsNotDamage();
};

void TestQuickTimeAtoms::fieldReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("expected");
    // 16.16 fixed point: the high half 0x0100 is 256 and the low half 0x8000 is 32768/65536, which
    // is 0.5.
    QTest::newRow("fixed-256.5") << QByteArray::fromHex("01008000") << "fixed" << 256.5;
    // The integer half is signed: 0xffff has to read as -1, not as 65535.
    QTest::newRow("fixed-minus-one") << QByteArray::fromHex("ffff0000") << "fixed" << -1.0;
    // Were the low word widened as a signed number, its top bit would spill into the high word.
    // The right answer is 2 to the power of 31.
    QTest::newRow("uint64-high-bit-of-low-word") << QByteArray::fromHex("0000000080000000") << "u64" << 2147483648.0;
    QTest::newRow("uint48") << QByteArray::fromHex("010203040506") << "u48" << double(0x010203040506LL);
    QTest::newRow("uint24") << QByteArray::fromHex("abcdef") << "u24" << double(0xabcdef);
    QTest::newRow("float-one") << QByteArray::fromHex("3f800000") << "float" << 1.0;
}

void TestQuickTimeAtoms::fieldReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(double, expected);
    QTAtomData atom;
    atom.data = bytes;
    double value = 0;
    // A kind that none of the branches knows is read as a float, so a new kind needs its own
    // branch here as well as its row.
    if (kind == "fixed")
        value = atom.fixed32At(0);
    else if (kind == "u64")
        value = double(atom.uint64At(0));
    else if (kind == "u48")
        value = double(atom.uint48At(0));
    else if (kind == "u24")
        value = atom.uint24At(0);
    else
        value = atom.floatAt(0);
    QCOMPARE(value, expected);
}

void TestQuickTimeAtoms::fourCharacterCodes()
{
    QCOMPARE(fourCC("moov"), 0x6d6f6f76u);
    QCOMPARE(fourCCBytes(0x6d6f6f76u), QByteArray("moov"));
    // Zero bytes at the end of a code are left out of the text.
    QCOMPARE(fourCCText(0x61620000u), QString("ab"));
}

void TestQuickTimeAtoms::rootOfAFile()
{
    const QByteArray moov = atom("moov", atom("mvhd", QByteArray(100, '\0')) + atom("udta"));
    // 'ftyp' takes 12 bytes: an 8-byte header and 4 of payload. 'moov' therefore starts at 12, and
    // with its 124 bytes 'mdat' starts at 136.
    const QByteArray file = atom("ftyp", "qt  ") + moov + atom("mdat", "abcdefgh");
    QuickTimeFile movie;
    QCOMPARE(movie.openBytes(rootBytes(file)), 0);
    QTAtomContainer *root = movie.root();
    // The root is no atom of the file. It has type 0 and only holds the top-level atoms.
    QCOMPARE(root->type(), 0u);
    QCOMPARE(root->children.size(), 3);
    QCOMPARE(child(root, 0)->type(), fourCC("ftyp"));
    auto *moovAtom = dynamic_cast<QTAtomContainer *>(child(root, 1));
    QVERIFY(moovAtom);
    QCOMPARE(moovAtom->children.size(), 1); // the empty 'udta' is the last 8 bytes
    auto *mdat = dynamic_cast<QTMediaDataAtom *>(child(root, 2));
    QVERIFY(mdat);
    // The offset counts from the start of the file and points behind the header of 'mdat': 12 +
    // 124 + 8 = 144.
    QCOMPARE(mdat->payloadOffset(), 12 + int(moov.size()) + 8);
}

void TestQuickTimeAtoms::containerWalk_data()
{
    QTest::addColumn<QByteArray>("moovPayload");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<int>("lastSize");
    const QByteArray a = atom("abcd", "xyz1");
    // 'free' and 'skip' atoms get no child, but the walk has to step over their full size to land
    // on the next atom. The empty 'skip' shows that 8 bytes are a valid size when more atoms
    // follow.
    QTest::newRow("free-between-two") << a + atom("free", "....") + atom("efgh", "2222") + atom("skip") + a
                                      << QStringList{"abcd", "efgh", "abcd"} << 12;
    // A size of 0 means that the atom runs to the end of its container: 4 bytes of size, 4 of type
    // and the 8 of "restofit" give 16.
    QTest::newRow("size-0-takes-the-rest") << a + be32(0) + "zero" + "restofit" << QStringList{"abcd", "zero"} << 16;
    // The walk ends once 8 bytes or fewer are left, so a bare header at the end is dropped. One
    // payload byte more, as in the next row, and the atom is read.
    QTest::newRow("last-8-byte-child-not-read") << a + atom("last") << QStringList{"abcd"} << 12;
    QTest::newRow("last-9-byte-child-read") << a + atom("last", "1") << QStringList{"abcd", "last"} << 9;
}

void TestQuickTimeAtoms::containerWalk()
{
    QFETCH(QByteArray, moovPayload);
    QFETCH(QStringList, types);
    QFETCH(int, lastSize);
    QuickTimeFile movie;
    QCOMPARE(movie.openBytes(atom("moov", moovPayload)), 0);
    auto *moov = dynamic_cast<QTAtomContainer *>(child(movie.root(), 0));
    QVERIFY(moov);
    QStringList found;
    for (QTAtomData *c : moov->children)
        found << fourCCText(c->type());
    QCOMPARE(found, types);
    // last() needs a child to exist. The comparison above sees to that, as no row expects an empty
    // list.
    QCOMPARE(moov->children.last()->size(), lastSize);
}

void TestQuickTimeAtoms::compressedHeader()
{
    const QByteArray inner = atom("moov", atom("mvhd", QByteArray(100, '\0')) + atom("trak", atom("tkhd", QByteArray(84, 1))));
    // qCompress() puts the unpacked length in front of the zlib stream as 4 big-endian bytes.
    // 'cmvd' is laid out the same way, so its result serves as the payload unchanged.
    const QByteArray packed = qCompress(inner);
    const QByteArray cmov = atom("cmov", atom("dcom", "zlib") + atom("cmvd", packed));
    QuickTimeFile movie;
    QCOMPARE(movie.openBytes(atom("moov", cmov)), 0);
    auto *moov = dynamic_cast<QTAtomContainer *>(child(movie.root(), 0));
    QCOMPARE(moov->children.size(), 2);
    QCOMPARE(moov->children.at(1)->type(), fourCC("trak"));
    // The unpacked movie takes the place of the compressed one: the atom's own bytes, header
    // included, are now those of inner, and its children and the track list come from there.
    QCOMPARE(moov->data, inner);
    QCOMPARE(movie.tracks().size(), 1);
}

void TestQuickTimeAtoms::userDataType_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("userData");
    QTest::newRow("a9-nam") << QByteArray("\xa9nam") << true;
    QTest::newRow("a9-anything") << QByteArray("\xa9xyz") << true;
    QTest::newRow("other-first-byte") << QByteArray("Xnam") << false;
}

void TestQuickTimeAtoms::userDataType()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, userData);
    std::unique_ptr<QTAtomData> made(QTAtomFactory::createClassic(fourCC(type)));
    QCOMPARE(dynamic_cast<QTUserDataAtom *>(made.get()) != nullptr, userData);
    // A new user data atom already has room for its 8-byte header and 4 bytes in front of the
    // text. A type without a class of its own starts with no bytes.
    QCOMPARE(made->size(), userData ? 12 : 0);
}

void TestQuickTimeAtoms::findPrefersTheMediaHandler()
{
    // The payload begins 8 bytes into the atom, so position 4 here is offset 12 of the atom. The
    // component type goes there and the subtype right behind it.
    QByteArray media(25, '\0'), data(25, '\0');
    media.replace(4, 8, "mhlrvide");
    data.replace(4, 8, "dhlralis");
    const QByteArray trak = atom("trak", atom("mdia", atom("minf", atom("hdlr", data)) + atom("hdlr", media)));
    QuickTimeFile movie;
    QCOMPARE(movie.openBytes(atom("moov", trak)), 0);
    QCOMPARE(movie.tracks().size(), 1);
    // 'minf' comes first here and is searched depth-first.
    QCOMPARE(QuickTimeFile::trackHandler(movie.tracks().at(0)), QString("dhlr/alis"));
    // The same two handlers with the order turned round. The first 'hdlr' met on the way down
    // wins, so the order of the children in 'mdia' decides, not the component type.
    const QByteArray ordered = atom("trak", atom("mdia", atom("hdlr", media) + atom("minf", atom("hdlr", data))));
    QuickTimeFile second;
    QCOMPARE(second.openBytes(atom("moov", ordered)), 0);
    QCOMPARE(QuickTimeFile::trackHandler(second.tracks().at(0)), QString("mhlr/vide"));
}

void TestQuickTimeAtoms::qtContainerParse()
{
    const QByteArray bytes = qtContainer("sean", {pdat("cube", 4, 1), qtContainer("vrni", {qtAtom("ndhd", QByteArray(48, 0))}),
                                                  cufa({faceEntry(0), faceEntry(1)})});
    auto container = parseQT(bytes);
    QVERIFY(container->damage().isEmpty());
    QCOMPARE(container->children.size(), 3);
    QVERIFY(dynamic_cast<QTPanoAtom *>(container->find(fourCC("pdat"), false)));
    // 'ndhd' sits one level down inside 'vrni'. Without the recursive flag find() looks at direct
    // children only.
    QVERIFY(!container->find(fourCC("ndhd"), false));
    QVERIFY(container->find(fourCC("ndhd"), true));
    auto *faces = dynamic_cast<QTCufaAtom *>(container->find(fourCC("cufa"), true));
    QVERIFY(faces);
    QCOMPARE(faces->entryCount(), 2);
    QCOMPARE(container->toByteArray(), bytes);
}

void TestQuickTimeAtoms::qtContainerWritesAtomIdOne()
{
    QByteArray bytes = qtContainer("sean", {qtAtom("ndhd", QByteArray(48, 0))});
    // Offset 8 of a QT atom holds its ID. Writing has to replace the 0 put here with 1, while the
    // child count at offset 14 stays as it was.
    put32(bytes, 8, 0);
    auto container = parseQT(bytes);
    const QByteArray written = container->toByteArray();
    QCOMPARE(QTAtomData().uint32At(0), 0u);
    QTAtomData check;
    check.data = written;
    QCOMPARE(check.uint32At(8), 1u);
    QCOMPARE(check.uint16At(14), quint16(1));
}

void TestQuickTimeAtoms::classicRoundTrip_data()
{
    QTest::addColumn<QByteArray>("type");
    // The last code but one is written as two literals because a hex escape takes in every hex
    // digit that follows. The 'c' would otherwise become part of the escape.
    const char *types[] = {"mvhd", "tkhd", "mdhd", "hdlr", "vmhd", "gmin", "dref", "elst", "load", "imgt", "hott",
                           "pano", "stsd", "stts", "stsc", "stsz", "stco", "\xa9" "cpy", "abcd"};
    for (const char *t : types)
        QTest::newRow(t) << QByteArray(t);
}

// Every handled type inside the containers it lives in is written back
// exactly as it was read.
void TestQuickTimeAtoms::classicRoundTrip()
{
    QFETCH(QByteArray, type);
    std::unique_ptr<QTAtomData> fresh(QTAtomFactory::createClassic(fourCC(type)));
    // size() of a new atom includes the header, so a payload of that length fills all the fixed
    // fields with some to spare. The pattern also lands in the count fields of the tables, so this
    // passes only while opening a movie leaves those counts unchecked. For 'mvhd' the seed is 'v',
    // 118, and the payload starts 58, 89.
    const QByteArray leafAtom = atom(type, patterned(qMax(fresh->size(), 24), int(type.at(1))));
    // The leaf appears twice, at the bottom of the sample table and as the last child of 'moov',
    // so both a deep and a shallow place are written back.
    const QByteArray moov = atom("moov", atom("trak", atom("mdia", atom("minf", atom("stbl", leafAtom)))) + leafAtom);
    const QByteArray file = atom("ftyp", "qt  ") + moov;
    QuickTimeFile movie;
    QCOMPARE(movie.openBytes(file), 0);
    // The root writes an 8-byte header of its own, which is no part of the file and is cut off
    // before comparing.
    QCOMPARE(movie.root()->toByteArray().mid(8), file);
    auto *moovAtom = static_cast<QTAtomContainer *>(child(movie.root(), 1));
    // A lone 0xa9 byte is not valid UTF-8 and decodes to the replacement character. The texts are
    // equal only if fourCCText() decodes in the same way.
    QCOMPARE(fourCCText(moovAtom->children.last()->type()), QString::fromUtf8(type));
}

void TestQuickTimeAtoms::qtRoundTrip_data()
{
    QTest::addColumn<QByteArray>("type");
    const char *types[] = {"pdat", "cufa", "cuvw", "ndhd", "vrsc", "nloc", "vrsg", "url ", "hsin",
                           "impn", "tcon", "pcon", "fcon", "obji", "tref", "zzzz"};
    for (const char *t : types)
        QTest::newRow(t) << QByteArray(t);
}

void TestQuickTimeAtoms::qtRoundTrip()
{
    QFETCH(QByteArray, type);
    std::unique_ptr<QTAtomQT> fresh(QTAtomFactory::createQT(fourCC(type)));
    const QByteArray leafAtom = qtAtom(type, patterned(qMax(fresh->size(), 20), int(type.at(0))), 7);
    // One leaf lies two levels deep and one directly in the outer container. The second is what
    // children.at(1) refers to below.
    const QByteArray bytes = qtContainer("sean", {qtContainer("vrni", {leafAtom}), leafAtom});
    auto container = parseQT(bytes);
    QVERIFY(container->damage().isEmpty());
    QCOMPARE(container->children.at(1)->type(), fourCC(type)); // parsing keeps the real constraint type
    QCOMPARE(container->toByteArray(), bytes);
}

void TestQuickTimeAtoms::describeTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The headers in these rows are built with 8 spare bytes in front, so that the offsets match
    // those of the atom classes. mid(8) removes them before atom() adds the real header.
    QByteArray tkhd(92, '\0');
    put32(tkhd, 20, 3);
    put32(tkhd, 28, 600);
    // Width and height are 16.16 fixed point: 0x01008000 is 256.5 and 0x00400000 is 64.
    put32(tkhd, 84, 0x01008000);
    put32(tkhd, 88, 0x00400000);
    QTest::newRow("track-header") << atom("tkhd", tkhd.mid(8)) << "Track Id: 3 (256.5,64) duration 600";
    QByteArray hdlr(40, '\0');
    hdlr.replace(12, 8, "mhlrpano");
    put32(hdlr, 24, 5);
    // The name is a counted string: a length byte, then the characters. The count says 4, but the
    // text has to end at the zero byte after "ab".
    hdlr[32] = 4;
    hdlr.replace(33, 4, QByteArray("ab\0d", 4));
    QTest::newRow("handler-name-stops-at-zero") << atom("hdlr", hdlr.mid(8)) << "HDLR: mhlr/pano (5,0) ab";
    QByteArray nam(12, '\0');
    put16(nam, 8, 5);
    // The count of 5 covers 'a', the zero byte, 'b', '%' and '1'. The "%1" has to come out as
    // plain text and not be taken for a QString::arg() place marker.
    QTest::newRow("user-data-keeps-zero-bytes") << atom("\xa9nam", nam.mid(8) + QByteArray("a\0b%1", 5))
                                                << QString::fromUtf8("string: a\0b%1", 13);
    QByteArray stsz(20, '\0');
    put32(stsz, 12, 9);
    put32(stsz, 16, 4);
    QTest::newRow("sample-sizes") << atom("stsz", stsz.mid(8)) << "count 4, def: 9";
    QTest::newRow("unknown-type") << atom("abcd", "1234") << "abcd";
}

void TestQuickTimeAtoms::describeTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QuickTimeFile movie;
    // The result of opening is not compared here. A failed open leaves no root, so moov is null
    // and the check below catches it.
    movie.openBytes(atom("moov", bytes + atom("pad1", "....")));
    auto *moov = static_cast<QTAtomContainer *>(child(movie.root(), 0));
    QVERIFY(moov && !moov->children.isEmpty());
    QCOMPARE(moov->children.at(0)->describe(), text);
}

void TestQuickTimeAtoms::readsOutsideTheBytes()
{
    // A truncated header: every typed read past the end gives 0.
    QuickTimeFile movie;
    QCOMPARE(movie.openBytes(atom("moov", atom("tkhd", "12345678") + atom("pad1", "...."))), 0);
    auto *tkhd = dynamic_cast<QTTrackHeaderAtom *>(child(static_cast<QTAtomContainer *>(child(movie.root(), 0)), 0));
    QVERIFY(tkhd);
    QCOMPARE(tkhd->trackId(), 0u);
    QCOMPARE(tkhd->width(), 0.0f);
    QCOMPARE(tkhd->describe(), QString("Track Id: 0 (0,0) duration 0"));
    // The atom is 16 bytes long with its payload at 8, so a read from 10 starts at the '3' and is
    // shortened to the 6 bytes that are left.
    QCOMPARE(tkhd->bytesAt(10, 100), QByteArray("345678"));
    tkhd->setUint32At(14, 1); // would reach past the end: dropped
    QCOMPARE(tkhd->data.size(), 16);
}

void TestQuickTimeAtoms::craftedClassic_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray a = atom("abcd", "1234");
    QTest::newRow("size-below-header") << atom("moov", a + be32(5) + "bad!" + "........");
    // The atom claims 4000 bytes where its container has 16 left.
    QTest::newRow("child-past-container") << atom("moov", a + be32(4000) + "trak" + "........");
    QTest::newRow("top-level-past-file") << atom("ftyp", "qt  ") + be32(1000) + "moov" + a;
    // A size of 1 means that a 64-bit size follows the type. Here it is 2 to the power of 32,
    // whose low word is 0, so a reader that kept only 32 bits would miss the excess.
    QTest::newRow("extended-size-too-large") << atom("moov", be32(1) + "trak" + QByteArray::fromHex("0000000100000000") + a);
    // With the 64-bit size the header alone takes 16 bytes, so 8 is too small although it would do
    // for a plain header.
    QTest::newRow("extended-size-below-header") << atom("moov", be32(1) + "trak" + QByteArray::fromHex("0000000000000008") + a);
    // Every size in this tree is consistent, so only a limit on depth can refuse it. The limit
    // still has to allow moov/trak/mdia/minf/stbl, which other tests read.
    QByteArray deep = a;
    for (int i = 0; i < 40; ++i)
        deep = atom("trak", deep);
    QTest::newRow("nested-too-deep") << atom("moov", deep);
    QByteArray bomb = qCompress(atom("moov", a));
    // Overwrites the length in front of the zlib stream: it now claims 4294967280 bytes for a
    // movie of 20.
    put32(bomb, 0, 0xfffffff0u);
    QTest::newRow("compressed-length-huge") << atom("moov", atom("cmov", atom("cmvd", bomb)));
    QByteArray wrong = qCompress(atom("moov", a));
    put32(wrong, 0, 100);
    QTest::newRow("compressed-length-wrong") << atom("moov", atom("cmov", atom("cmvd", wrong)));
    // This one unpacks without trouble, but what comes out is a 'trak' where a 'moov' is required.
    QTest::newRow("compressed-not-a-movie") << atom("moov", atom("cmov", atom("cmvd", qCompress(atom("trak", a)))));
    // The unpacked movie holds a compressed movie again. Only one level of compression is
    // accepted.
    const QByteArray again = atom("moov", atom("cmov", atom("cmvd", qCompress(atom("moov", a)))));
    QTest::newRow("compressed-twice") << atom("moov", atom("cmov", atom("cmvd", qCompress(again))));
}

void TestQuickTimeAtoms::craftedClassic()
{
    QFETCH(QByteArray, file);
    QuickTimeFile movie;
    QCOMPARE(movie.openBytes(file), int(QuickTimeFile::Malformed));
    QVERIFY(movie.errorString().startsWith("The movie is damaged: "));
    // A refused movie leaves nothing half read behind: neither a tree nor tracks.
    QVERIFY(!movie.root());
    QVERIFY(movie.tracks().isEmpty());
}

void TestQuickTimeAtoms::craftedQT_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A QT atom has a 20-byte header, so this one is 68 bytes long. As the first child of a
    // container it starts at offset 20, where the rows below overwrite its size.
    const QByteArray ok = qtAtom("ndhd", QByteArray(48, 0));
    QByteArray count = qtContainer("sean", {ok});
    put16(count, 14, 3);
    QTest::newRow("child-count-past-bytes") << count;
    QByteArray small = qtContainer("sean", {ok});
    put32(small, 20, 8);
    QTest::newRow("child-below-header") << small;
    QByteArray zero = qtContainer("sean", {ok});
    // Unlike in a classic atom, a size of 0 does not mean the rest of the container here.
    put32(zero, 20, 0);
    QTest::newRow("child-size-zero") << zero;
    QByteArray past = qtContainer("sean", {ok});
    put32(past, 20, 500);
    QTest::newRow("child-past-container") << past;
    QByteArray inside = qtContainer("sean", {ok, ok});
    // The bytes of both children are still in the buffer of 156 bytes, so only a check against the
    // declared size finds this.
    put32(inside, 0, 20 + 48); // the container's own size holds one child only
    QTest::newRow("child-past-declared-size") << inside;
    QByteArray deep = ok;
    for (int i = 0; i < 40; ++i)
        deep = qtContainer("sean", {deep});
    QTest::newRow("nested-too-deep") << deep;
}

void TestQuickTimeAtoms::craftedQT()
{
    QFETCH(QByteArray, bytes);
    auto container = parseQT(bytes);
    QVERIFY(!container->damage().isEmpty());
}

void TestQuickTimeAtoms::cutFileIsNotDamage()
{
    // The first bytes of a longer file: the last atom is cut short, not refused.
    const QByteArray file = atom("moov", atom("mvhd", QByteArray(100, 0))) + atom("mdat", QByteArray(1000, 'x'));
    QuickTimeFile movie;
    // The flag says that the bytes are just the start of a file. 624 of the 1124 bytes are passed,
    // so 'mdat' has 508 of its 1008. Without the flag the same bytes are refused, as the last
    // lines show.
    QCOMPARE(movie.openBytes(file.left(file.size() - 500), true), 0);
    QCOMPARE(movie.root()->children.size(), 2);
    QVERIFY(movie.root()->children.at(1)->isTruncated());
    QuickTimeFile whole;
    QCOMPARE(whole.openBytes(file.left(file.size() - 500), false), int(QuickTimeFile::Malformed));
}

QTEST_GUILESS_MAIN(TestQuickTimeAtoms)
#include "tst_quicktimeatoms.moc"
