#pragma once
// The text helpers of the shader and kernel emitters of the remap steps: how
// numbers are printed and how blocks are indented and wrapped. The emitted
// text is a format the viewer and kernel hosts compile unchanged.

#include <QByteArray>
#include <QStringList>
#include <initializer_list>

// The value with 10 significant digits (%g), ".0" added when it has no ".".
QByteArray xfmGlslNumber(double value);
// The GLSL form followed by "f".
QByteArray xfmKernelNumber(double value);
// The value with the given significant digits (%g), nothing added.
QByteArray xfmPlainNumber(double value, int digits);
// Every line one tab further in.
QByteArray xfmIndent(const QByteArray &text);
// An if-block on condition (with an else part when otherwise is not empty);
// with an empty condition just the indented body.
QByteArray xfmWrap(const QByteArray &condition, const QByteArray &body, const QByteArray &otherwise);
// Each line followed by a newline.
QByteArray xfmLines(std::initializer_list<QByteArray> lines);
// Reports an emitter called in a state it does not handle.
void xfmWrongShaderState();
// Adds a uniform declaration unless the list has it already: a shader may
// declare a uniform once only, and two steps can share one.
void xfmAddUniform(QStringList &uniforms, const QString &declaration);
