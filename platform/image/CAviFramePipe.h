// CAviFramePipe: a film's frames encoded and written on a thread of their own, so that the
// next frame can be made while the last one is encoded. The frames reach the writer in the
// order they are handed over and the writer is called as the caller would call it in line:
// the film is byte for byte the same, a failed write stops the frames after it, and a film
// cut short keeps the frames handed over before the cut.
#pragma once

#include "platform/CThread.h"
#include "platform/image/CAviWriter.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class CAviFramePipe
{
public:
    /// Writes through `writer`, which belongs to the pipe until Finish: on a thread of its own
    /// when one can be made, else each frame in line as it is handed over.
    explicit CAviFramePipe(CAviWriter& writer);
    /// Writes what was handed over (as Finish does) and ends the thread.
    ~CAviFramePipe();
    CAviFramePipe(const CAviFramePipe&) = delete;
    CAviFramePipe& operator=(const CAviFramePipe&) = delete;

    /// The buffer to fill with the next frame's pixels, as WriteRgbFrame or WriteFrame of the
    /// writer take them. Waits while both buffers hold frames not yet written.
    std::vector<std::uint8_t>& NextBuffer();
    /// Hands the buffer NextBuffer gave over, to be written `copies` times through
    /// WriteRgbFrame when `rgb`, else WriteFrame. Returns the result of the first write that
    /// failed so far (Ok while none has); after a failure, frames are dropped unwritten.
    CAviWriter::Result Submit(bool rgb, int copies = 1);
    /// The first failure so far (Ok while none), without waiting.
    CAviWriter::Result GetResult() const;
    /// Waits until every frame handed over is written or dropped; the writer is the caller's
    /// again until the next Submit. The first failure's result, or Ok.
    CAviWriter::Result Finish();
    /// Whether the frames are written on a thread of their own.
    bool IsThreaded() const { return m_threaded; }

private:
    struct TFrame
    {
        std::vector<std::uint8_t> pixels;
        bool rgb = true;
        int copies = 1;
    };

    void Work();
    /// Writes one frame unless an earlier one failed; the writer's own result.
    CAviWriter::Result Write(const TFrame& frame);

    CAviWriter& m_writer;
    TFrame m_frames[2];
    /// The frame NextBuffer gave and Submit hands over.
    int m_filling = 0;
    /// Frames handed over and not yet written, the oldest at m_first.
    int m_first = 0;
    int m_pending = 0;
    CAviWriter::Result m_result = CAviWriter::Result::Ok;
    bool m_stop = false;
    bool m_threaded = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    CThread m_thread;
};
