#include "liveview/FramePool.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Writes a one-byte picture marker into a taken buffer, as a decoder would.
FrameBuffer* put(FramePool& pool, unsigned char marker)
{
    FrameBuffer* buffer = pool.acquire();
    if (buffer) {
        buffer->data.assign(1, marker);
        pool.commit(buffer);
    }
    return buffer;
}

// The markers of the pictures the painter gets, in order, until none waits.
QByteArray drainAll(FramePool& pool)
{
    QByteArray drawn;
    while (pool.drawOldest([&](const FrameBuffer& b) { drawn.append(char(b.data.at(0))); })) {
    }
    return drawn;
}

} // namespace

class TestFramePool : public QObject {
    Q_OBJECT
private slots:
    void oldestFirstAndNewestOverwritten();
    void bufferBeingWrittenIsNeverHandedOut();
    void clearDropsPicturesBeingWritten();
    void stoppedPoolTakesNothing();
    void decodersAndPainterNeverShareABuffer();
};

void TestFramePool::oldestFirstAndNewestOverwritten()
{
    FramePool pool;
    pool.setAccepting(true);
    for (char c : QByteArray("abcd"))
        QVERIFY(put(pool, c));
    // The painter fell behind: d replaced c, the newest waiting picture.
    QCOMPARE(drainAll(pool), QByteArray("abd"));

    // Drawn buffers go to the back; the order stays oldest first.
    put(pool, 'e');
    put(pool, 'f');
    QVERIFY(pool.drawOldest([](const FrameBuffer&) {}));
    put(pool, 'g');
    put(pool, 'h');
    QCOMPARE(drainAll(pool), QByteArray("fgh"));
}

void TestFramePool::bufferBeingWrittenIsNeverHandedOut()
{
    FramePool pool;
    pool.setAccepting(true);
    FrameBuffer* a = pool.acquire();
    FrameBuffer* b = pool.acquire();
    FrameBuffer* c = pool.acquire();
    QVERIFY(a && b && c);
    QVERIFY(a != b && b != c && a != c);
    // Every buffer is being written: the picture is dropped.
    QVERIFY(!pool.acquire());
    QVERIFY(!pool.drawOldest([](const FrameBuffer&) {}));

    b->data.assign(1, 'b');
    pool.commit(b);
    // Only the finished picture may be overwritten.
    QCOMPARE(pool.acquire(), b);
    QVERIFY(!pool.acquire());
}

void TestFramePool::clearDropsPicturesBeingWritten()
{
    FramePool pool;
    pool.setAccepting(true);
    put(pool, 'a');
    FrameBuffer* writing = pool.acquire();
    QVERIFY(writing);
    pool.clear();
    // The writer still owns its buffer: the two others are free, not it.
    FrameBuffer* x = pool.acquire();
    FrameBuffer* y = pool.acquire();
    QVERIFY(x && y && x != writing && y != writing);
    QVERIFY(!pool.acquire());
    x->data.assign(1, 'x');
    y->data.assign(1, 'y');
    pool.commit(x);
    pool.commit(y);
    QCOMPARE(drainAll(pool), QByteArray("xy"));

    writing->data.assign(1, 'w');
    pool.commit(writing);
    QCOMPARE(drainAll(pool), QByteArray());
    // And it is free again afterwards.
    for (char c : QByteArray("pqr"))
        QVERIFY(put(pool, c));
    QCOMPARE(drainAll(pool), QByteArray("pqr"));
}

void TestFramePool::stoppedPoolTakesNothing()
{
    FramePool pool;
    QVERIFY(!pool.acquire());
    pool.setAccepting(true);
    put(pool, 'a');
    pool.setAccepting(false);
    QVERIFY(!pool.acquire());
    // What waits already is still drawn; clearing is the caller's choice.
    QCOMPARE(drainAll(pool), QByteArray("a"));
}

// Decoder threads fill whole pictures of their own byte while the painter
// draws and clears: a picture with two writers' bytes, or of a length no
// writer wrote, means a buffer was handed to two threads at once (the
// thread sanitizer's run of this test says the same of every access).
void TestFramePool::decodersAndPainterNeverShareABuffer()
{
    constexpr int kWriters = 4;
    constexpr int kPictures = 3000;
    FramePool pool;
    pool.setAccepting(true);

    std::atomic<int> running{kWriters};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&pool, &running, w] {
            for (int i = 0; i < kPictures; ++i) {
                FrameBuffer* buffer = pool.acquire();
                if (!buffer)
                    continue;
                const size_t len = size_t(64 + (i % 5) * 64);
                buffer->width = w;
                buffer->height = int(len);
                buffer->data.assign(len, static_cast<unsigned char>('A' + w));
                pool.commit(buffer);
            }
            running.fetch_sub(1);
        });
    }

    int drawn = 0;
    int torn = 0;
    auto check = [&](const FrameBuffer& b) {
        ++drawn;
        const unsigned char mark = static_cast<unsigned char>('A' + b.width);
        if (b.data.size() != size_t(b.height)
            || std::any_of(b.data.begin(), b.data.end(),
                           [mark](unsigned char c) { return c != mark; }))
            ++torn;
    };
    for (int round = 0; running.load() > 0; ++round) {
        pool.drawOldest(check);
        if (round % 97 == 0)
            pool.clear();
    }
    for (std::thread& t : writers)
        t.join();
    while (pool.drawOldest(check)) {
    }
    QCOMPARE(torn, 0);
    QVERIFY(drawn > 0);
}

QTEST_APPLESS_MAIN(TestFramePool)
#include "tst_framepool.moc"
