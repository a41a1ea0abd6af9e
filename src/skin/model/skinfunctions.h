#pragma once
// Free helpers of the skin model: element naming for files and scripts,
// element kind keywords of nodes, code element headers, cloner tag entries,
// the skin folders, the conversion of old element geometry, and vector image
// rendering with the lists of accepted image formats.

#include "skinelement.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class HlvConfigSkinElement;

// The sanitised base name of an (already lower-cased) id: blanks become "_",
// only "0"-"9", "_" and "a"-"z" stay, never empty, never starting with a
// digit, never containing "__".
QString fileBaseNameFromId(const QString &text);

// The `SkinElementKind` of a node's "type" keyword; 0 when it is none.
int elementKindOfNode(HlvConfigSkinElement *node);
// Writes the keyword of `kind` as the node's "type" (empty when it has none).
void writeElementKind(HlvConfigSkinElement *node, int kind);

// For a code text beginning with "/*!": the header comment's text and the
// code after it; both stay unchanged when the header is not closed.
void splitCodeHeader(const QString &code, QString &header, QString &body);
// The style sheet inside "<style>" of a code header; empty without one.
QString extractCodeStyle(const QString &code);

// Parts of a cloner tag-table entry "tag|title|description".
QString clonerTagEntryTag(const QString &entry);
QString clonerTagEntryTitle(const QString &entry);
QString clonerTagEntryDescription(const QString &entry);

// The folder of skin components, and of skins or VR skins: the folder the
// settings name, else one below the application-data folder (created).
QDir skinComponentsDir();
QDir skinDir(bool vr);

// Converts an element read from a document older than version 3: its
// position (when `convertPosition`), rectangle sizes and the position and
// size values of its logic blocks.
void migrateLegacyGeometry(SkinElementSPtr element, bool convertPosition);

// The SVG drawing at `size` (twice its natural size when `size` is empty,
// at most 1024 on either side), its view box fitted and centred; null for
// null data.
QImage renderSvgImage(const QByteArray &svgData, const QSize &size);
// Suffixes accepted for element images, and those whose bytes are kept.
QStringList skinImageFormats();
QStringList skinImagePassThroughFormats();
