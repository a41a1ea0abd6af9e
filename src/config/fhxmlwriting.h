#pragma once
// Writes a DOM tree as text the way QDomNode::save lays it out, but with every
// element's attributes in name order. The DOM keeps attributes in a hash whose
// order changes from process to process, so its own text differs between two
// runs over the same document; files the program writes (tour configurations,
// recoloured drawings) must come out byte for byte the same.

#include <QByteArray>
#include <QDomNode>
#include <QIODevice>
#include <QString>

namespace FhXmlWriting {

// The node and its descendants, indented by indent spaces per level (-1: no
// line breaks), as QDomNode::toString(indent) writes them apart from the order;
// depth is the node's level in its document (its indent as written there).
QString toString(const QDomNode &node, int indent, int depth = 0);
QByteArray toUtf8(const QDomNode &node, int indent);
// The same text, in UTF-8, onto an open device; false when the stream failed.
bool write(QIODevice *device, const QDomNode &node, int indent);

} // namespace FhXmlWriting
