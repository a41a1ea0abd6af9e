#include "fhxmlreading.h"

#include "fhconfignode.h"

#include <QCoreApplication>
#include "fhparallel.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace FhXmlReading {

QString nestedTooDeeplyText(int line)
{
    return QCoreApplication::translate("FhXmlReading", "Elements nested too deeply (line %1)").arg(line);
}

QString entityDeclarationText(int line)
{
    return QCoreApplication::translate("FhXmlReading", "Entity declarations are not allowed (line %1)").arg(line);
}

QString tooManyAttributesText(int line)
{
    return QCoreApplication::translate("FhXmlReading",
                                       "Too many attributes on one element for a text of this size (line %1)")
        .arg(line);
}

namespace {

// False with error filled at the first element deeper than maxDepth or the
// first entity declaration. Syntax errors are left to the DOM parser, which
// reports them with its own texts.
template <typename Text>
bool checkShape(const Text &text, FhXmlReadError *error)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                if (error) {
                    error->line = int(reader.lineNumber());
                    error->column = int(reader.columnNumber());
                    error->message = nestedTooDeeplyText(error->line);
                    error->namesLine = true;
                }
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            // No document of the program declares entities; expanding
            // declared ones is how a small file becomes gigabytes of text.
            if (!reader.entityDeclarations().isEmpty()) {
                if (error) {
                    error->line = int(reader.lineNumber());
                    error->column = int(reader.columnNumber());
                    error->message = entityDeclarationText(error->line);
                    error->namesLine = true;
                }
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// True when the markup alone shows the text within the depth limit and
// without a document type (so without entity declarations): a walk from '<'
// to '<' that takes a tenth of the stream reader's time, which otherwise
// tokenised each project twice. Comments, CDATA sections, processing
// instructions, end tags and quoted attribute values end where XML ends
// them, so up to the parser's first error it counts every element the
// parser builds, and the parser builds none after it. False (a document
// type, nesting past the limit, an end tag too many) leaves the verdict and
// its line to checkShape().
qsizetype find(QStringView view, const char *what, qsizetype from)
{
    return view.indexOf(QLatin1String(what), from);
}

qsizetype find(QByteArrayView view, const char *what, qsizetype from)
{
    return view.indexOf(QByteArrayView(what), from);
}

// One piece of markup from the '<' at i: what it is and the index after it
// (the text's end when it is cut short). Comments, CDATA sections,
// processing instructions and end tags end where XML ends them; a start tag
// at its '>' outside quoted values, with the '=' outside them counted (its
// attributes). The markup characters are ASCII, so UTF-8 bytes are walked
// the same way.
struct Markup
{
    enum Kind { EndTag, Skipped, Declaration, StartTag };
    Kind kind = Skipped;
    qsizetype end = 0;
    qsizetype attributes = 0;
    bool empty = false; // a start tag that closes itself
    bool cut = false;   // a start tag the text ends in
};

template <typename View>
Markup markupAt(View view, qsizetype i)
{
    using Char = std::remove_cv_t<std::remove_pointer_t<decltype(view.data())>>;
    const Char *s = view.data();
    const qsizetype n = view.size();
    const auto is = [](Char c, char ascii) { return c == Char(ascii); };
    const auto skipTo = [&](const char *end, qsizetype from) {
        const qsizetype at = find(view, end, from);
        return at < 0 ? n : at + qsizetype(qstrlen(end));
    };
    Markup m;
    const Char next = s[i + 1];
    if (is(next, '/')) {
        m.kind = Markup::EndTag;
        m.end = skipTo(">", i + 2);
    } else if (is(next, '?')) {
        m.end = skipTo("?>", i + 2);
    } else if (is(next, '!')) {
        if (find(view.sliced(i).first(qMin<qsizetype>(4, n - i)), "<!--", 0) == 0)
            m.end = skipTo("-->", i + 4);
        else if (find(view.sliced(i).first(qMin<qsizetype>(9, n - i)), "<![CDATA[", 0) == 0)
            m.end = skipTo("]]>", i + 9);
        else
            m = Markup{Markup::Declaration, i + 2};
    } else {
        m.kind = Markup::StartTag;
        Char quote = Char(0);
        qsizetype k = i + 1;
        for (; k < n; ++k) {
            const Char c = s[k];
            if (quote != Char(0)) {
                if (c == quote)
                    quote = Char(0);
            } else if (is(c, '"') || is(c, '\'')) {
                quote = c;
            } else if (is(c, '=')) {
                ++m.attributes;
            } else if (is(c, '>')) {
                break;
            }
        }
        m.cut = k >= n;
        m.empty = !m.cut && is(s[k - 1], '/');
        m.end = k + 1;
    }
    return m;
}

// True when the markup alone shows the text within the depth limit and
// without a document type (see above). Markup cut short is the parser's to
// report, with what it built before.
template <typename View>
bool fitsQuickly(View view)
{
    int depth = 0;
    qsizetype i = 0;
    while ((i = find(view, "<", i)) >= 0 && i + 1 < view.size()) {
        const Markup m = markupAt(view, i);
        switch (m.kind) {
        case Markup::EndTag:
            if (--depth < 0)
                return false;
            break;
        case Markup::Declaration:
            return false;
        case Markup::StartTag:
            if (m.cut)
                return true;
            // An empty element counts too: the reader enters and leaves it.
            if (depth + 1 > maxDepth)
                return false;
            if (!m.empty)
                ++depth;
            break;
        case Markup::Skipped:
            break;
        }
        i = m.end;
    }
    return true;
}

QStringView viewOf(const QString &text)
{
    return text;
}

QByteArrayView viewOf(const QByteArray &text)
{
    return text;
}

// Where the attributes of the start tags, walked from '<' to '<' as
// fitsQuickly() walks them, pass the parser's comparison budget (the start
// of the tag that passes it); -1 within it. A declaration is walked into,
// not judged: the budget holds for every text.
template <typename View>
qsizetype attributesPastBudget(View view)
{
    const qsizetype budget = qMax(attributeComparisonsFloor, attributeComparisonsPerCharacter * view.size());
    qsizetype spent = 0;
    qsizetype i = 0;
    while ((i = find(view, "<", i)) >= 0 && i + 1 < view.size()) {
        const Markup m = markupAt(view, i);
        if (m.kind == Markup::StartTag) {
            spent += m.attributes * (m.attributes - 1) / 2;
            if (spent > budget)
                return i;
        }
        i = m.end;
    }
    return -1;
}

template <typename View>
int lineAt(View view, qsizetype at)
{
    using Char = std::remove_cv_t<std::remove_pointer_t<decltype(view.data())>>;
    return int(std::count(view.data(), view.data() + at, Char('\n'))) + 1;
}

// False with error filled when the text's attributes cost the parser past
// its budget.
template <typename View>
bool attributesWithinBudget(View view, FhXmlReadError *error)
{
    const qsizetype at = attributesPastBudget(view);
    if (at < 0)
        return true;
    if (error) {
        error->line = lineAt(view, at);
        error->column = 0;
        error->message = tooManyAttributesText(error->line);
        error->namesLine = true;
    }
    return false;
}

template <typename Text>
bool parseText(QDomDocument &document, const Text &text, FhXmlReadError *error)
{
    if (!attributesWithinBudget(viewOf(text), error))
        return false;
    if (!fitsQuickly(viewOf(text)) && !checkShape(text, error))
        return false;
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(text, &message, &line, &column)) {
        if (error) {
            error->message = message;
            error->line = line;
            error->column = column;
            error->namesLine = false;
        }
        return false;
    }
    document = parsed;
    return true;
}

// Where a text is cut for parseInParts(): the bulk, some child nodes of the
// place, lies in [begin, end), cut at the ends of some of those children.
// The place is the root's first child element, or, when that holds a single
// element and space, the first element down that chain whose own tag names
// several of its children (a container's nested items beside its other
// children); levels counts the steps down. Empty cuts: the text is read whole.
struct Cuts
{
    qsizetype begin = -1;
    qsizetype end = -1;
    int levels = 0;
    QList<qsizetype> cuts;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool allSpace(QByteArrayView view, qsizetype from, qsizetype to)
{
    for (qsizetype s = from; s < to; ++s) {
        if (!isSpace(view[s]))
            return false;
    }
    return true;
}

// The parts are parsed without a declaration, so as UTF-8: a text in any
// other encoding is read whole.
bool declaresUtf8(QByteArrayView view, qsizetype &at)
{
    if (view.startsWith("\xef\xbb\xbf"))
        at = 3;
    if (view.size() < at + 2 || view[at] != '<' || view[at + 1] == '\0')
        return false;
    if (!view.sliced(at).startsWith("<?xml") || view.size() < at + 6 || !(isSpace(view[at + 5]) || view[at + 5] == '?'))
        return true;
    const qsizetype close = view.indexOf("?>", at);
    if (close < 0)
        return false;
    const QByteArrayView declaration = view.sliced(at, close - at);
    const qsizetype name = declaration.indexOf("encoding");
    if (name < 0)
        return true;
    qsizetype k = name + 8;
    while (k < declaration.size() && (isSpace(declaration[k]) || declaration[k] == '='))
        ++k;
    if (k >= declaration.size() || (declaration[k] != '"' && declaration[k] != '\''))
        return false;
    const qsizetype valueEnd = declaration.indexOf(declaration[k], k + 1);
    if (valueEnd < 0)
        return false;
    return declaration.sliced(k + 1, valueEnd - k - 1).compare("utf-8", Qt::CaseInsensitive) == 0;
}

// One child element as the walk found it.
struct Child
{
    qsizetype start = -1; // its '<'
    qsizetype open = -1;  // just after its start tag
    qsizetype end = -1;   // just after its end tag (or its empty tag)
    QByteArrayView tag;
    bool empty = false;
};

// The child elements of the element whose content starts at from, walked as
// fitsQuickly() walks (the text has passed it, so it has no document type).
struct Children
{
    bool ok = false;
    qsizetype end = -1;  // the '<' of the element's end tag; -1 when stopped early
    bool others = false; // a node beside the elements: words, a comment, an instruction, CDATA
    QList<Child> elements;
};

// The end of the start tag whose name begins at `at`: its '>' outside
// quoted values, or the view's size when there is none.
qsizetype startTagEnd(QByteArrayView view, qsizetype at)
{
    char quote = 0;
    for (qsizetype k = at; k < view.size(); ++k) {
        const char c = view[k];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return k;
        }
    }
    return view.size();
}

// Stops after the first `most` child elements when most > 0.
Children childrenOf(QByteArrayView view, qsizetype from, qsizetype most = 0)
{
    Children found;
    const qsizetype n = view.size();
    const auto skipTo = [&](const char *end, qsizetype at) {
        const qsizetype k = view.indexOf(QByteArrayView(end), at);
        return k < 0 ? n : k + qsizetype(qstrlen(end));
    };
    int depth = 0;
    qsizetype last = from; // where the last node at the children's level ended
    qsizetype i = from;
    while ((i = view.indexOf('<', i)) >= 0 && i + 1 < n) {
        if (depth == 0 && !allSpace(view, last, i))
            found.others = true;
        const char next = view[i + 1];
        if (next == '/') {
            if (depth == 0) {
                found.end = i;
                found.ok = true;
                return found;
            }
            i = skipTo(">", i + 2);
            if (--depth == 0) {
                found.elements.last().end = i;
                last = i;
                if (most > 0 && found.elements.size() >= most) {
                    found.ok = i < n;
                    return found;
                }
            }
        } else if (next == '?' || next == '!') {
            if (next == '?')
                i = skipTo("?>", i + 2);
            else if (view.sliced(i).startsWith("<!--"))
                i = skipTo("-->", i + 4);
            else if (view.sliced(i).startsWith("<![CDATA["))
                i = skipTo("]]>", i + 9);
            else
                return Children();
            if (depth == 0) {
                found.others = true;
                last = i;
            }
        } else {
            const qsizetype k = startTagEnd(view, i + 1);
            if (k >= n)
                return Children();
            const bool empty = view[k - 1] == '/';
            if (depth == 0) {
                Child child;
                child.start = i;
                child.open = k + 1;
                child.empty = empty;
                qsizetype t = i + 1;
                while (t < k && !isSpace(view[t]) && view[t] != '/')
                    ++t;
                child.tag = view.sliced(i + 1, t - i - 1);
                if (empty)
                    child.end = k + 1;
                found.elements << child;
                last = k + 1;
                if (empty && most > 0 && found.elements.size() >= most) {
                    found.ok = true;
                    return found;
                }
            }
            if (!empty)
                ++depth;
            i = k + 1;
        }
    }
    return Children();
}

// Where the root's first child element begins its content: its start tag
// must follow the root's with space alone between them.
Child firstChildOfRoot(QByteArrayView view, qsizetype at)
{
    const qsizetype n = view.size();
    qsizetype i = at;
    // The prolog: space, the declaration, instructions and comments.
    while ((i = view.indexOf('<', i)) >= 0 && i + 1 < n) {
        if (view[i + 1] == '?') {
            const qsizetype k = view.indexOf("?>", i + 2);
            if (k < 0)
                return Child();
            i = k + 2;
        } else if (view.sliced(i).startsWith("<!--")) {
            const qsizetype k = view.indexOf("-->", i + 4);
            if (k < 0)
                return Child();
            i = k + 3;
        } else if (view[i + 1] == '!') {
            return Child();
        } else {
            break;
        }
    }
    if (i < 0 || i + 1 >= n)
        return Child();
    // The root's start tag.
    const qsizetype k = startTagEnd(view, i + 1);
    if (k >= n || view[k - 1] == '/')
        return Child(); // an empty root
    const qsizetype open = k + 1;
    const Children inside = childrenOf(view, open, 1);
    if (!inside.ok || inside.elements.isEmpty() || inside.elements.first().empty)
        return Child(); // no first child, or an empty one
    const Child &child = inside.elements.first();
    if (!allSpace(view, open, child.start))
        return Child(); // only the root's first child node is cut, and only an element
    return child;
}

// Far above the few containers a component nests its items in; a deeper
// chain is read whole rather than walked once per level.
constexpr int maxLevels = 32;

Cuts findCuts(QByteArrayView view, qsizetype partBytes)
{
    Cuts found;
    qsizetype i = 0;
    if (partBytes <= 0 || view.size() < 2 * partBytes || !declaresUtf8(view, i))
        return found;
    Child place = firstChildOfRoot(view, i);
    if (place.start < 0)
        return found;
    Children children = childrenOf(view, place.open);
    if (!children.ok)
        return Cuts();
    qsizetype first = 0;
    qsizetype last = children.elements.size() - 1;
    found.begin = place.open;
    found.end = children.end;
    // Down the chain of single containers.
    while (children.elements.size() == 1 || found.levels > 0) {
        if (found.levels == 0 && (children.others || children.elements.first().empty))
            break;
        if (found.levels > 0) {
            // The place's items: its children of its own tag, in one run
            // (space alone between them), the other children around it.
            first = -1;
            last = -1;
            for (qsizetype k = 0; k < children.elements.size(); ++k) {
                if (children.elements[k].tag != place.tag)
                    continue;
                if (first < 0)
                    first = k;
                else if (last != k - 1)
                    return Cuts();
                last = k;
            }
            if (first < 0 || children.others)
                return Cuts();
            if (last > first) {
                found.begin = children.elements[first].start;
                found.end = children.elements[last].end;
                break;
            }
            if (children.elements[first].empty)
                return Cuts();
        }
        if (++found.levels > maxLevels)
            return Cuts();
        place = children.elements[first];
        children = childrenOf(view, place.open);
        if (!children.ok)
            return Cuts();
    }
    // The first part is small, so that its reader can start soon.
    qsizetype lastCut = found.begin;
    for (qsizetype k = first; k <= last; ++k) {
        const qsizetype at = children.elements[k].end;
        const qsizetype run = found.cuts.isEmpty() ? qMax<qsizetype>(1, partBytes / 8) : partBytes;
        // A last cut at the end itself would leave an empty part.
        if (at - lastCut >= run && at < found.end) {
            found.cuts << at;
            lastCut = at;
        }
    }
    return found;
}

// The processing instruction that stands in the frame for the parts.
constexpr char holeTarget[] = "halvora-parts";
constexpr char partRoot[] = "part";

struct Piece
{
    QByteArray text;
    QDomDocument document;
    bool read = false;
};

} // namespace

