#ifndef GIFWRITER_H
#define GIFWRITER_H

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

// An endlessly looping animated GIF from frames of one size, through
// FFmpeg's GIF encoder and muxer. Pixels below half opacity become the
// transparent colour; the others keep their colour, with as few bits cut as
// it takes to fit a 255-colour palette. Empty with a reason on failure.
QByteArray encodeGif(const QVector<QImage>& frames, int delayCentiseconds, QString* error);

#endif // GIFWRITER_H
