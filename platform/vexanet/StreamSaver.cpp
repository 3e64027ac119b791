#include "StreamSaver.h"

#include "Alaw.h"
#include "vexanet_sim.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <sys/stat.h>

#include <cstring>
#include <ctime>

namespace vexanet {

StreamSaver::StreamSaver(std::string folder, int maxSeconds, int maxMegabytes)
    : m_folder(std::move(folder)),
      m_maxMs(maxSeconds > 0 ? int64_t(maxSeconds) * 1000 : 0),
      m_maxBytes(maxMegabytes > 0 ? int64_t(maxMegabytes) * 1024 * 1024 : 0)
{
}

std::unique_ptr<StreamSaver> StreamSaver::toFile(std::string path)
{
    auto saver = std::make_unique<StreamSaver>(std::string(), 0, 0);
    saver->m_fixedPath = std::move(path);
    return saver;
}

StreamSaver::~StreamSaver()
{
    close();
}

std::string StreamSaver::fileNameFor(const std::string& folder)
{
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d%H%M%S", &local);
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    // Two files begun in the same second get a count behind the time.
    std::string path = base + stamp + ".mp4";
    struct stat st;
    for (int n = 1; ::stat(path.c_str(), &st) == 0 && n < 1000; ++n)
        path = base + stamp + "_" + std::to_string(n) + ".mp4";
    return path;
}

bool StreamSaver::open(const Format& format, int64_t ms)
{
    m_path = m_fixedPath.empty() ? fileNameFor(m_folder) : m_fixedPath;
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "mp4", m_path.c_str()) < 0 || !raw)
        return false;
    m_out.reset(raw);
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
    if (format.audio) {
        m_audio = avformat_new_stream(m_out.get(), nullptr);
        if (!m_audio || !openAudioEncoder(m_audio))
            return false;
    }
    if (avio_open(&m_out->pb, m_path.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    if (avformat_write_header(m_out.get(), nullptr) < 0)
        return false;
    m_headerWritten = true;
    m_firstMs = ms;
    m_audioSamples = 0;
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
    return av_interleaved_write_frame(m_out.get(), pkt) >= 0;
}

bool StreamSaver::video(const uint8_t* data, int len, bool key, int64_t ms, const Format& format)
{
    if (m_failed)
        return false;
    if (m_out && key && m_maxMs > 0 && ms - m_firstMs >= m_maxMs)
        close();
    if (m_out && key && m_maxBytes > 0 && m_out->pb && avio_tell(m_out->pb) >= m_maxBytes)
        close();
    if (!m_out) {
        if (!key)
            return true;
        if (!open(format, ms)) {
            close();
            m_failed = true;
            return false;
        }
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
    if (!ok) {
        close();
        m_failed = true;
    }
    return ok;
}

bool StreamSaver::audio(const uint8_t* alaw, int len, int64_t ms)
{
    if (m_failed || !m_out || !m_audio)
        return !m_failed;
    (void)ms; // sound follows the samples' own count
    for (int i = 0; i < len; ++i)
        m_pcm.push_back(alawToLinear(alaw[i]) / 32768.0f);
    if (!encodeAudio(false)) {
        close();
        m_failed = true;
        return false;
    }
    return true;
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
        m_aacFrame->pts = m_audioSamples;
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

void StreamSaver::close()
{
    if (m_out && m_headerWritten) {
        if (m_audio && m_aac)
            encodeAudio(true);
        av_write_trailer(m_out.get());
    }
    m_out.reset();
    m_headerWritten = false;
    m_aac.reset();
    m_aacFrame.reset();
    m_video = nullptr;
    m_audio = nullptr;
    m_pcm.clear();
}

} // namespace vexanet
