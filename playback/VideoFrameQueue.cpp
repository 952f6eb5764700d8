/*
 * Holds up to Capacity decoded pictures between the decoder thread and the window's thread, under
 * one mutex with two condition variables. m_space wakes a pusher when frames are popped or
 * flushed, and m_arrived wakes a thread waiting for a picture or an end. Each frame and end marker
 * carries a serial. Flush moves to a new serial, so a push, wait or end for an older one returns
 * false or is dropped. Abort wakes every waiter for good.
 */
#include "playback/VideoFrameQueue.h"

bool VideoFrameQueue::WaitForRoom(int serial) {
    std::unique_lock lock(m_mutex);
    return WaitForRoomLocked(lock, serial);
}

bool VideoFrameQueue::WaitForRoomLocked(std::unique_lock<std::mutex>& lock, int serial) {
    m_space.wait(
        lock, [&] { return m_aborted || serial != m_serial || int(m_frames.size()) < Capacity; });
    // Waking for a new serial or an abort is not room: the caller must drop its frame.
    return !m_aborted && serial == m_serial;
}

bool VideoFrameQueue::Push(VideoFrame frame) {
    {
        std::unique_lock lock(m_mutex);
        if (!WaitForRoomLocked(lock, frame.serial))
            return false;
        m_frames.push_back(std::move(frame));
    }
    // Notified, and m_pushed called, only after the lock is let go, so the callback can call Peek
    // or Pop without blocking on the same mutex.
    m_arrived.notify_all();
    m_pushed();
    return true;
}

void VideoFrameQueue::EndOfStream(int serial) {
    {
        std::lock_guard lock(m_mutex);
        if (serial != m_serial)
            return;
        m_endedSerial = serial;
    }
    m_arrived.notify_all();
    m_pushed();
}

bool VideoFrameQueue::Peek(qint64& position, int& serial) const {
    std::lock_guard lock(m_mutex);
    if (m_frames.empty())
        return false;
    position = m_frames.front().position;
    serial = m_frames.front().serial;
    return true;
}

VideoFrame VideoFrameQueue::Pop() {
    VideoFrame frame;
    {
        std::lock_guard lock(m_mutex);
        if (m_frames.empty())
            return frame;
        frame = std::move(m_frames.front());
        m_frames.pop_front();
    }
    m_space.notify_all();
    return frame;
}

bool VideoFrameQueue::Ended(int serial) const {
    std::lock_guard lock(m_mutex);
    return m_endedSerial == serial && m_frames.empty();
}

bool VideoFrameQueue::WaitForPicture(int serial, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_arrived.wait_for(lock, timeout, [&] {
        return m_aborted || serial != m_serial || !m_frames.empty() || m_endedSerial == serial;
    });
    // A timeout, an end of stream or an abort with no frame queued gives false.
    return serial == m_serial && !m_frames.empty();
}

void VideoFrameQueue::Flush(int serial) {
    {
        std::lock_guard lock(m_mutex);
        m_frames.clear();
        m_serial = serial;
        m_endedSerial = -1;
    }
    // A decoder blocked on a full queue of the old serial wakes here and gives up its frame.
    m_space.notify_all();
}

void VideoFrameQueue::Abort() {
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
    }
    m_space.notify_all();
    m_arrived.notify_all();
}
