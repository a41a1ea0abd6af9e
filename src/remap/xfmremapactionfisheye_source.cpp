// Shader and kernel text of the fisheye step.

#include "xfmremapactionfisheye.h"
#include "xfmshadertext.h"

// Emits the fisheye step as GLSL or kernel text, picking the half of the mapping by the incoming
// state and advancing that state. The two languages get the angle factor differently: the GLSL
// text reads it from the uniform fisheyeDistance, which has to be set when the shader runs, while
// the kernel text has m_f printed into it and must be rebuilt when the field changes.
QByteArray XfmRemapActionFisheye::glslSource(XfmShaderState &state) const
{
    if (state.state == XfmStateDestination) {
        state.state = XfmStateDirection;
        xfmAddUniform(state.uniforms, QStringLiteral("uniform float fisheyeDistance;"));
        return xfmIndent(xfmLines({"float r,ph,ro;", "r=length(dst)*0.5;", "ro=atan(float(dst.x),float(-dst.y));",
                                   "ph=r * fisheyeDistance;", "direction.x= sin(ph) * sin(ro);",
                                   "direction.y=-sin(ph) * cos(ro);", "direction.z=-cos(ph);", "direction.w=0.0;",
                                   "direction=normalize(direction);"}));
    }
    if (state.state == XfmStateDirection) {
        state.state = XfmStateSource;
        // Declared in this branch as well, since a chain may use the fisheye just as a source.
        xfmAddUniform(state.uniforms, QStringLiteral("uniform float fisheyeDistance;"));
        // The zero test keeps the axis, where r is 0, away from the division by r in the
        // alternative.
        return xfmIndent(xfmLines({"float r,ph,rn;", "r=length(direction.xy);"})
                         + xfmWrap("r==0.0", xfmLines({"src=vec2(0.0,0.0);"}),
                                   xfmLines({"ph=acos(-direction.z);", "rn=2.0 / fisheyeDistance * ph / r;",
                                             "src.x=rn *  direction.x;", "src.y=rn * -direction.y;"})));
    }
    xfmWrongShaderState();
    return QByteArray();
}

QByteArray XfmRemapActionFisheye::kernelSource(int &state) const
{
    // Built before the state test because both branches insert it.
    const QByteArray angle = xfmPlainNumber(m_f, 10);
    if (state == XfmStateDestination) {
        state = XfmStateDirection;
        return xfmWrap("pixelValid",
                       xfmLines({"float r,ph,ro;", "float2 ind;", "ind=dst*0.5f;", "r=length(ind);",
                                 "ro=atan2(ind.x,-ind.y);", "ph=r * " + angle + ";",
                                 "direction=(float4)(sin(ph) * sin(ro),sin(ph) * cos(ro),-cos(ph),1);"}),
                       QByteArray());
    }
    if (state == XfmStateDirection) {
        state = XfmStateSource;
        // The kernel also drops pixels whose rn, the image distance divided by r, exceeds 2. For
        // 180 degrees an angle of 2.5 has r = 0.598 and rn = 2.66 and is dropped, while pi / 2
        // gives rn = 1 and stays. pixelValid is cleared there but not set, so earlier rejections
        // stand.
        return xfmWrap("pixelValid",
                       xfmLines({"float r,ph,rn;", "r=length(direction.xy);"})
                           + xfmWrap("r==0.0f", xfmLines({"src=(float2)(0,0);"}),
                                     xfmLines({"ph=acos(-direction.z);", "rn=2.0 / " + angle + " * ph / r;",
                                               "if (rn>2.0) pixelValid=false;",
                                               "src=rn * (float2)(direction.x,-direction.y);"})),
                       QByteArray());
    }
    xfmWrongShaderState();
    return QByteArray();
}