bool parseInParts(FhXmlParts &document, const QByteArray &text, FhXmlReadError *error, qsizetype partBytes,
                  FhXmlPartReader *reader)
{
    const auto whole = [&] {
        QDomDocument parsed;
        if (!parseText(parsed, text, error))
            return false;
        document.frame = parsed;
        document.parts.clear();
        document.place = QDomElement();
        document.before = QDomNode();
        document.levels = 0;
        return true;
    };
    const QByteArrayView view(text);
    if (partBytes <= 0 || view.size() < 2 * partBytes)
        return whole();
    // The shape is judged on a worker while the cuts are found here; no part
    // is parsed before the verdict.
    QFuture<bool> fits =
        FhParallel::run([view] { return attributesPastBudget(view) < 0 && fitsQuickly(view); });
    const Cuts cuts = findCuts(view, partBytes);
    if (!fits.result() || cuts.cuts.isEmpty())
        return whole();
    std::vector<Piece> pieces(size_t(cuts.cuts.size()) + 2);
    QByteArray &frame = pieces[0].text;
    frame.reserve(text.size() - (cuts.end - cuts.begin) + 32);
    frame += view.first(cuts.begin);
    frame += "<?";
    frame += holeTarget;
    frame += "?>";
    frame += view.sliced(cuts.end);
    qsizetype from = cuts.begin;
    for (qsizetype k = 0; k <= cuts.cuts.size(); ++k) {
        const qsizetype to = k < cuts.cuts.size() ? cuts.cuts[k] : cuts.end;
        const QByteArrayView run = view.sliced(from, to - from);
        QByteArray &part = pieces[size_t(k) + 1].text;
        part.reserve(run.size() + 16);
        part += '<';
        part += partRoot;
        part += '>';
        part += run;
        part += "</";
        part += partRoot;
        part += '>';
        from = to;
    }
    // Depth and entities were judged on the whole text above. The parts
    // are parsed on the worker threads, the frame here meanwhile.
    const qsizetype count = qsizetype(pieces.size()) - 1;
    if (reader)
        reader->begin(count);
    std::vector<QFuture<void>> parsing;
    parsing.reserve(size_t(count));
    for (qsizetype k = 0; k < count; ++k) {
        Piece *piece = &pieces[size_t(k) + 1];
        parsing.push_back(FhParallel::run([piece, k, reader] {
            piece->read = piece->document.setContent(piece->text);
            piece->text = QByteArray();
            if (piece->read && reader)
                reader->prepare(k, piece->document);
        }));
    }
    Piece &framePiece = pieces[0];
    bool read = framePiece.document.setContent(framePiece.text);
    framePiece.text = QByteArray();
    // The stand-in must stand where the bulk was cut out: alone in the root's
    // first child, or among the children of the element down the chain. Then
    // the text is the frame with the parts' text in its place, and the nodes
    // are the whole parse's.
    QDomElement place;
    QDomNode before;
    if (read) {
        place = framePiece.document.documentElement().firstChild().toElement();
        for (int level = 0; level < cuts.levels && !place.isNull(); ++level)
            place = level == 0 ? place.firstChildElement() : place.firstChildElement(place.tagName());
        QDomNode hole = place.firstChild();
        if (cuts.levels > 0) {
            while (!hole.isNull() && !hole.isProcessingInstruction())
                hole = hole.nextSibling();
        }
        read = !place.isNull() && hole.isProcessingInstruction()
               && (cuts.levels > 0 || hole.nextSibling().isNull())
               && hole.toProcessingInstruction().target() == QLatin1String(holeTarget);
        if (read) {
            before = hole.nextSibling();
            place.removeChild(hole);
            if (reader)
                reader->frame(place, before, cuts.levels);
        }
    }
    // Part after part, each as soon as it is parsed.
    qsizetype taken = 0;
    for (qsizetype k = 0; k < count; ++k) {
        parsing[size_t(k)].waitForFinished();
        read = read && pieces[size_t(k) + 1].read;
        if (read && reader) {
            reader->take(k, pieces[size_t(k) + 1].document);
            taken = k + 1;
        }
    }
    if (!read) {
        if (reader) {
            for (qsizetype k = taken; k < count; ++k) {
                if (pieces[size_t(k) + 1].read)
                    reader->abandon(k);
            }
        }
        pieces.clear();
        return whole();
    }
    document.frame = framePiece.document;
    document.place = place;
    document.before = before;
    document.levels = cuts.levels;
    document.parts.clear();
    document.parts.reserve(count);
    for (size_t k = 1; k < pieces.size(); ++k)
        document.parts << pieces[k].document;
    return true;
}

