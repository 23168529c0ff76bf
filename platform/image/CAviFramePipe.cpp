// CAviFramePipe: two frame buffers between the caller and a writing thread; the caller fills
// one while the thread writes the other.
#include "platform/image/CAviFramePipe.h"

CAviFramePipe::CAviFramePipe(CAviWriter& writer) : m_writer(writer)
{
    m_threaded = m_thread.Start([this](CThread&) { Work(); });
}

CAviFramePipe::~CAviFramePipe()
{
    (void)Finish();
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.Join();
}

std::vector<std::uint8_t>& CAviFramePipe::NextBuffer()
{
    if (!m_threaded)
        return m_frames[0].pixels;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending < 2; });
    m_filling = (m_first + m_pending) % 2;
    return m_frames[m_filling].pixels;
}

CAviWriter::Result CAviFramePipe::Submit(bool rgb, int copies)
{
    if (!m_threaded)
    {
        m_frames[0].rgb = rgb;
        m_frames[0].copies = copies;
        if (m_result == CAviWriter::Result::Ok)
            m_result = Write(m_frames[0]);
        return m_result;
    }
    std::unique_lock lock(m_mutex);
    // The buffer is the caller's until it is handed over, and NextBuffer gave a free one.
    m_frames[m_filling].rgb = rgb;
    m_frames[m_filling].copies = copies;
    if (m_result == CAviWriter::Result::Ok)
        ++m_pending;
    const CAviWriter::Result result = m_result;
    lock.unlock();
    m_changed.notify_all();
    return result;
}

CAviWriter::Result CAviFramePipe::GetResult() const
{
    const std::lock_guard lock(m_mutex);
    return m_result;
}

CAviWriter::Result CAviFramePipe::Finish()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending == 0; });
    return m_result;
}

CAviWriter::Result CAviFramePipe::Write(const TFrame& frame)
{
    return frame.rgb ? m_writer.WriteRgbFrame(frame.pixels.data(), frame.copies)
                     : m_writer.WriteFrame(frame.pixels.data(), frame.copies);
}

void CAviFramePipe::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [this] { return m_stop || m_pending > 0; });
        if (m_stop)
            return;
        // The oldest frame stays counted, its buffer untouched by the caller, until written.
        const TFrame& frame = m_frames[m_first];
        if (m_result == CAviWriter::Result::Ok)
        {
            lock.unlock();
            CAviWriter::Result result = CAviWriter::Result::EncodeError;
            try
            {
                result = Write(frame);
            }
            catch (...)
            {
                // Nothing leaves the thread; no memory for a picture is a picture not made.
            }
            lock.lock();
            m_result = result;
        }
        m_first = (m_first + 1) % 2;
        --m_pending;
        m_changed.notify_all();
    }
}
