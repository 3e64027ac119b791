// An MP4 file as FFmpeg reads it back: its streams, its length and its
// first picture.
#ifndef MP4READBACK_H
#define MP4READBACK_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// What FFmpeg finds in a file: its streams, length and first picture.
struct FileFacts {
    bool opened = false;
    AVCodecID video = AV_CODEC_ID_NONE;
    bool audio = false;
    int width = 0;
    int height = 0;
    double seconds = 0;
    int pictures = 0;
    QByteArray y, u, v; // first picture's planes, tightly packed
};

// Opens the file, notes its streams, then reads it packet by packet through the decoder to count
// pictures and measure length. A file that will not open gives the defaults, and one without video
// returns early with only opened and audio filled in.
inline FileFacts readBack(const QString& path)
{
    FileFacts out;
    const QByteArray name = path.toLocal8Bit();
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, name.constData(), nullptr, nullptr) != 0)
        return out;
    // A failure here only leaves opened false; the stream search below still runs.
    out.opened = avformat_find_stream_info(fmt, nullptr) >= 0;
    const int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    out.audio = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (vi < 0) {
        avformat_close_input(&fmt);
        return out;
    }
    AVStream* st = fmt->streams[vi];
    out.video = st->codecpar->codec_id;
    out.width = st->codecpar->width;
    out.height = st->codecpar->height;
    const AVCodec* codec = avcodec_find_decoder(out.video);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, st->codecpar);
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t first = AV_NOPTS_VALUE, last = 0;
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == vi) {
            if (first == AV_NOPTS_VALUE)
                first = pkt->pts;
            // Packets come in decoding order, so the last one read need not be shown last; hence
            // the maximum. With a time base of 1/90000, 50 packets of 3600 ticks from 0 end at
            // 180000, which gives 2.0 seconds.
            last = std::max<int64_t>(last, pkt->pts + pkt->duration);
            avcodec_send_packet(ctx, pkt);
            // One packet may yield no picture or several, so the decoder is drained until it has
            // nothing ready.
            while (avcodec_receive_frame(ctx, frame) == 0) {
                // Later pictures are counted but not copied; only the first sees a count of 0.
                if (out.pictures++ > 0)
                    continue;
                // A row in memory may be longer than the picture is wide, so rows are copied
                // singly to drop the padding.
                for (int r = 0; r < frame->height; ++r)
                    out.y.append(reinterpret_cast<const char*>(frame->data[0] + r * frame->linesize[0]), frame->width);
                // The chroma planes are taken at half size both ways: 640x480 gives 307200 bytes
                // of y and 76800 each of u and v.
                for (int r = 0; r < frame->height / 2; ++r) {
                    out.u.append(reinterpret_cast<const char*>(frame->data[1] + r * frame->linesize[1]), frame->width / 2);
                    out.v.append(reinterpret_cast<const char*>(frame->data[2] + r * frame->linesize[2]), frame->width / 2);
                }
            }
        }
        // The packet is reused, so its data must be released before the next read.
        av_packet_unref(pkt);
    }
    if (first != AV_NOPTS_VALUE)
        out.seconds = double(last - first) * av_q2d(st->time_base);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return out;
}

// The time stamps of a file's video packets in milliseconds, in the order
// the file holds them; empty when it cannot be read.
inline std::vector<int64_t> videoTimesMs(const QString& path)
{
    std::vector<int64_t> out;
    const QByteArray name = path.toLocal8Bit();
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, name.constData(), nullptr, nullptr) != 0)
        return out;
    // Without stream information vi is -1, which skips the loop yet still reaches the cleanup.
    const int vi = avformat_find_stream_info(fmt, nullptr) >= 0
                       ? av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                       : -1;
    AVPacket* pkt = av_packet_alloc();
    while (vi >= 0 && pkt && av_read_frame(fmt, pkt) >= 0) {
        // At a time base of 1/90000, a stamp of 4500 becomes 50.
        if (pkt->stream_index == vi)
            out.push_back(av_rescale_q(pkt->pts, fmt->streams[vi]->time_base, AVRational{1, 1000}));
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    return out;
}

// The types of a file's top-level boxes in order ("ftyp", "moov", "moof",
// "mdat", ...): a fragmented file closed whole ends in its index, "mfra";
// empty when it cannot be read.
inline QStringList topLevelBoxes(const QString& path)
{
    QFile f(path);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const qint64 end = f.size();
    for (qint64 at = 0; at + 8 <= end;) {
        f.seek(at);
        // Sixteen bytes hold the short size, the type and a possible 64-bit size; a final 8-byte
        // box yields just 8.
        const QByteArray head = f.read(16);
        if (head.size() < 8)
            break;
        // Reads n bytes, highest first: 00 00 01 20 gives 288. The quint8 cast keeps bytes above
        // 127 from turning negative.
        auto be = [&](int from, int n) {
            quint64 v = 0;
            for (int i = 0; i < n; ++i)
                v = v << 8 | quint8(head[from + i]);
            return v;
        };
        quint64 size = be(0, 4);
        // Size 1 means the real size follows the type as 64 bits; size 0 means the box runs to the
        // file's end.
        if (size == 1 && head.size() == 16)
            size = be(8, 8);
        else if (size == 0)
            size = quint64(end - at);
        out << QString::fromLatin1(head.mid(4, 4));
        // A size below the header's own 8 bytes could keep the loop from moving on; the box's type
        // is already listed by then.
        if (size < 8)
            break;
        at += qint64(size);
    }
    return out;
}

} // namespace

#endif // MP4READBACK_H
