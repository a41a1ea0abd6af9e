// Shader text of the stereographic step (destination only).

#include "xfmremapactionstereographic.h"
#include "xfmshadertext.h"

// Handles the destination half alone; in any other state it reports the error, leaves the state
// untouched and returns no text. The stereoDistance uniform takes the place that m_t has in apply.
QByteArray XfmRemapActionStereographic::glslSource(XfmShaderState &state) const
{
    if (state.state != XfmStateDestination) {
        xfmWrongShaderState();
        return QByteArray();
    }
    state.state = XfmStateDirection;
    xfmAddUniform(state.uniforms, QStringLiteral("uniform float stereoDistance;"));
    return xfmIndent(xfmLines({"float n;", "vec2 ind;", "ind=dst*stereoDistance;", "n=1.0 + ind.x*ind.x + ind.y*ind.y;",
                               "direction.x=2.0*ind.x/n;", "direction.y=2.0*ind.y/n;", "direction.z=(n-2.0)/n; ",
                               "direction.w=0.0;", "direction=normalize(direction);"}));
}
