#pragma once
// Rows of a fuzz corpus replay: one row per file of the corpus folder, so a
// failing input names itself.

#include <QDir>
#include <QFile>
#include <QtTest>

namespace CorpusTest {

inline void addRows(const QString &folder)
{
    QTest::addColumn<QString>("path");
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), qPrintable(folder));
    for (const QFileInfo &info : files)
        QTest::newRow(qPrintable(info.fileName())) << info.absoluteFilePath();
}

inline QByteArray read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        QTest::qFail(qPrintable(QStringLiteral("cannot read %1").arg(path)), __FILE__, __LINE__);
    return file.readAll();
}

} // namespace CorpusTest
