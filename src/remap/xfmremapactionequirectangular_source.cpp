// Shader and kernel text of the equirectangular step.

#include "xfmremapactionequirectangular.h"
#include "xfmshadertext.h"

// Produces the equirectangular step as GLSL or kernel text, with the same formulas as the compiled
// code, so a change to the mapping has to be made in all of them. The incoming state chooses the
// half of the mapping and is advanced for the next step in the chain. The angle scale is written
// into the text as a constant, so the text has to be built again after the field of view changes.
QByteArray XfmRemapActionEquirectangular::glslSource(XfmShaderState &state) const
{
    if (state.state == XfmStateDestination) {
        state.state = XfmStateDirection;
        // "direction.w=0.0": GLSL ES 1.00 and GLSL 1.10 have no implicit int
        // to float conversion, so a bare 0 would not compile there.
        return xfmLines({"// Dst -> Direction: Equirectangular", "float hfovr=" + xfmGlslNumber(m_a) + ";",
                         "float ph=hfovr * dst.x;", "float ro=hfovr * dst.y;", "float cro=cos(ro);",
                         "direction.x=sin(ph) * cro;", "direction.y=-sin(ro);", "direction.z=-cos(ph) * cro;",
                         "direction.w=0.0;"});
    }
    // With a field of 180 degrees ihfovr is 2 / pi, so the direction (1, 0, 0), at longitude pi /
    // 2, lands on src.x = 1, the right edge.
    if (state.state == XfmStateDirection) {
        state.state = XfmStateSource;
        return xfmLines({"// Direction -> Src: Equirectangular", "float ihfovr=" + xfmPlainNumber(m_ia, 6) + ";",
                         "src.x= ihfovr * atan(float(direction.x), float(-direction.z));",
                         "src.y=-ihfovr * asin(direction.y);"});
    }
    // A state that is neither destination nor direction has no text; if the call returns, the
    // caller gets an empty array and an unchanged state.
    xfmWrongShaderState();
    return QByteArray();
}

QByteArray XfmRemapActionEquirectangular::kernelSource(int &state) const
{
    if (state == XfmStateDestination) {
        state = XfmStateDirection;
        return xfmWrap("pixelValid",
                       xfmLines({"// Dst -> Direction: Equirectangular", "float const hfovr=" + xfmKernelNumber(m_a) + ";",
                                 "float ph=hfovr * dst.x;", "float ro=hfovr * dst.y;", "float cro=cos(ro);",
                                 "direction=(float4)(sin(ph) * cro,-sin(ro),-cos(ph) * cro,0);"}),
                       QByteArray());
    }
    if (state == XfmStateDirection) {
        state = XfmStateSource;
        // asin needs direction.y within -1..1, so this text relies on a unit direction from the
        // steps before it. Pixels with pixelValid unset skip it.
        return xfmWrap("pixelValid",
                       xfmLines({"// Direction -> Src: Equirectangular",
                                 "float const ihfovr=" + xfmKernelNumber(m_ia) + ";",
                                 "src.x= ihfovr * atan2(direction.x, -direction.z);",
                                 "src.y=-ihfovr * asin(direction.y);"}),
                       QByteArray());
    }
    xfmWrongShaderState();
    return QByteArray();
}
