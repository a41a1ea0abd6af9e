/*
 * Builds the tour or panorama configuration as a DOM document and turns it into text. write()
 * clears the state of the last document, writes the skin, makes one panorama element per node with
 * its input and user data, and then runs the steps for player files. To save memory,
 * detachNodeElement swaps a finished node for a numbered comment and keeps its text packed;
 * xmlText puts these texts back in place. Both share the packed list and its dictionary, which
 * stay valid until startDocument clears them.
 */
#include "fhxmlbasicpanorama.h"

#include <QRegularExpression>

#include "fhbuildinfo.h"
#include "fhplaceholderbudget.h"
#include "fhxmltexts.h"
#include "fhxmlwriting.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QColor>
#include <QDateTime>
#include <QDomImplementation>
#include <QRegularExpression>
#include <cmath>
#include <zlib.h>

namespace {

// Value type and owner kind of custom properties; fixed keyword tables, so the
// document does not depend on the skin vocabulary being registered.
int customValueType(HlvConfigPanoramaCustomProperty *definition)
{
    // The position in the list is the code: "text" 0, "number" 1, "boolean" 2, "hotspot" 3, so the
    // order must stay. A missing key and an unknown word both give 1.
    static const QStringList keywords{QStringLiteral("text"), QStringLiteral("number"),
                                      QStringLiteral("boolean"), QStringLiteral("hotspot")};
    const int index = int(keywords.indexOf(definition->getString("type", QStringLiteral("number"))));
    return index < 0 ? 1 : index;
}

} // namespace

int fhXmlCustomValueType(HlvConfigPanoramaCustomProperty *definition)
{
    return customValueType(definition);
}

int fhXmlCustomPropertyType(HlvConfigPanoramaCustomProperty *definition)
{
    // Here too the position is the code, from "userdata" 0 to "none" 3. A missing or unknown kind
    // counts as user data, and writeUserdataPropertyValues writes only kind 0.
    static const QStringList keywords{QStringLiteral("userdata"), QStringLiteral("hotspot"),
                                      QStringLiteral("animation"), QStringLiteral("none")};
    const int index = int(keywords.indexOf(definition->getString("propertytype", QStringLiteral("userdata"))));
    return index < 0 ? 0 : index;
}

FhXmlBasicPanorama::FhXmlBasicPanorama(HlvPanoramaProjectSPtr project)
    : m_project(project)
{
}

FhXmlBasicPanorama::~FhXmlBasicPanorama() = default;

// Six significant digits, not six decimals: 123.456789 becomes "123.457" and 1234567 becomes
// "1.23457e+06".
QString FhXmlBasicPanorama::g6(double value)
{
    return QString::number(value, 'g', 6);
}

// The fewest digits that still read back as the same double, so 0.1 stays "0.1" and nothing is
// lost.
QString FhXmlBasicPanorama::shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Red becomes "0xff0000". This form has no room for alpha, which alphaText gives separately.
QString FhXmlBasicPanorama::colorText(const QColor &color)
{
    return color.name(QColor::HexRgb).replace(QLatin1Char('#'), QLatin1String("0x"));
}

// A fraction from 0 to 1: an alpha of 128 out of 255 gives "0.501961".
QString FhXmlBasicPanorama::alphaText(const QColor &color)
{
    return g6(double(float(color.alphaF())));
}

// A project marked as a tour counts as one even with a single node, and two nodes are enough
// without the mark. What is not a tour therefore has one node at most.
bool FhXmlBasicPanorama::isTourOutput(const HlvPanoramaProjectSPtr &project) const
{
    return project && (project->isTour() || project->nodeCount() > 1);
}

QString FhXmlBasicPanorama::commentText()
{
    const QString app = QStringLiteral("%1 %2").arg(QLatin1String(FhBuildInfo::applicationName),
                                                     QLatin1String(FhBuildInfo::version));
    return QStringLiteral("  %1 panorama configuration,").arg(app)
        + QStringLiteral("created %1  ").arg(QDateTime::currentDateTime().toString(Qt::ISODate));
}

