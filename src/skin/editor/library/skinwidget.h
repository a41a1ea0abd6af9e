#pragma once
// A component package of the skin component library: its preview, texts,
// category, tags and skin document.

#include <QByteArray>
#include <QDomDocument>
#include <QImage>
#include <QString>
#include <QStringList>

struct SkinWidget {
    QImage preview;
    QString title;
    QString author;
    QString copyright;
    QString description;
    QString category;
    QStringList tags;
    QDomDocument skinDocument;
    // The text skinDocument was parsed from (empty when it was refused): a
    // large one is read again in parts for an insertion, faster than the
    // document is copied.
    QByteArray skinXml;
    QString filePath;
    QString version = QStringLiteral("0");
    bool readOnly = false;
};
