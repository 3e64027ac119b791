/*
 * Turns equal-sized frames into the bytes of one GIF, entirely in memory. The frames are converted
 * to one pixel format and a single shared palette is built from all of them, because every frame
 * is sent to the encoder with the same 256 entries. Each frame is then mapped to palette indices
 * and sent to the encoder, whose packets are drained into the muxer straight away. A null frame
 * flushes the encoder, and the trailer is written before the buffer is taken. Early returns rely
 * on the owning pointers to release the FFmpeg objects.
 */
#include "GifWriter.h"

#include "FfmpegOwners.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
}

namespace {

using ffmpegowners::CodecContextPtr;
using ffmpegowners::FramePtr;
using ffmpegowners::PacketPtr;

// An output context writing into a dynamic buffer, closed with it.
struct FormatFree {
    // An early return leaves pb set, so the buffer is closed and its bytes freed here. After a
    // successful run encodeGif has already taken the buffer and cleared pb, and only the context
    // is left to free.
    void operator()(AVFormatContext* f) const
    {
        if (f->pb) {
            uint8_t* data = nullptr;
            avio_close_dyn_buf(f->pb, &data);
            av_free(data);
        }
        avformat_free_context(f);
    }
};

QString avError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QLatin1String(text));
}

// The palette: index 0 transparent, then every colour in use. Low bits are
// dropped until the colours fit.
bool buildPalette(const QVector<QImage>& frames, QVector<uint32_t>* palette, int* count, QRgb* mask)
{
    // The masks cut zero to five low bits from each channel; with 0xf8, for example, 0x7b and 0x7d
    // both become 0x78. They also strip alpha, so the keys are plain RGB.
    for (QRgb m : {0xffffffu, 0xfefefeu, 0xfcfcfcu, 0xf8f8f8u, 0xf0f0f0u, 0xe0e0e0u}) {
        QHash<QRgb, int> seen;
        for (const QImage& frame : frames) {
            for (int y = 0; y < frame.height(); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
                // Reaching a 256th colour stops the scan: the size test then fails at once on each
                // remaining row, and the next mask is tried.
                for (int x = 0; x < frame.width() && seen.size() <= 255; ++x)
                    if (qAlpha(line[x]) >= 128)
                        seen.insert(line[x] & m, 0);
            }
        }
        if (seen.size() <= 255) {
            // Unused entries are opaque, so that index 0 alone reads as
            // the transparent colour.
            palette->fill(0xff000000u, 256);
            (*palette)[0] = 0;
            // In a fixed order, so that the same frames give the same file.
            QList<QRgb> colours = seen.keys();
            std::sort(colours.begin(), colours.end());
            int index = 1;
            for (QRgb c : colours)
                (*palette)[index++] = 0xff000000u | c;
            *count = index;
            *mask = m;
            // The outputs are filled only on success. The count is one past the last used index,
            // so three colours give 4.
            return true;
        }
    }
    // Even the coarsest mask keeps three bits per channel, or 512 possible colours, so rich frames
    // can still fail.
    return false;
}

} // namespace

