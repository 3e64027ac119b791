/*
 * Feeds audio reads from the player's buffer and accepts no writes.
 */
#include "device/Generator.h"

#include "device/AudioPlayer.h"

Generator::Generator(AudioPlayer* player)
    : QIODevice(player), m_player(player)
{
}

qint64 Generator::readData(char* data, qint64 maxlen)
{
    return m_player->takePcm(data, maxlen);
}

qint64 Generator::writeData(const char*, qint64)
{
    return 0;
}

qint64 Generator::bytesAvailable() const
{
    // QIODevice may hold bytes of its own, so both amounts count.
    return QIODevice::bytesAvailable() + m_player->bufferedBytes();
}
