// Shader text of the blend of two steps.

#include "xfmremapactioncombine.h"
#include "xfmshadertext.h"

QByteArray XfmRemapActionCombine::glslSource(XfmShaderState &state) const
{
    m_a->setContext(context());
    m_b->setContext(context());
    const int before = state.state;
    QByteArray first = m_a->glslSource(state);
    state.state = before;
    QByteArray second = m_b->glslSource(state);
    first.replace("direction", "direction1");
    second.replace("direction", "direction2");
    xfmAddUniform(state.uniforms, QStringLiteral("uniform float directionBlend;"));
    // Each part in its own block: both steps may declare the same locals
    // (hfovr, ph, ro), which one scope would refuse.
    return xfmLines({"vec4 direction1;", "vec4 direction2;", "{"}) + first + xfmLines({"}", "{"}) + second
           + xfmLines({"}", "direction=normalize(mix(direction1, direction2,1.0-directionBlend));"});
}