void releaseLater(QList<QDomDocument> documents)
{
    if (documents.isEmpty())
        return;
    FhParallel::runLater([documents = std::move(documents)]() mutable { documents.clear(); });
}

void releaseLater(QList<QDomDocument> documents, QList<FhConfigNode *> views)
{
    if (views.isEmpty()) {
        releaseLater(std::move(documents));
        return;
    }
    FhParallel::runLater([documents = std::move(documents), views = std::move(views)]() mutable {
        qDeleteAll(views);
        views.clear();
        documents.clear();
    });
}

FhXmlOffer offerOfText(const QString &text)
{
    FhXmlOffer offer;
    if (attributesPastBudget(QStringView(text)) >= 0)
        return offer;
    // Fed in pieces: the reader converts what it is given at once, and a
    // copy of many megabytes is read no further than its second child.
    QXmlStreamReader reader;
    qsizetype fed = 0;
    const auto feed = [&] {
        if (fed >= text.size())
            return false;
        qsizetype piece = std::min<qsizetype>(16 << 10, text.size() - fed);
        if (fed + piece < text.size() && text.at(fed + piece - 1).isHighSurrogate())
            ++piece; // a pair is never split
        reader.addData(text.mid(fed, piece));
        fed += piece;
        return true;
    };
    feed();
    QString root;
    QString firstTag;
    int depth = 0;
    int nodes = 0;
    bool inText = false; // the text node being counted goes on
    const auto done = [&](bool single) {
        offer.root = root;
        offer.single = single;
        offer.firstTag = firstTag;
        return offer;
    };
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed())
                continue;
            return offer;
        }
        if (depth == 1 && token != QXmlStreamReader::Characters)
            inText = false;
        switch (token) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty())
                return offer;
            break;
        case QXmlStreamReader::StartElement:
            // The DOM, read without namespaces, names an element by its
            // qualified name.
            if (depth == 0)
                root = reader.qualifiedName().toString();
            else if (depth == 1 && nodes++ == 0)
                firstTag = reader.qualifiedName().toString();
            if (++depth > maxDepth)
                return offer;
            break;
        case QXmlStreamReader::EndElement:
            if (--depth == 0)
                return done(nodes == 1);
            break;
        case QXmlStreamReader::Characters:
            if (depth == 1 && (reader.isCDATA() || !reader.isWhitespace())) {
                if (!inText || reader.isCDATA())
                    ++nodes;
                inText = !reader.isCDATA();
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (depth == 1)
                ++nodes;
            break;
        default:
            break;
        }
        if (nodes > 1)
            return done(false);
    }
}

bool parse(QDomDocument &document, const QString &text, FhXmlReadError *error)
{
    return parseText(document, text, error);
}

bool parse(QDomDocument &document, const QByteArray &text, FhXmlReadError *error)
{
    return parseText(document, text, error);
}

QString errorLine(const FhXmlReadError &error)
{
    if (error.namesLine)
        return error.message;
    return QCoreApplication::translate("FhXmlReading", "%1 (line %2, column %3)")
        .arg(error.message)
        .arg(error.line)
        .arg(error.column);
}

} // namespace FhXmlReading
