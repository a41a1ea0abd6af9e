#pragma once
// The editor view on a real project and controller, wired as the project
// window wires them, shown at 640 x 480 and looking at a known direction;
// helpers find the widget point of a panorama position and read the undo
// history.

#include "controllertestfixture.h"
#include "fhpanoramaviewer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>

namespace EditorFixture {

using namespace ControllerFixture;

inline void wireEditing(FhPanoProjectController &controller, FhPanoramaViewer &viewer)
{
    HlvPanoramaProject *project = controller.project().data();
    QObject::connect(project, &HlvPanoramaProject::afterCurrentNodeChanged, &viewer,
                     &FhPanoramaViewer::currentNodeChanged);
    QObject::connect(project, &HlvPanoramaProject::inputTypeChanged, &viewer, &FhPanoramaViewer::inputTypeChanged);
    QObject::connect(project, &HlvPanoramaProject::currentViewChanged, &viewer, &FhPanoramaViewer::setCurrentView);
    QObject::connect(project, &HlvPanoramaProject::currentProjectionChanged, &viewer,
                     &FhPanoramaViewer::setCurrentProjection);
    QObject::connect(project, &HlvPanoramaProject::activePanoramaElementChanged, &viewer,
                     [&viewer](FhPanoramaElement *el, bool) { viewer.activePanoramaElementChanged(el); });
    QObject::connect(&viewer, &FhPanoramaViewer::signalSwitchToNode, &controller,
                     &FhPanoProjectController::slotPanoSelectedId);
    QObject::connect(&viewer, &FhPanoramaViewer::signalCreatePanoramaElement, &controller,
                     qOverload<FhPanoramaNodeSPtr, QString, FhPanoramaElement *, bool>(
                         &FhPanoProjectController::slotCreatePanoramaElement));
    QObject::connect(&viewer, &FhPanoramaViewer::signalModifyPanoramaElement, &controller,
                     &FhPanoProjectController::slotModifyPanoramaElement);
    QObject::connect(&viewer, &FhPanoramaViewer::signalDeletePanoramaElement, &controller,
                     &FhPanoProjectController::slotDeletePanoramaElement);
    QObject::connect(&viewer, &FhPanoramaViewer::signalBeginUndoMacro, &controller,
                     &FhPanoProjectController::slotBeginUndoMacro);
    QObject::connect(&viewer, &FhPanoramaViewer::signalEndUndoMacro, &controller,
                     &FhPanoProjectController::slotEndUndoMacro);
    QObject::connect(&viewer, &FhPanoramaViewer::signalModifyInput, &controller,
                     &FhPanoProjectController::slotModifyInput);
    QObject::connect(&viewer, &FhPanoramaViewer::signalModifyViewingParameters, &controller,
                     &FhPanoProjectController::slotModifyViewingParameters);
    viewer.currentNodeChanged();
}

// A shown view on the controller's project, looking at pan 0, tilt 0, fov 70.
struct Scene
{
    FhPanoProjectController controller;
    std::unique_ptr<FhPanoramaViewer> viewer;

    bool open(const QStringList &bodies, const QString &nodeId)
    {
        if (!loadTour(controller, bodies))
            return false;
        viewer = std::make_unique<FhPanoramaViewer>(controller.project(), nullptr);
        wireEditing(controller, *viewer);
        viewer->resize(640, 480);
        viewer->show();
        if (!QTest::qWaitForWindowExposed(viewer.get()))
            return false;
        controller.slotPanoSelectedId(nodeId);
        look(0, 0, 70);
        controller.clearUndoStack();
        return true;
    }
    void look(double pan, double tilt, double fov)
    {
        controller.project()->setCurrentView(pan, tilt, fov);
        viewer->setCurrentView(pan, tilt, fov);
    }
    HlvPanoramaProjectSPtr project() const { return controller.project(); }
    FhPanoramaNodeSPtr node() const { return controller.project()->currentNode(); }
    QPoint at(double pan, double tilt) const
    {
        QPointF s;
        viewer->panoramaToScreen(pan, tilt, false, false, s);
        return s.toPoint();
    }
    FhPanoramaElement *element(const QString &id) const
    {
        for (FhPanoramaElement *el : node()->elements())
            if (el->id() == id)
                return el;
        return nullptr;
    }
};

// A move with the buttons held and keyboard modifiers, as the window system sends it.
inline void moveTo(QWidget *w, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, buttons,
                     modifiers);
    QApplication::sendEvent(w, &move);
}

// A double-click as the window system delivers it: press, release, the
// double-click event (which the view also takes as a press), release.
inline void doubleClick(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(w, Qt::LeftButton, modifiers, pos);
    QTest::mouseRelease(w, Qt::LeftButton, modifiers, pos);
    QTest::mouseDClick(w, Qt::LeftButton, modifiers, pos);
    QTest::mouseRelease(w, Qt::LeftButton, modifiers, pos);
}

} // namespace EditorFixture
