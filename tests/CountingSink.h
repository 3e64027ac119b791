#ifndef COUNTINGSINK_H
#define COUNTINGSINK_H

#include "device/FrameSink.h"

#include <QByteArray>

#include <atomic>
#include <mutex>

// A renderer that counts the pictures it is handed and keeps the last one.
class CountingSink : public FrameSink {
public:
    void inputFrame(const unsigned char* data, int len, int width, int height) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_last = QByteArray(reinterpret_cast<const char*>(data), len);
        m_width = width;
        m_height = height;
        ++frames;
    }
    QByteArray last() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_last;
    }
    int width() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_width;
    }
    int height() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_height;
    }
    // Nothing counted or kept; while no stream feeds the sink.
    void reset()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_last.clear();
        m_width = 0;
        m_height = 0;
        frames = 0;
    }

    std::atomic<int> frames{0};

private:
    mutable std::mutex m_lock; // guards the last picture and its size
    QByteArray m_last;
    int m_width = 0;
    int m_height = 0;
};

#endif // COUNTINGSINK_H
