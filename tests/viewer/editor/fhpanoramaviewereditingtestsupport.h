#pragma once
// Shared set-up of the editor view's editing tests: the scenes they open, the
// elements they make and the services that answer the view's dialogs.

// Editing in the editor view as a user does it: presses, drags and releases
// at the projected positions of elements, double-clicks with each tool, the
// delete, level and set-north keys, the palette and hover highlighting, and
// the corner fitting objective. Every edit is checked on the controller's
// undo stack: its text, one step, and the stored value.

#include "editorviewfixture.h"
#include "fhgeometry.h"
#include "uitestsupport.h"
#include "fhapplicationservices.h"
#include "fhelementinfoframe.h"
#include "fhoptimizer.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QDir>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QtMath>
#include <cmath>

using namespace EditorFixture;

inline QString plainNode(const QString &id, const QString &elements = QString())
{
    return QStringLiteral("<id>%1</id><input><type>equirectangular</type></input>%2").arg(id, elements);
}

// "@patch:<pan>", "@image", "@sound", "@flare": elements made here and
// added to the node through the controller (then the history is emptied).
inline QString patchXml(double pan, double)
{
    return QStringLiteral("@patch:%1").arg(pan);
}

inline FhPanoramaElement *made(const QString &token)
{
    if (token.startsWith(QStringLiteral("@patch"))) {
        auto *patch = new FhPanoramaElementPatch;
        patch->setPan(token.section(QLatin1Char(':'), 1).toDouble());
        patch->setFov(20);
        patch->setFilename(QStringLiteral("p.psd"));
        return patch;
    }
    if (token == QLatin1String("@flare")) {
        auto *flare = new FhPanoramaElementPinnedLensflare;
        flare->setId(QStringLiteral("Lensflare01"));
        return flare;
    }
    auto *media = new FhPanoramaElementPinnedMedia;
    media->setId(QStringLiteral("Element01"));
    media->setMediaKind(token == QLatin1String("@sound") ? 0 : 2);
    media->setFov(token == QLatin1String("@sound") ? 30 : 10);
    return media;
}

inline bool openScene(Scene &scene, const QString &elements)
{
    if (!elements.startsWith(QLatin1Char('@')))
        return scene.open({QStringLiteral("<id>node1</id><input><type>equirectangular</type></input>%1").arg(elements)},
                          QStringLiteral("node1"));
    if (!scene.open({QStringLiteral("<id>node1</id><input><type>equirectangular</type></input>")},
                    QStringLiteral("node1")))
        return false;
    scene.controller.slotCreatePanoramaElement(scene.node(), QStringLiteral("Add"), made(elements), false);
    scene.project()->setActivePanoramaElement(nullptr, true);
    scene.viewer->setViewerTool(ToolSelect);
    scene.controller.clearUndoStack();
    return true;
}

// Answers the file dialogs of the view with a fixed name.
class DialogServices : public FhApplicationServices
{
public:
    QString buildRevision() const override { return QStringLiteral("1"); }
    int units() const override { return 0; }
    bool chooseFile(const FhFileDialogRequest &request, QString &answer) override
    {
        captions << request.caption;
        answer = file;
        return true;
    }
    QString file;
    QStringList captions;
};

inline FhOptimizerMediaElement exactRectangle()
{
    FhOptimizerMediaElement v;
    v.mediaSize = QSizeF(200, 100);
    v.pan = 20;
    v.tilt = 10;
    v.fov = 40;
    v.rotX = 5;
    v.rotY = -8;
    v.rotZ = 12;
    v.stretch = 1.2;
    for (int i = 0; i < 4; ++i) {
        const double x = (i == 0 || i == 3) ? -100 : 100;
        const double y = (i == 0 || i == 1) ? 50 * 1.2 : -50 * 1.2;
        double d[3];
        v.cornerDirection(x, y, 0, d);
        v.targetCorners[size_t(i)] = {d[0], d[1], d[2]};
    }
    return v;
}

// A hotspot with a tooltip of its own, named after its id.
class TippedHotspot : public FhPanoramaElementPointHotspot
{
public:
    QFrame *infoWidget(HlvPanoramaProjectSPtr) override
    {
        auto *frame = new QFrame(nullptr, Qt::ToolTip);
        frame->setObjectName(id());
        return frame;
    }
};

class OtherValues : public FhOptimizerValues
{
public:
    double evaluate(bool) override { return cost = 7; }
    void mutate(double) override {}
    FhOptimizerValues *clone() const override { return new OtherValues(*this); }
    void copyFrom(const FhOptimizerValues *) override {}
};

class PanoramaViewerEditingTest : public QObject
{
protected:
    QTemporaryDir m_settings;
    DialogServices m_services;
};