QDomElement FhXmlBasicPanorama::createTourRoot(const HlvPanoramaProjectSPtr &project)
{
    QDomElement tour = m_document.createElement(QStringLiteral("tour"));
    // The tour opens where the user set its start, not at whichever node is selected.
    const FhPanoramaNodeSPtr start = project->startNode();
    // Without a start node the attribute is still written, but empty.
    tour.setAttribute(QStringLiteral("start"), start ? start->nodeId() : QString());
    m_document.appendChild(tour);
    return tour;
}

// Resets whatever belongs to one document, so that the same writer can run again. Returns false
// for a project without nodes, before the skin is written.
bool FhXmlBasicPanorama::startDocument(const HlvPanoramaProjectSPtr &project, FhProgressSPtr progress)
{
    m_document = QDomDocument();
    // The list and its dictionary are cleared together, because a packed node can be read only
    // with the dictionary it was packed against.
    m_detachedNodes.clear();
    m_nodeDictionary.clear();
    project->updateNodeBaseNames();
    m_writeReport = FhXmlWriting::Report();
    m_replacedNoticed = false;
    m_ownNames.clear();
    if (project->nodeCount() == 0)
        return false;

    writeSkin(project->startNode(), progress);
    return true;
}

// Returns 1 when the project no longer exists, -1 when it has no nodes, and 0 otherwise, also
// after a cancelled run. Problems met on the way are collected through addError and addNotice
// instead of changing the result.
int FhXmlBasicPanorama::write(FhProgressSPtr progress)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return 1;
    if (!startDocument(project, progress))
        return -1;

    QDomElement root;
    const bool tour = isTourOutput(project);
    if (tour) {
        root = createTourRoot(project);
        if (progress) {
            progress->setMaximum(project->nodeCount());
            progress->setValue(0);
        }
    }
    for (int i = 0; i < project->nodeCount(); ++i) {
        FhPanoramaNodeSPtr node = project->nodeAt(i);
        QDomElement panorama = m_document.createElement(QStringLiteral("panorama"));
        if (tour) {
            root.appendChild(panorama);
            if (progress) {
                progress->setLabel(QCoreApplication::translate(FhXmlTexts::progressContext, FhXmlTexts::nodeProgress)
                                       .arg(node->nodeTitle(50)));
                progress->increment();
                if (progress->isCanceled())
                    break;
            }
        } else {
            // Reached for one node only, since two nodes already make a tour. A document can have
            // just one root element, and here the panorama is that root.
            m_document.appendChild(panorama);
            root = panorama;
        }
        // The element already hangs in the document at this point, which detachNodeElement needs
        // in order to recognise and replace it.
        writePanorama(node, panorama, progress);
    }
    if (!root.isNull())
        root.insertBefore(m_document.createComment(commentText()), root.firstChild());
    writePlayerFiles(progress);
    writeVrFiles(progress);
    // Comes last, after the steps that write files.
    publishFileList();
    return 0;
}

namespace {

const QLatin1String detachedMarker("fh-detached-node ");

// A detached node's text: 'Z', its size in four bytes (big-endian) and its
// raw deflate stream against the dictionary; or 'R' and the text itself
// when zlib could not be used.
QByteArray packNode(const QByteArray &text, const QByteArray &dictionary)
{
    z_stream stream = {};
    // Window bits of -15 ask for a raw stream without zlib header or checksum; unpackNode has to
    // use the same value. The window is 32 KB, so of a longer dictionary only the end helps.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK) {
        // deflateBound is the largest size the packed text can reach, so a single deflate call
        // with Z_FINISH is enough. The 5 extra bytes hold the letter and the size.
        QByteArray packed(5 + qsizetype(deflateBound(&stream, uLong(text.size()))), Qt::Uninitialized);
        const quint32 size = quint32(text.size());
        packed[0] = 'Z';
        // Highest byte first: a text of 2000 bytes (0x7D0) is stored as 00 00 07 D0.
        for (int i = 0; i < 4; ++i)
            packed[1 + i] = char((size >> (24 - 8 * i)) & 0xff);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
        stream.avail_in = uInt(text.size());
        stream.next_out = reinterpret_cast<Bytef *>(packed.data() + 5);
        stream.avail_out = uInt(packed.size() - 5);
        // The dictionary has to be set before the first deflate call. If either call fails, the
        // text is kept unpacked below.
        const bool done =
            deflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(dictionary.constData()),
                                 uInt(dictionary.size())) == Z_OK
            && deflate(&stream, Z_FINISH) == Z_STREAM_END;
        // total_out counts the stream alone, so the header is added. It is read before deflateEnd
        // releases the stream.
        const qsizetype used = 5 + qsizetype(stream.total_out);
        deflateEnd(&stream);
        if (done) {
            // Truncating alone would keep the whole bound allocated; squeeze gives the rest back,
            // which is the point of packing.
            packed.truncate(used);
            packed.squeeze();
            return packed;
        }
    }
    return QByteArray(1, 'R') + text;
}

