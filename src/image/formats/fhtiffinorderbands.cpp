/*
 * Counts the missing rows of each 512-row band and uses the counts to keep a pool of decoding
 * threads and the calling thread in step. Jobs report rows through doneRange(), which lowers the
 * counts; run() sleeps until the next band's count is used up, hands the band on and so moves the
 * window that lets waiting threads take further jobs. One mutex guards counts, window and stop
 * flag, and one condition variable wakes both sides.
 */
#include "fhtiffinorderbands.h"

#include "fhthreadstart.h"

#include <algorithm>
#include <thread>

FhTiffInOrderBands::FhTiffInOrderBands(int height, int ahead, int threads)
    : m_left(size_t((height + 511) / 512))
    , m_height(height)
    , m_ahead(ahead)
    , m_threads(std::max(ahead, threads))
{
    for (size_t i = 0; i < m_left.size(); ++i)
        m_left[i] = qMin(512, height - int(i) * 512);
}

void FhTiffInOrderBands::doneRange(int firstRow, int rows)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (rows > 0) {
            // A range may cross bands: 20 rows from row 500 take 12 from band 0 and 8 from band 1.
            const int n = qMin(rows, 512 - (firstRow & 511));
            m_left[size_t(firstRow >> 9)] -= n;
            firstRow += n;
            rows -= n;
        }
    }
    m_changed.notify_all();
}

bool FhTiffInOrderBands::run(int count, const std::function<int(int)> &firstRow, const std::function<void(int)> &job,
                             const std::function<bool(int)> &handOn)
{
    int next = 0;
    auto decode = [&] {
        for (;;) {
            int i = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Jobs are taken in order, so one out of reach holds back those behind it; with
                // ahead 2 and nothing handed on, only first rows below 1024 pass.
                m_changed.wait(lock, [&] {
                    return m_stopped || next >= count || (firstRow(next) >> 9) < m_handedOn + m_ahead;
                });
                if (m_stopped || next >= count)
                    return;
                i = next++;
            }
            job(i);
        }
    };
    std::vector<std::thread> pool;
    for (int k = 0; k < m_threads; ++k) {
        // A thread the system refuses leaves the others the strips.
        std::thread decoder = FhThreadStart::make(decode);
        if (!decoder.joinable())
            break;
        pool.push_back(std::move(decoder));
    }
    bool ok = !pool.empty();
    for (int band = 0; band < int(m_left.size()) && ok; ++band) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopped || m_left[size_t(band)] <= 0; });
            ok = !m_stopped;
        }
        // Runs without the lock, so that the threads can go on decoding meanwhile.
        ok = ok && handOn(band);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_handedOn = band + 1;
            if (!ok)
                m_stopped = true;
        }
        m_changed.notify_all();
    }
    // The threads use next and the callbacks by reference, so they must end before this call does.
    for (std::thread &t : pool)
        t.join();
    return ok;
}

void FhTiffInOrderBands::fail()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}
