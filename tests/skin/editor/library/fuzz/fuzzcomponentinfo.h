#pragma once
// One fuzz input through the skin component package's information: the
// bytes are the "info.xml" of a package (beside a small skin document),
// which is then read into a record, asked for its version and title, and
// given a new item. A package whose item was written must still read.
// Shared by the libFuzzer target and the corpus replay test.

#include "skincomponentpackage.h"
#include "skinziparchive.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzComponentInfo {

[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_componentinfo: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

inline QString packagePath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("fuzz.fhskc"));
}

inline void run(const QByteArray &bytes)
{
    const QString path = packagePath();
    {
        SkinZipArchive archive;
        archive.addFile(bytes, QStringLiteral("info.xml"));
        archive.addFile(QByteArrayLiteral("<skin><element><name>a</name></element></skin>"),
                        QStringLiteral("component.xml"));
        if (archive.write(path) != SkinZipArchive::Ok)
            fail("cannot write the package", path);
    }
    std::unique_ptr<SkinWidget> record(SkinComponentPackage::read(QFileInfo(path), QStringLiteral("fuzz")));
    if (!record)
        fail("a package with its information did not read", path);
    SkinComponentPackage::version(path);
    SkinComponentPackage::title(path);
    if (SkinComponentPackage::writeInfoItem(path, QStringLiteral("version"), QStringLiteral("3"))) {
        std::unique_ptr<SkinWidget> again(SkinComponentPackage::read(QFileInfo(path), QStringLiteral("fuzz")));
        if (!again)
            fail("a package whose item was written does not read", path);
    }
}

} // namespace FuzzComponentInfo