// Reverses packNode and needs the very same dictionary. Data that is malformed or does not unpack
// fully gives an empty array, never a partial text.
QByteArray unpackNode(const QByteArray &packed, const QByteArray &dictionary)
{
    if (packed.startsWith('R'))
        return packed.mid(1);
    if (!packed.startsWith('Z') || packed.size() < 5)
        return QByteArray();
    quint32 size = 0;
    // Puts the size together again from the highest byte: 00 00 07 D0 gives 7 * 256 + 208 = 2000.
    // quint8 keeps bytes above 127 from turning negative.
    for (int i = 0; i < 4; ++i)
        size = (size << 8) | quint8(packed.at(1 + i));
    QByteArray text(qsizetype(size), Qt::Uninitialized);
    z_stream stream = {};
    if (inflateInit2(&stream, -15) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData() + 5));
    stream.avail_in = uInt(packed.size() - 5);
    stream.next_out = reinterpret_cast<Bytef *>(text.data());
    stream.avail_out = uInt(text.size());
    // A raw stream takes its dictionary up front, without inflate first asking for it. As there is
    // no checksum, the stream's end and the exact size are what show that the text is complete.
    const bool done =
        inflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(dictionary.constData()),
                             uInt(dictionary.size())) == Z_OK
        && inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    return done ? text : QByteArray();
}

} // namespace

void FhXmlBasicPanorama::detachNodeElement(QDomElement element)
{
    // Only a child of the root element is detached. The panorama of a single-node document is the
    // root itself: its parent is the document, which has no parent, so it stays where it is.
    QDomNode parent = element.parentNode();
    if (element.isNull() || parent.isNull() || parent.parentNode() != m_document)
        return;
    // Written as xmlText writes it: one level in, between element siblings.
    const QByteArray text = FhXmlWriting::toString(element, 2, 1, &m_writeReport).toUtf8();
    // The nodes of a tour differ in few words (ids, names, positions): each
    // is kept packed against the first one detached, a few dozen bytes
    // where its text was two thousand.
    if (m_nodeDictionary.isEmpty()) {
        // The first node's text becomes the dictionary for the whole document and must not change
        // afterwards, or nodes already packed could not be read. That first node is packed against
        // itself as well.
        m_nodeDictionary = text;
        m_nodeDictionary.squeeze();
    }
    // Appended before the marker is made, so size() - 1 is this node's index: the first marker
    // reads "fh-detached-node 0".
    m_detachedNodes.append(packNode(text, m_nodeDictionary));
    parent.replaceChild(m_document.createComment(detachedMarker + QString::number(m_detachedNodes.size() - 1)),
                        element);
}

// Memory held by detached nodes, as packed, plus the dictionary they share. The markers left in
// the document are not counted.
qsizetype FhXmlBasicPanorama::detachedBytes() const
{
    qsizetype bytes = m_nodeDictionary.size();
    for (const QByteArray &node : m_detachedNodes)
        bytes += node.size();
    return bytes;
}

