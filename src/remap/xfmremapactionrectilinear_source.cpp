// Shader and kernel text of the rectilinear step.

#include "xfmremapactionrectilinear.h"
#include "xfmshadertext.h"

// The state tells which half of the projection is wanted, and it is advanced here so that the next
// step in the chain emits text for the following stage. The two halves use differently named
// uniforms, so one shader can hold both with separate distances.
QByteArray XfmRemapActionRectilinear::glslSource(XfmShaderState &state) const
{
    if (state.state == XfmStateDestination) {
        state.state = XfmStateDirection;
        xfmAddUniform(state.uniforms, QStringLiteral("uniform float rectDstDistance;"));
        return xfmLines({"// Dst -> Direction: Rectilinear", "direction.x=dst.x*rectDstDistance;",
                         "direction.y=dst.y*rectDstDistance;", "direction.z=-1.0;", "direction.w=0.0;",
                         "direction=normalize(direction);"});
    }
    if (state.state == XfmStateDirection) {
        state.state = XfmStateSource;
        xfmAddUniform(state.uniforms, QStringLiteral("uniform float rectSrcDistance;"));
        // Directions in front have a negative z, so iz is negative and the minus on x restores its
        // sign: with distance 1, (0.5, 0.5, -1) gives iz = -1 and src = (0.5, -0.5).
        return xfmLines({"// Direction -> Src: Rectilinear", "float iz=1.0/(direction.z * rectSrcDistance);",
                         "src.x=-direction.x*iz;", "src.y= direction.y*iz;"});
    }
    xfmWrongShaderState();
    return QByteArray();
}

// Unlike the shader text, which reads its distance from a uniform, the kernel text has m_t written
// into it as a number, so a changed m_t needs newly generated text.
QByteArray XfmRemapActionRectilinear::kernelSource(int &state) const
{
    if (state == XfmStateDestination) {
        state = XfmStateDirection;
        return xfmWrap("pixelValid",
                       xfmLines({"// Dst -> Direction: Rectilinear", "float const distance=" + xfmKernelNumber(m_t) + ";",
                                 "direction=normalize((float4)(dst.x*distance,dst.y*distance,-1,0));"}),
                       QByteArray());
    }
    if (state == XfmStateDirection) {
        state = XfmStateSource;
        return xfmWrap("pixelValid",
                       xfmLines({"// Direction -> Src: Rectilinear", "float const distance=" + xfmKernelNumber(m_t) + ";",
                                 "float iz=1.0f/(direction.z * distance);",
                                 "src=(float2)(-direction.x*iz,direction.y*iz);"}),
                       QByteArray());
    }
    xfmWrongShaderState();
    return QByteArray();
}
