#ifndef GENERATOR_H
#define GENERATOR_H

#include <QIODevice>

class AudioPlayer;

// The device the audio output pulls from: it hands out the player's PCM.
class Generator : public QIODevice {
    Q_OBJECT
public:
    explicit Generator(AudioPlayer* player);

    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxlen) override;
    qint64 writeData(const char* data, qint64 len) override;

private:
    AudioPlayer* m_player;
};

#endif // GENERATOR_H