// Every failing path writes through error without a check, so it must point to a string; on
// success it is left untouched.
QByteArray encodeGif(const QVector<QImage>& input, int delay, QString* error)
{
    if (input.isEmpty() || input.first().isNull()) {
        *error = QStringLiteral("no frames");
        return QByteArray();
    }
    const QSize size = input.first().size();
    QVector<QImage> frames;
    for (const QImage& f : input) {
        if (f.size() != size) {
            *error = QStringLiteral("frames differ in size");
            return QByteArray();
        }
        // Plain ARGB32 lets the loops read pixels as QRgb with colours not multiplied by alpha.
        frames << f.convertToFormat(QImage::Format_ARGB32);
    }
    QVector<uint32_t> palette;
    QRgb mask = 0;
    int colours = 0;
    if (!buildPalette(frames, &palette, &colours, &mask)) {
        *error = QStringLiteral("too many colours");
        return QByteArray();
    }
    // Reverse lookup from masked colour to index. The palette entries carry an opaque alpha byte,
    // which is removed here because the lookup key has none.
    QHash<QRgb, uint8_t> indexOf;
    for (int i = 1; i < colours; ++i)
        indexOf.insert(palette[i] & 0xffffffu, uint8_t(i));

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!codec) {
        *error = QStringLiteral("no GIF encoder");
        return QByteArray();
    }
    CodecContextPtr enc(avcodec_alloc_context3(codec));
    enc->width = size.width();
    enc->height = size.height();
    enc->pix_fmt = AV_PIX_FMT_PAL8;
    // Ticks of a hundredth of a second let the delay serve directly as pts step and duration.
    enc->time_base = AVRational{1, 100};
    int rc = avcodec_open2(enc.get(), codec, nullptr);
    if (rc < 0) {
        *error = avError("open encoder", rc);
        return QByteArray();
    }

    AVFormatContext* raw = nullptr;
    rc = avformat_alloc_output_context2(&raw, nullptr, "gif", nullptr);
    if (rc < 0 || !raw) {
        *error = avError("GIF muxer", rc);
        return QByteArray();
    }
    std::unique_ptr<AVFormatContext, FormatFree> mux(raw);
    if ((rc = avio_open_dyn_buf(&mux->pb)) < 0) {
        *error = avError("buffer", rc);
        return QByteArray();
    }
    AVStream* stream = avformat_new_stream(mux.get(), nullptr);
    if (!stream) {
        *error = QStringLiteral("no stream");
        return QByteArray();
    }
    stream->time_base = enc->time_base;
    avcodec_parameters_from_context(stream->codecpar, enc.get());
    AVDictionary* options = nullptr;
    av_dict_set(&options, "loop", "0", 0); // forever
    rc = avformat_write_header(mux.get(), &options);
    // The muxer leaves options it did not use in the dictionary, so it is freed before the result
    // is checked, on both outcomes.
    av_dict_free(&options);
    if (rc < 0) {
        *error = avError("header", rc);
        return QByteArray();
    }

    PacketPtr packet(av_packet_alloc());
    // Moves all ready packets to the muxer. EAGAIN means the encoder wants another frame and EOF
    // that it is flushed; both are normal ends.
    auto drain = [&]() -> bool {
        for (;;) {
            int r = avcodec_receive_packet(enc.get(), packet.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0) {
                *error = avError("encode", r);
                return false;
            }
            // Set in encoder ticks before the rescale, which converts the duration along with the
            // timestamps. The muxer may have changed the stream's time base while writing the
            // header.
            packet->duration = delay;
            av_packet_rescale_ts(packet.get(), enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves the packet blank, so the same one
            // can be filled again.
            if ((r = av_interleaved_write_frame(mux.get(), packet.get())) < 0) {
                *error = avError("write", r);
                return false;
            }
        }
    };

    for (int i = 0; i < frames.size(); ++i) {
        FramePtr frame(av_frame_alloc());
        frame->format = AV_PIX_FMT_PAL8;
        frame->width = size.width();
        frame->height = size.height();
        if ((rc = av_frame_get_buffer(frame.get(), 0)) < 0) {
            *error = avError("frame", rc);
            return QByteArray();
        }
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(frames[i].constScanLine(y));
            // Rows may be padded, so each one starts at a multiple of linesize, not of the width.
            uint8_t* out = frame->data[0] + y * frame->linesize[0];
            // The threshold must match the one in buildPalette: an opaque pixel missing from the
            // table would get 0 and turn transparent.
            for (int x = 0; x < size.width(); ++x)
                out[x] = qAlpha(line[x]) >= 128 ? indexOf.value(line[x] & mask) : 0;
        }
        std::memcpy(frame->data[1], palette.constData(), 256 * sizeof(uint32_t));
        // With a delay of 8, frame 3 starts at tick 24, or 0.24 s.
        frame->pts = i * delay;
        if ((rc = avcodec_send_frame(enc.get(), frame.get())) < 0) {
            *error = avError("send frame", rc);
            return QByteArray();
        }
        if (!drain())
            return QByteArray();
    }
    avcodec_send_frame(enc.get(), nullptr);
    if (!drain())
        return QByteArray();
    if ((rc = av_write_trailer(mux.get())) < 0) {
        *error = avError("trailer", rc);
        return QByteArray();
    }

    uint8_t* data = nullptr;
    const int n = avio_close_dyn_buf(mux->pb, &data);
    // The buffer is already closed; clearing pb keeps the deleter from closing it a second time.
    mux->pb = nullptr;
    QByteArray bytes(reinterpret_cast<const char*>(data), n);
    av_free(data);
    return bytes;
}
