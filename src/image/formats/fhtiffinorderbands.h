#pragma once
// The strips or tiles of a picture whose bands go to a band observer as they
// come: jobs in the order of their rows decode on a few threads (several on
// the pieces of one band), none more than `ahead` bands past the last band
// handed on, and the calling thread
// hands each band on (top to bottom) once all its rows are in. So only the
// bands in flight are held, not the picture.

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class FhTiffInOrderBands
{
public:
    // threads: at least ahead.
    FhTiffInOrderBands(int height, int ahead, int threads = 0);

    // Rows of any range are in.
    void doneRange(int firstRow, int rows);

    // Runs job(i) for i < count on the threads, job i only once the band
    // of its first row firstRow(i) is within reach, and calls handOn(band)
    // here for every band in turn; handOn false (a failure, a cancel) or a
    // job's fail() stops the run. False when it was stopped.
    bool run(int count, const std::function<int(int)> &firstRow, const std::function<void(int)> &job,
             const std::function<bool(int)> &handOn);

    // A job failed: the run stops.
    void fail();

    int lastRowOf(int band) const { return qMin(band * 512 + 511, m_height - 1); }

private:
    std::vector<int> m_left;
    int m_height;
    int m_ahead;
    int m_threads;
    int m_handedOn = 0;
    bool m_stopped = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
