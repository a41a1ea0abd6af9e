#pragma once
// A component package of the skin component library: its preview, texts,
// category, tags and skin document.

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
    QString filePath;
    QString version = QStringLiteral("0");
    bool readOnly = false;
};