// Can be called repeatedly: the document and the packed nodes stay as they are, and each call
// unpacks the nodes anew.
QString FhXmlBasicPanorama::xmlText()
{
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Works on a copy. The member already holds the counts of the detached nodes, and adding the
    // document's own counts to it would count them again at the next call.
    FhXmlWriting::Report report = m_writeReport;
    const QString text = FhXmlWriting::toString(m_document, 2, 0, &report);
    // Said once for the document, as a save says it.
    if (report.replaced > 0 && !m_replacedNoticed) {
        m_replacedNoticed = true;
        addNotice(FhXmlWriting::replacedText(report.replaced, m_documentName));
    }
    if (m_detachedNodes.isEmpty())
        return declaration + text;
    // A marker is a comment line of its own; no text of the project can
    // make one, as the writer escapes every '<' of a value.
    const QString opening = QStringLiteral("  <!--") + detachedMarker;
    QString out = declaration;
    // Made once at its size: a large tour's text doubling as it grows was
    // the peak of its export. A UTF-8 text never has fewer bytes than its
    // UTF-16 form has units.
    qsizetype size = out.size() + text.size();
    // Reads each packed node's full size from its header, so nothing is unpacked just to measure
    // it. A node kept as 'R' counts with its stored length.
    for (const QByteArray &node : std::as_const(m_detachedNodes))
        size += node.startsWith('Z') && node.size() >= 5
                    ? qsizetype(quint8(node.at(1))) << 24 | qsizetype(quint8(node.at(2))) << 16
                          | qsizetype(quint8(node.at(3))) << 8 | qsizetype(quint8(node.at(4)))
                    : node.size();
    out.reserve(size);
    qsizetype done = 0;
    for (;;) {
        // The match starts at the two spaces of indentation, so the marker's whole line is
        // replaced. The node's text was written one level in and brings its own.
        const qsizetype at = text.indexOf(opening, done);
        if (at < 0)
            break;
        const qsizetype end = text.indexOf(QLatin1String("-->\n"), at);
        bool ok = false;
        const qsizetype first = at + opening.size();
        // For "  <!--fh-detached-node 12-->" the part between the opening and "-->" is "12". With
        // no closing found the index is -1.
        const int index = end < 0 ? -1 : QStringView(text).mid(first, end - first).toInt(&ok);
        // A marker that does not name a kept node ends the replacing; the text from there on is
        // copied unchanged below.
        if (!ok || index < 0 || index >= m_detachedNodes.size())
            break;
        out += QStringView(text).mid(done, at - done);
        out += QString::fromUtf8(unpackNode(m_detachedNodes.at(index), m_nodeDictionary));
        // Skips the four characters of "-->" and its line break, so no blank line is left behind.
        done = end + 4;
    }
    // Adds what follows the last replaced marker, at least the closing root tag.
    out += QStringView(text).mid(done);
    return out;
}

QDomElement FhXmlBasicPanorama::customPropertyValueElement(const QString &variableName, const QString &value)
{
    QDomElement element = m_document.createElement(QStringLiteral("custompropertyvalue"));
    element.setAttribute(QStringLiteral("variablename"), variableName);
    element.setAttribute(QStringLiteral("value"), value);
    return element;
}

// The master node defines which properties exist, so each node gets the same set in the same
// order. A value is taken from the node, then from the master, then from the definition's default.
void FhXmlBasicPanorama::writeUserdataPropertyValues(FhPanoramaNodeSPtr node, QDomElement userdata)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !node || !node->config())
        return;
    FhPanoramaNodeSPtr master = project->masterNode();
    if (!master || !master->config())
        return;
    // found tells a value that was set to empty text from one that was never set; only the latter
    // falls back.
    auto valueOf = [](const FhPanoramaNodeSPtr &owner, const QString &name, bool *found) -> QString {
        *found = false;
        if (!owner || !owner->config() || !owner->config()->userdata())
            return QString();
        HlvConfigPanoramaCustomPropsValues *values = owner->config()->userdata()->customProps();
        HlvConfigPanoramaCustomPropValue *value = values ? values->valueByName(name) : nullptr;
        if (!value)
            return QString();
        *found = true;
        return value->propValue();
    };
    for (HlvConfigPanoramaCustomProperty *definition : master->config()->customProperties()) {
        if (fhXmlCustomPropertyType(definition) != 0)
            continue;
        const QString name = definition->variableName();
        bool found = false;
        QString value = valueOf(node, name, &found);
        if (!found)
            value = valueOf(master, name, &found);
        if (!found)
            value = definition->defaultValue();
        // Variables are expanded in text properties only, and by the node being written even when
        // the value comes from the master. One shared text can thus read differently for each
        // node.
        if (customValueType(definition) == 0)
            value = node->expandVariables(value);
        userdata.appendChild(customPropertyValueElement(name, value));
    }
}

