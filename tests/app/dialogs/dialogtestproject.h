#pragma once
// Real projects for the application dialog tests: a project file written
// into a temporary folder and opened by a controller's own project, small
// images written by the image core, answers to FhAsker and to the
// non-native file dialogs. The tour text, the undo history reader and the
// test images are the controller and node image tests' own.

#include "../../controller/controllertestfixture.h"
#include "../../project/images/nodeimagefixture.h"
#include "fhasker.h"
#include "fhenumtables.h"
#include "fhlibrarysettings.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhpanoprojectcontroller.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>

namespace DialogTest {

// Once per test case, before any controller exists: the image backend gives
// every project its load queue and every node its panorama.
inline void initEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    initEnumTables();
    FhNodeImageBackend::install();
}

using ControllerFixture::history;
using ControllerFixture::tourXml;
using NodeImageFixture::pattern;

inline QImage solid(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Written by the image core, so every suffix it knows works.
inline bool writeImage(const QString &path, const QImage &image)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return NodeImageFixture::tiledFrom(image)->save(path);
}

inline bool writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Writes the project file and opens it in the controller's project; the
// history starts empty. With loadImages every node's image is read.
inline bool openProject(FhPanoProjectController &controller, const QString &path, const QString &xml,
                        bool loadImages)
{
    if (!writeText(path, xml.toUtf8()))
        return false;
    if (controller.project()->open(path, FhProgressSPtr(), QString()) != 0)
        return false;
    controller.clearUndoStack();
    if (loadImages)
        for (const FhPanoramaNodeSPtr &node : controller.project()->nodeList())
            if (FhNodeImageLoader::loadImageNow(*node, FhProgressSPtr()) != 0)
                return false;
    return true;
}

// The project as it would be saved now.
inline QString storedXml(FhPanoProjectController &controller)
{
    return controller.project()->projectToString();
}

// Answers every FhAsker request with the answer and records it.
struct Answers
{
    explicit Answers(FhAsker::Button answer = FhAsker::Ok)
    {
        FhAsker::setHandler([this, answer](const FhAsker::Request &request) {
            requests.append(request);
            return request.buttons.testFlag(answer) ? answer : FhAsker::defaultAnswer(request);
        });
    }
    ~Answers() { FhAsker::setHandler({}); }
    QStringList texts() const
    {
        QStringList list;
        for (const FhAsker::Request &r : requests)
            list << r.title + QStringLiteral(": ") + r.text;
        return list;
    }
    QList<FhAsker::Request> requests;
};

// Fills the next (non-native) file dialog with the path and accepts it;
// records the dialog's caption and filters.
struct FileAnswer
{
    QString caption;
    QStringList filters;
    QString folder; // the folder the dialog opened in
    FhTest::ModalWatcher watcher;
};

inline std::shared_ptr<FileAnswer> answerFileDialog(const QString &path)
{
    QSettings().setValue(QStringLiteral("general/nativedialogs"), false);
    FhLibrarySettings::apply();
    auto answer = std::make_shared<FileAnswer>();
    std::weak_ptr<FileAnswer> weak = answer;
    answer->watcher = FhTest::onNextModal([weak, path](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog)
            return;
        if (auto strong = weak.lock()) {
            strong->caption = dialog->windowTitle();
            strong->filters = dialog->nameFilters();
            strong->folder = dialog->directory().absolutePath();
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // the file dialog's own accept, as OK runs it
    });
    return answer;
}

} // namespace DialogTest
