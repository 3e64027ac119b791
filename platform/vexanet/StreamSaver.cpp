#include "StreamSaver.h"

#include "Alaw.h"
#include "SaveFile.h"
#include "vexanet_sim.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>

namespace vexanet {

namespace {

bool startsWithStartCode(const uint8_t* data, int len)
{
    return (len >= 3 && data[0] == 0 && data[1] == 0 && data[2] == 1)
           || (len >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 1);
}

} // namespace

StreamSaver::StreamSaver(std::string folder, int maxSeconds, int maxMegabytes, bool sound)
    : m_folder(std::move(folder)),
      m_maxMs(maxSeconds > 0 ? int64_t(maxSeconds) * 1000 : 0),
      m_maxBytes(maxMegabytes > 0 ? int64_t(maxMegabytes) * 1024 * 1024 : 0),
      m_sound(sound)
{
}

std::unique_ptr<StreamSaver> StreamSaver::toFile(std::unique_ptr<SaveFile> file, bool sound)
{
    auto saver = std::make_unique<StreamSaver>(std::string(), 0, 0, sound);
    saver->m_fixedPath = file->path();
    saver->m_file = std::move(file);
    saver->m_fragmentMs = 200;
    return saver;
}

StreamSaver::~StreamSaver()
{
    close();
}

void StreamSaver::setWriteGate(WriteGate gate)
{
    m_gate = std::move(gate);
    if (m_file)
        m_file->setWriteGate(m_gate);
}

bool StreamSaver::begin(const EncodedLoop* format)
{
    if (!openFile(WallClock::now()) || (format && !m_file->hasRoom()))
        return fail();
    return true;
}

bool StreamSaver::writeHeader(const EncodedLoop& format)
{
    return (m_file && open(format)) || fail();
}

bool StreamSaver::openFile(WallClock::time_point at)
{
    // The one file given is there already (and once closed, gone for good).
    if (m_fixedPath.empty()) {
        m_file = SaveFile::createIn(m_folder, WallClock::to_time_t(at));
        if (m_file)
            m_file->setWriteGate(m_gate);
    }
    m_pictures = 0;
    m_headerEnd = -1;
    return m_file != nullptr;
}

bool StreamSaver::open(const EncodedLoop& format)
{
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "mp4", m_file->path().c_str()) < 0 || !raw)
        return false;
    m_out.reset(raw);
    m_out->pb = m_file->io();
    m_out->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_pkt.reset(av_packet_alloc());
    if (!m_pkt)
        return false;

    m_video = avformat_new_stream(m_out.get(), nullptr);
    if (!m_video)
        return false;
    AVCodecParameters* par = m_video->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = AV_CODEC_ID_H264;
    par->width = format.width;
    par->height = format.height;
    par->extradata = static_cast<uint8_t*>(
        av_mallocz(format.config.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!par->extradata)
        return false;
    std::memcpy(par->extradata, format.config.data(), format.config.size());
    par->extradata_size = static_cast<int>(format.config.size());
    m_video->time_base = AVRational{1, 1000};
    m_video->avg_frame_rate = AVRational{VXSIM_FPS, 1};

    m_audio = nullptr;
    if (m_sound) {
        m_audio = avformat_new_stream(m_out.get(), nullptr);
        if (!m_audio || !openAudioEncoder(m_audio))
            return false;
    }
    // A fragment at each key frame, the index in the file's head: whatever
    // reached the disk plays, even without the trailer.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    if (m_fragmentMs > 0)
        av_dict_set_int(&options, "frag_duration", m_fragmentMs * 1000, 0);
    const int header = avformat_write_header(m_out.get(), &options);
    av_dict_free(&options);
    if (header < 0 || !m_file->flush())
        return false;
    m_headerEnd = m_file->flushedEnd();
    m_audioSamples = 0;
    m_soundToSkip = m_aac ? m_aac->initial_padding : 0;
    m_pcm.clear();
    return true;
}

bool StreamSaver::openAudioEncoder(AVStream* st)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return false;
    m_aac.reset(avcodec_alloc_context3(codec));
    if (!m_aac)
        return false;
    m_aac->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_aac->sample_rate = VXSIM_AUDIO_RATE;
    av_channel_layout_default(&m_aac->ch_layout, 1);
    m_aac->bit_rate = 32000;
    m_aac->time_base = AVRational{1, VXSIM_AUDIO_RATE};
    m_aac->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_aac.get(), codec, nullptr) < 0)
        return false;
    if (avcodec_parameters_from_context(st->codecpar, m_aac.get()) < 0)
        return false;
    st->time_base = m_aac->time_base;
    m_aacFrame.reset(av_frame_alloc());
    if (!m_aacFrame)
        return false;
    m_aacFrame->format = m_aac->sample_fmt;
    m_aacFrame->nb_samples = m_aac->frame_size;
    m_aacFrame->sample_rate = m_aac->sample_rate;
    if (av_channel_layout_copy(&m_aacFrame->ch_layout, &m_aac->ch_layout) < 0)
        return false;
    return av_frame_get_buffer(m_aacFrame.get(), 0) >= 0;
}

bool StreamSaver::write(AVPacket* pkt, AVStream* st, AVRational from)
{
    pkt->stream_index = st->index;
    av_packet_rescale_ts(pkt, from, st->time_base);
    return av_interleaved_write_frame(m_out.get(), pkt) >= 0 && m_file->flush();
}

