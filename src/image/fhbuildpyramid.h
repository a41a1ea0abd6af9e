#pragma once
// Computes the pyramid levels of a tiled image (each level the previous one
// reduced by 2 x 2 averaging), one destination tile per job, on worker threads.
// FhBuildPyramidTask hands out the tiles of one level at a time (a complete
// image); FhBuildPyramidTaskQueue is fed while a codec reads band by band
// (rowDone) and queues a tile as soon as all its children are final. The task
// owns its threads; the threads only borrow the image and the task. Each has
// its own header; this one gathers them for the codecs.

#include "fhbuildpyramidtask.h"
#include "fhbuildpyramidtaskqueue.h"
#include "fhbuildpyramidthread.h"
