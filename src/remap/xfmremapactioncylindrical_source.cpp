// Shader and kernel text of the cylindrical step.

#include "xfmremapactioncylindrical.h"
#include "xfmshadertext.h"

// Writes the cylindrical step as program text, in GLSL or for a kernel, instead of computing it.
// The incoming state selects the text for destination to direction or direction to source, and is
// moved on so that the next step continues from there. The angle scales are printed into the text
// as constants, so text made before a change of field of view keeps the old value.
QByteArray XfmRemapActionCylindrical::glslSource(XfmShaderState &state) const
{
    if (state.state == XfmStateDestination) {
        state.state = XfmStateDirection;
        return xfmLines({"// Dst -> Direction: Cylindrical", "float hfovr=" + xfmGlslNumber(m_a) + ";",
                         "float ph=hfovr * dst.x;", "float ro=hfovr / PI * atan(float(dst.y*PI));", "float cro=cos(ro);",
                         "direction.x=sin(ph) * cro;", "direction.y=-sin(ro);", "direction.z=-cos(ph) * cro;",
                         "direction.w=0.0;"});
    }
    if (state.state == XfmStateDirection) {
        state.state = XfmStateSource;
        // For a unit direction tan(asin(y)) is the tangent of the latitude: y = 0.6 gives 0.75. It
        // grows without bound towards the poles.
        return xfmLines({"// Direction -> Src: Cylindrical", "float ihfovr=" + xfmGlslNumber(m_ia) + ";",
                         "src.x=ihfovr * atan(float(direction.x),float(-direction.z));",
                         "src.y=-ihfovr *tan(asin(direction.y));"});
    }
    xfmWrongShaderState();
    return QByteArray();
}

QByteArray XfmRemapActionCylindrical::kernelSource(int &state) const
{
    if (state == XfmStateDestination) {
        state = XfmStateDirection;
        // The pixelValid condition with an empty alternative leaves pixels alone that an earlier
        // step has ruled out. With hfovr = pi, dst (0.5, 0) gives ph = pi / 2 and the direction
        // (1, 0, 0).
        return xfmWrap("pixelValid",
                       xfmLines({"// Dst -> Direction: Cylindrical", "float const hfovr=" + xfmKernelNumber(m_a) + ";",
                                 "float ph=hfovr * dst.x;", "float ro=hfovr / PI * atan(dst.y*PI);", "float cro=cos(ro);",
                                 "direction=(float4)(sin(ph) * cro,-sin(ro),-cos(ph) * cro,1);"}),
                       QByteArray());
    }
    if (state == XfmStateDirection) {
        state = XfmStateSource;
        return xfmWrap("pixelValid",
                       xfmLines({"// Direction -> Src: Cylindrical", "float const ihfovr=" + xfmKernelNumber(m_ia) + ";",
                                 "src.x=ihfovr * atan2(direction.x, -direction.z);",
                                 "src.y=-ihfovr * tan(asin(direction.y));"}),
                       QByteArray());
    }
    xfmWrongShaderState();
    return QByteArray();
}
