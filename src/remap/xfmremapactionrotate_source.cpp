// Shader and kernel text of the rotation step.

#include "xfmremapactionrotate.h"
#include "xfmshadertext.h"

QByteArray XfmRemapActionRotate::glslSource(XfmShaderState &state) const
{
    xfmAddUniform(state.uniforms, QStringLiteral("uniform mat4 matRotate;"));
    return xfmLines({"direction=direction*matRotate;"});
}

QByteArray XfmRemapActionRotate::kernelSource(int &) const
{
    return xfmWrap("pixelValid",
                   xfmLines({"// Direction: Rotate", "float4 tmp=direction;",
                             "direction.x=tmp.x*m[0] + tmp.y*m[1] + tmp.z* m[2];",
                             "direction.y=tmp.x*m[4] + tmp.y*m[5] + tmp.z* m[6];",
                             "direction.z=tmp.x*m[8] + tmp.y*m[9] + tmp.z*m[10];"}),
                   QByteArray());
}

QStringList XfmRemapActionRotate::kernelParameters() const
{
    // The forward matrix, row-major in a float16 (3x3 part at 0-2, 4-6, 8-10).
    return {QStringLiteral("float16 m")};
}
