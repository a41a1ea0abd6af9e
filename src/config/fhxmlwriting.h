#pragma once
// Writes a DOM tree as text the way QDomNode::save lays it out, but with every
// element's attributes in name order, and only what its reader reads back.
// The DOM keeps attributes in a hash whose order changes from process to
// process, so its own text differs between two runs over the same document;
// files the program writes (tour configurations, recoloured drawings) must come
// out byte for byte the same. Every XML the program writes for itself, for a
// user or for a visitor's browser goes through here.
//
// What a reader of XML 1.0 cannot read is not written: a character the format
// cannot hold (a C0 control other than tab, line feed and carriage return, an
// unpaired surrogate, U+FFFE, U+FFFF), even as a character reference, is
// written as U+FFFD and counted in the report, so the save can say so once.
// Text the reader would drop or fold is written so that it reads back:
// empty text is left out (an element with none is written empty either way,
// so a document reads back as it is written), text of white space alone in a
// CDATA section (the reader drops it as text), "]]>" in a CDATA section split.

#include <QByteArray>
#include <QDomElement>
#include <QDomNode>
#include <QIODevice>
#include <QList>
#include <QString>

namespace FhXmlWriting {

// What a write had to change for its text to be read back.
struct Report
{
    // Characters XML cannot hold, written as U+FFFD.
    qsizetype replaced = 0;
};

// The node and its descendants, indented by indent spaces per level (-1: no
// line breaks), as QDomNode::toString(indent) writes them apart from the order;
// depth is the node's level in its document (its indent as written there).
QString toString(const QDomNode &node, int indent, int depth = 0, Report *report = nullptr);
QByteArray toUtf8(const QDomNode &node, int indent, Report *report = nullptr);
// The same text, in UTF-8, onto an open device; false when the stream failed.
bool write(QIODevice *device, const QDomNode &node, int indent, Report *report = nullptr);

// The text as the writer writes its characters: each one XML cannot hold
// replaced by U+FFFD; *replaced, when given, grows by their number.
QString holdable(const QString &text, qsizetype *replaced = nullptr);
// The value a text node written with it reads back as: holdable(), and white
// space alone with its carriage returns read as line feeds.
QString heldText(const QString &text);
// Whether text holds a character XML cannot hold.
bool holdsUnwritable(QStringView text);

// "N characters that a saved file cannot hold (control characters...) were
// written as ..." for a save that replaced count characters of name; empty
// for none.
QString replacedText(qsizetype count, const QString &name);

// The element's attributes, in the DOM's order, at a cost linear in their
// number: QDomNamedNodeMap::item(i) steps through the DOM's hash from its
// start on every call.
QList<QDomAttr> attributesOf(const QDomElement &element);

} // namespace FhXmlWriting
