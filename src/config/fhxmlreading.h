#pragma once
// The one road by which XML text from outside (project files, templates, skin
// documents, the clipboard) becomes a DOM document. Before the DOM is built the
// text is walked once with a stream reader that stops at the first element
// nested deeper than any real document and at entity declarations, so a
// crafted file is refused within a fraction of a second instead of making the
// DOM builder and the recursive walks after it run for minutes.

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>

class FhConfigNode;

struct FhXmlReadError
{
    QString message; // one line, without the position
    int line = 0;
    int column = 0;
    bool namesLine = false; // the message already names its line (shape errors)
};

// A large document read in parts. Its bulk, the child nodes of the root's
// first child element (a component's elements), is cut at the ends of those
// children into runs of about partBytes, which are parsed at the same time on
// the worker threads. When that element holds a single element (and space),
// the bulk lies further down: in the first element of that chain whose own
// tag names several of its children (a container's nested elements beside
// its properties), those children are cut. Checked as parse() checks the
// whole text; the nodes are the ones parse() builds, in the same order.
struct FhXmlParts
{
    // The whole document; when read in parts, without the bulk.
    QDomDocument frame;
    // Those child nodes when read in parts: the child nodes of each part's
    // root element, part after part. Empty when frame is the whole document.
    QList<QDomDocument> parts;
    // When read in parts, the element of frame the parts' nodes are children
    // of, and its child they come before (null: they end it).
    QDomElement place;
    QDomNode before;
    // How far down the chain place lies: 0 for the root's first child.
    int levels = 0;
};

// What parseInParts() hands the parts of a text to as they are parsed.
class FhXmlPartReader
{
public:
    virtual ~FhXmlPartReader() = default;
    // On the calling thread, before any part: how many parts there are.
    virtual void begin(qsizetype count) = 0;
    // On the calling thread, once the frame is read and before the first
    // take(): where the parts' nodes belong (see FhXmlParts).
    // Called with the place, the node the parts come before and the levels.
    virtual void frame(const QDomElement &, const QDomNode &, int) {}
    // On any thread, once part index is parsed: work on that part alone (no
    // node is shared between parts); handles kept until take() or abandon().
    virtual void prepare(qsizetype index, const QDomDocument &part) = 0;
    // On the calling thread, part after part, each once it is parsed.
    virtual void take(qsizetype index, const QDomDocument &part) = 0;
    // On the calling thread, for a prepared part that is not taken, before
    // its document is freed: the text is read whole after all.
    virtual void abandon(qsizetype index) = 0;
};

// What an XML text offers a paste, as the menus and buttons that offer one
// need it, read only up to its root's second child: a copy of thousands of
// elements is judged at a right-click without building its DOM. The full read
// happens on paste, which still refuses what it cannot read.
struct FhXmlOffer
{
    // The root's tag; empty when the text is no XML document or is refused as
    // parse() refuses it (entity declarations, nested too deeply, broken in
    // what was read).
    QString root;
    // The root holds exactly one node, as the DOM counts them (space-only
    // text is none; comments, instructions, CDATA and text are nodes).
    bool single = false;
    // The tag of the root's first node when that node is an element.
    QString firstTag;
};

namespace FhXmlReading {

// Far above any document the program writes (a skin nests its groups a few
// dozen levels at most).
inline constexpr int maxDepth = 256;

// "Elements nested too deeply (line L)".
QString nestedTooDeeplyText(int line);
// "Entity declarations are not allowed (line L)".
QString entityDeclarationText(int line);

// The XML parser compares each attribute of an element with every one before
// it: an element of n attributes costs n(n-1)/2 comparisons, a hundred
// thousand of them minutes. A text may cost this many comparisons for each
// of its characters (and at least attributeComparisonsFloor in all), far
// above any document the program writes, whose elements hold a few dozen.
inline constexpr qsizetype attributeComparisonsPerCharacter = 8;
inline constexpr qsizetype attributeComparisonsFloor = qsizetype(1) << 22;
// "Too many attributes on one element for a text of this size (line L)".
QString tooManyAttributesText(int line);

// Parses text into document. On failure document is left untouched and
// error, when given, says what and where.
bool parse(QDomDocument &document, const QString &text, FhXmlReadError *error = nullptr);
// As above, from the file's bytes in the encoding its declaration names
// (UTF-8 without one): no text copy of the whole file beside the DOM.
bool parse(QDomDocument &document, const QByteArray &text, FhXmlReadError *error = nullptr);

// What text offers a paste (see FhXmlOffer).
FhXmlOffer offerOfText(const QString &text);

inline constexpr qsizetype defaultPartBytes = 256 << 10;

// As parse(); a text that cannot be cut so (smaller than two parts, in
// another encoding than UTF-8, with a document type, ...) or whose parts do
// not each parse is parsed whole, with parse()'s verdict.
// With a reader, each part is handed to it while the later ones are still
// being parsed. When the call returns with parts the reader took them all;
// otherwise (read whole or refused) what it took is to be dropped.
bool parseInParts(FhXmlParts &document, const QByteArray &text, FhXmlReadError *error = nullptr,
                  qsizetype partBytes = defaultPartBytes, FhXmlPartReader *reader = nullptr);

// Drops the documents on a worker thread: freeing the DOM of a large
// document costs a good part of its parse. The caller holds no other handle
// to them or to any of their nodes.
void releaseLater(QList<QDomDocument> documents);
// The same, with views over their nodes deleted first, on that worker: a
// view indexes its element's children, so deleting many costs about what
// building them did. The views have no QObject parent, take no events and
// are no longer used by the caller.
void releaseLater(QList<QDomDocument> documents, QList<FhConfigNode *> views);

// The error as one line: the message, followed by "(line L, column C)" unless
// the message already names its line.
QString errorLine(const FhXmlReadError &error);

} // namespace FhXmlReading
