#include "fhtargetviewer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

void FhTargetViewer::paintGL()
{
    GlPanoViewer::paintGL();
    // Before the view is initialised there are no functions to draw with.
    if (!gl)
        return;
    drawCenterCross(QColor(127, 127, 127, 255));
    // Fixed-function texturing only exists outside OpenGL ES; there the
    // shaders sample textures without it.
    if (context() && !context()->isOpenGLES())
        gl->glEnable(GL_TEXTURE_2D);
}

void FhTargetViewer::setFovMode(int mode)
{
    if (mode < 0 || mode > 2 || mode == m_fovMode)
        return;
    m_fovMode = mode;
    markDirty();
}