// Chooses the node's own title, then its input file's base name, then the general user data value.
// The master node stops at its own title, even when that is empty.
QString FhXmlBasicPanorama::visitorTitle(const FhPanoramaNodeSPtr &node)
{
    if (!node)
        return QString();
    const QString own = node->userdataField(FhPanoramaNode::FieldTitle);
    if (!own.isEmpty() || node->isMaster())
        return node->expandVariables(own);
    const QString base = node->inputFileBaseName(false);
    return base.isEmpty() ? node->userdataValue(FhPanoramaNode::FieldTitle, true) : base;
}

// Replaces each $ut or $(ut) in a text with visitorTitle. Text without a '$' returns at once,
// before a title is worked out.
QString FhXmlBasicPanorama::withVisitorTitle(QString text, const FhPanoramaNodeSPtr &node)
{
    // The lookahead keeps longer names whole: "$ut-1" is replaced, while "$utc" and "$ut_2" are
    // not. The form in brackets needs no such check.
    static const QRegularExpression code(QStringLiteral("\\$(?:\\(ut\\)|ut(?![A-Za-z0-9_]))"));
    if (!node || !text.contains(QLatin1Char('$')))
        return text;
    FhPlaceholderBudget::Scope scope(node->project(), node.data(), "visitor title", text);
    const QString title = visitorTitle(node);
    QString result;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = code.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Charged before the title is added, at two bytes for each UTF-16 unit: a title of 20
        // units costs 40. Once the budget refuses, the remaining codes stay in the text as they
        // are.
        if (!FhPlaceholderBudget::charge(qint64(title.size()) * 2))
            break;
        // The search runs over the original text and the result is built apart, so a code inside
        // the title itself is not replaced again.
        result += text.mid(from, m.capturedStart() - from);
        result += title;
        from = m.capturedEnd();
    }
    return scope.result(text, result + text.mid(from), [&] { return node->describeText(text); });
}

// Returns the element it added, or a null one when the project, the node or its configuration is
// missing; nothing is then added to the panorama.
QDomElement FhXmlBasicPanorama::writeUserdata(FhPanoramaNodeSPtr node, QDomElement panorama)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !node || !node->config())
        return QDomElement();
    HlvConfigPanorama *config = node->config();
    QDomElement userdata = m_document.createElement(QStringLiteral("userdata"));
    panorama.appendChild(userdata);
    auto field = [&](int code) { return node->userdataValue(code, true); };
    userdata.setAttribute(QStringLiteral("nodeid"), node->nodeId());
    userdata.setAttribute(QStringLiteral("title"), visitorTitle(node));
    userdata.setAttribute(QStringLiteral("description"), field(FhPanoramaNode::FieldDescription));
    userdata.setAttribute(QStringLiteral("author"), field(FhPanoramaNode::FieldAuthor));
    userdata.setAttribute(QStringLiteral("copyright"), field(FhPanoramaNode::FieldCopyright));
    userdata.setAttribute(QStringLiteral("comment"), field(FhPanoramaNode::FieldComment));
    userdata.setAttribute(QStringLiteral("datetime"), field(FhPanoramaNode::FieldDateTime));
    userdata.setAttribute(QStringLiteral("source"), field(FhPanoramaNode::FieldSource));
    userdata.setAttribute(QStringLiteral("info"), field(FhPanoramaNode::FieldInformation));

    QStringList tags = node->tags();
    tags += node->floorplanTags();
    const QVariantMap exported = project->exportAutoTags();
    if (!exported.isEmpty()) {
        // Automatic tags are written only if the project exports them, and under the name the
        // export map gives them.
        for (const QString &tag : node->autoTags()) {
            if (exported.contains(tag))
                tags.append(exported.value(tag).toString());
        }
    }
    // Different sources can give the same tag; the first one keeps its place.
    tags.removeDuplicates();
    userdata.setAttribute(QStringLiteral("tags"), tags.join(QLatin1Char('|')));
    userdata.setAttribute(QStringLiteral("latitude"), field(FhPanoramaNode::FieldLatitude));
    userdata.setAttribute(QStringLiteral("longitude"), field(FhPanoramaNode::FieldLongitude));
    // -10000 stands for no altitude, so the attribute is then left out. Real values, also below
    // zero, get two decimals: 12.3 is written as "12.30".
    const double altitude = config->userdata() ? config->userdata()->altitude() : -10000.0;
    if (altitude > -10000.0)
        userdata.setAttribute(QStringLiteral("altitude"), QString::number(std::round(altitude * 100.0) / 100.0, 'f', 2));
    userdata.setAttribute(QStringLiteral("heading"), g6(node->panNorth()));
    // Read without the general fallback used for the fields above, then expanded by this node.
    userdata.setAttribute(QStringLiteral("customnodeid"),
                          node->expandVariables(node->userdataValue(FhPanoramaNode::FieldCustomNodeId, false)));
    if (config->streetview() && !config->streetview()->shareLink().isEmpty())
        userdata.setAttribute(QStringLiteral("streetviewlink"), config->streetview()->shareLink());
    writeUserdataPropertyValues(node, userdata);
    return userdata;
}

