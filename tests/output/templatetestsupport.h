#pragma once
// Shared pieces of the template engine tests: a project with a fixed base
// folder and a preview image that is the same on every run, settings and
// data folders inside a temporary folder, and small file helpers.

#include "fhproject.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <memory>

namespace TemplateTest {

// The base project with a fixed base folder and a gradient as preview.
class Project : public FhProject
{
public:
    explicit Project(const QString &base = QString())
    {
        if (!base.isEmpty())
            setBasePath(base);
    }
    QImage previewImage(int width, int height, FhProgressSPtr) override
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb((x * 255) / qMax(1, width - 1), (y * 255) / qMax(1, height - 1), 90));
        return image;
    }
};

inline QSharedPointer<FhProject> makeProject(const QString &base = QString())
{
    return QSharedPointer<FhProject>(new Project(base));
}

// Settings and the application-data folder go to a folder of their own, so
// no test reads or writes the user's.
inline void isolateUserFolders(const QString &root)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("output"));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A view over its own small document, kept alive with the document.
template<class View>
struct OwnedView
{
    QDomDocument document;
    std::unique_ptr<View> view;

    explicit OwnedView(const QString &xml)
    {
        document.setContent(xml);
        view = std::make_unique<View>(document.documentElement());
    }
    View *get() const { return view.get(); }
};

using OutputView = OwnedView<HlvConfigPanoramaOutputHtmlCss>;
using ConfigView = OwnedView<HlvConfigPanorama>;

// An HTML5 output item; extra holds further child elements.
inline QString outputXml(const QString &extra)
{
    return QStringLiteral("<output><type>html5</type>%1</output>").arg(extra);
}

} // namespace TemplateTest
