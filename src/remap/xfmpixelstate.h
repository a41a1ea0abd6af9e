#pragma once
// The records a remap chain hands from step to step: XfmPixelState for one
// pixel (the scalar walk, the backward walk and the tests), XfmPixelBatch for
// a run of pixels of one destination row (the workers), and XfmShaderState
// for the shader text of the viewer. Each worker owns its own records.

#include <QStringList>

// What a record holds at the moment; every step reads and advances it.
enum XfmState : int {
    XfmStateDestination = 1, // a destination 2-D position (dstX, dstY)
    XfmStateDirection = 2,   // a 3-D direction
    XfmStateSource = 3,      // a source 2-D position (srcX, srcY, srcFace)
};

struct XfmPixelState
{
    int state = XfmStateDestination;
    double dstX = 0.0;
    double dstY = 0.0;
    double srcX = 0.0;
    double srcY = 0.0;
    int dstFace = 0;
    int srcFace = 0;
    float weight = 1.0f;
    float direction[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Structure of arrays so that every step runs one tight loop per run of
// pixels instead of one virtual call per pixel. All lanes share state and
// dstFace; a lane whose valid flag is 0 was rejected by an earlier step and
// its values carry no meaning.
struct XfmPixelBatch
{
    static constexpr int Capacity = 512;

    int state = XfmStateDestination;
    int count = 0;
    int dstFace = 0;
    alignas(64) float dstX[Capacity];
    alignas(64) float dstY[Capacity];
    alignas(64) float dirX[Capacity];
    alignas(64) float dirY[Capacity];
    alignas(64) float dirZ[Capacity];
    alignas(64) float srcX[Capacity];
    alignas(64) float srcY[Capacity];
    alignas(64) float weight[Capacity];
    alignas(64) int srcFace[Capacity];
    alignas(64) int valid[Capacity];

    // Destination positions are set by the caller; this clears the rest.
    void begin(int lanes, int face)
    {
        state = XfmStateDestination;
        count = lanes;
        dstFace = face;
        for (int i = 0; i < lanes; ++i) {
            weight[i] = 1.0f;
            valid[i] = 1;
            srcFace[i] = 0;
        }
    }
};

struct XfmShaderState
{
    int state = XfmStateDestination;
    QStringList uniforms;
};