bool StreamSaver::video(const uint8_t* data, int len, bool key, int64_t ms, const EncodedLoop& format,
                        WallClock::time_point given)
{
    if (m_failed)
        return false;
    if (m_out && m_pictures > 0 && key
        && ((m_maxMs > 0 && ms - m_firstMs >= m_maxMs) || (m_maxBytes > 0 && m_file->flushedEnd() >= m_maxBytes))
        && !endFile())
        return fail();
    if (!key && m_pictures == 0)
        return true;
    if ((!m_file && !openFile(given)) || (!m_out && !open(format)))
        return fail();
    if (m_pictures++ == 0)
        m_firstMs = ms;
    if (!startsWithStartCode(data, len)) {
        // The muxer keeps only what follows a start code: a frame without
        // one (garbled on the way) would be an empty sample, and an empty
        // sample makes readers refuse the whole fragmented file.
        m_unit.assign({0, 0, 0, 1});
        m_unit.insert(m_unit.end(), data, data + len);
        data = m_unit.data();
        len = static_cast<int>(m_unit.size());
    }
    m_pkt->data = const_cast<uint8_t*>(data);
    m_pkt->size = len;
    m_pkt->pts = m_pkt->dts = ms - m_firstMs;
    m_pkt->duration = 1000 / VXSIM_FPS;
    m_pkt->flags = key ? AV_PKT_FLAG_KEY : 0;
    // The muxer copies what it keeps, so the caller's buffer stays its own.
    bool ok = write(m_pkt.get(), m_video, AVRational{1, 1000});
    m_pkt->data = nullptr;
    m_pkt->size = 0;
    av_packet_unref(m_pkt.get());
    return ok || fail();
}

bool StreamSaver::audio(const uint8_t* alaw, int len, int64_t ms)
{
    if (m_failed || !m_out || !m_audio || m_pictures == 0)
        return !m_failed;
    (void)ms; // sound follows the samples' own count
    // The encoder's priming plays in place of the first samples, which keeps
    // the sound in step with the pictures without an edit list.
    const int skipped = std::min(len, m_soundToSkip);
    m_soundToSkip -= skipped;
    for (int i = skipped; i < len; ++i)
        m_pcm.push_back(alawToLinear(alaw[i]) / 32768.0f);
    return encodeAudio(false) || fail();
}

bool StreamSaver::encodeAudio(bool flush)
{
    const int frameSize = m_aac->frame_size;
    size_t used = 0;
    while (m_pcm.size() - used >= static_cast<size_t>(frameSize) || (flush && used < m_pcm.size())) {
        if (av_frame_make_writable(m_aacFrame.get()) < 0)
            return false;
        float* dst = reinterpret_cast<float*>(m_aacFrame->data[0]);
        size_t n = std::min(m_pcm.size() - used, static_cast<size_t>(frameSize));
        std::memcpy(dst, m_pcm.data() + used, n * sizeof(float));
        std::fill(dst + n, dst + frameSize, 0.0f);
        used += n;
        // The encoder's packets start its priming earlier; from 0 on, a
        // fragmented file (no edit list) keeps every time stamp in order.
        m_aacFrame->pts = m_audioSamples + m_aac->initial_padding;
        m_audioSamples += frameSize;
        if (avcodec_send_frame(m_aac.get(), m_aacFrame.get()) < 0)
            return false;
        for (;;) {
            int r = avcodec_receive_packet(m_aac.get(), m_pkt.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                break;
            if (r < 0 || !write(m_pkt.get(), m_audio, m_aac->time_base))
                return false;
        }
    }
    m_pcm.erase(m_pcm.begin(), m_pcm.begin() + used);
    if (flush) {
        if (avcodec_send_frame(m_aac.get(), nullptr) < 0)
            return false;
        while (avcodec_receive_packet(m_aac.get(), m_pkt.get()) == 0)
            if (!write(m_pkt.get(), m_audio, m_aac->time_base))
                return false;
    }
    return true;
}

// The current file ended: whole with its trailer, or, whichever write
// failed or was given up (the close's too), cut back to the last fragment
// that reached the disk and named in cut(); removed when no picture did,
// and when not even its header did.
bool StreamSaver::endFile()
{
    // A download's file must hold pictures; a recording stopped before its
    // first one is whole with its header alone.
    bool whole = !m_failed && m_out && (m_pictures > 0 || m_fixedPath.empty());
    // The last fragment first, so that a trailer that does not fit loses
    // nothing of the pictures.
    if (whole)
        whole = (!m_audio || !m_aac || encodeAudio(true)) && av_interleaved_write_frame(m_out.get(), nullptr) >= 0
                && av_write_frame(m_out.get(), nullptr) >= 0 && m_file->flush()
                && av_write_trailer(m_out.get()) >= 0 && m_file->flush();
    m_out.reset();
    m_aac.reset();
    m_aacFrame.reset();
    m_video = nullptr;
    m_audio = nullptr;
    m_pcm.clear();
    if (m_file) {
        // Only whole flushes count: whatever a failed one left goes.
        const int64_t kept = m_file->flushedEnd();
        bool removed = m_file->removed(); // its folder deleted meanwhile
        if (whole) {
            whole = m_file->keep(kept);
        } else if (m_headerEnd >= 0 && kept > m_headerEnd) {
            m_file->keep(kept);
        } else {
            m_file->remove();
            removed = true;
        }
        if (!whole)
            m_cut = Cut{m_file->path(), removed};
        m_file.reset();
    }
    m_lastWhole = whole;
    return whole;
}

bool StreamSaver::fail()
{
    m_failed = true;
    endFile();
    return false;
}

bool StreamSaver::close()
{
    return m_file ? endFile() : !m_failed && m_lastWhole;
}

} // namespace vexanet