QDomElement FhXmlBasicPanorama::writeProjectUserdata(QDomElement parent)
{
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return QDomElement();
    // Inside the master node of a tour it is plain user data; inside a single
    // panorama it must not be mistaken for the node's own.
    QDomElement element = m_document.createElement(isTourOutput(project) ? QStringLiteral("userdata")
                                                                         : QStringLiteral("projectuserdata"));
    HlvConfigPanoramaProjectSettings *settings = project->projectSettings();
    HlvConfigPanoramaUserdata *data = settings ? settings->userdata() : nullptr;
    auto text = [&](const QString &value) { return project->expandVariables(value); };
    // Without project user data the attributes are still written, but empty, so the element has
    // the same shape either way. Variables are expanded by the project here, not by a node.
    element.setAttribute(QStringLiteral("title"), data ? text(data->title()) : QString());
    element.setAttribute(QStringLiteral("description"), data ? text(data->description()) : QString());
    element.setAttribute(QStringLiteral("author"), data ? text(data->author()) : QString());
    element.setAttribute(QStringLiteral("copyright"), data ? text(data->copyright()) : QString());
    element.setAttribute(QStringLiteral("comment"), data ? text(data->comment()) : QString());
    element.setAttribute(QStringLiteral("tags"), QString());
    parent.appendChild(element);
    return element;
}

// The id is set first, and input comes before user data, which fixes the order of the child
// elements. Both steps get the node unchecked, and it must not be null.
void FhXmlBasicPanorama::writePanorama(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress)
{
    panorama.setAttribute(QStringLiteral("id"), node->nodeId());
    writeInput(node, panorama, progress);
    writeUserdata(node, panorama);
}

void FhXmlBasicPanorama::addError(const QString &message)
{
    m_errors.append(message);
}

// The same notice can arise at many nodes and is kept once; addError keeps every message, repeats
// included.
void FhXmlBasicPanorama::addNotice(const QString &message)
{
    if (!m_notices.contains(message))
        m_notices.append(message);
}

// These five steps do nothing in this class, yet their places are fixed: the skin before any node,
// input once per node, then player files, VR files and the file list.
void FhXmlBasicPanorama::writeInput(FhPanoramaNodeSPtr, QDomElement, FhProgressSPtr) {}
void FhXmlBasicPanorama::writeSkin(FhPanoramaNodeSPtr, FhProgressSPtr) {}
void FhXmlBasicPanorama::writePlayerFiles(FhProgressSPtr) {}
void FhXmlBasicPanorama::writeVrFiles(FhProgressSPtr) {}
void FhXmlBasicPanorama::publishFileList() {}
