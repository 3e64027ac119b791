#include "liveview/FramePool.h"

#include <QtTest>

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

QTEST_APPLESS_MAIN(TestFramePool)
#include "tst_framepool.moc"
