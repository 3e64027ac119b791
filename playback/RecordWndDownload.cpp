// The playback window's "Record Backup" row: a download of a span of one
// day into an MP4 file on a login of its own, its progress, the restart of
// a stalled download and its ends.
#include "playback/RecordWnd.h"

#include "common/FileHelpers.h"
#include "common/QCoravelMessageBox.h"
#include "device/DeviceRequests.h"
#include "playback/DownloadFileNames.h"
#include "playback/DownloadProgress.h"
#include "playback/TimeLine.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetImpl.h"

#include "vexanet.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>

// Each download call: a developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcDownload, "korvana.playback.download", QtInfoMsg)

namespace {

const char* const kTimeFormat = "yyyyMMddHHmmss";
const int kStallMs = 10000;
const int kStartPauseMs = 1000;
const int kRestartPauseMs = 500;
const int64_t kRestartBackMs = 10000;
const int64_t kNoVideoMs = 60000;
// Names another writer may take between the look and the call.
const int kNameAttempts = 5;

RecordWnd::Question& questionHook()
{
    static RecordWnd::Question hook;
    return hook;
}

QByteArray timeText(int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QLatin1String(kTimeFormat)).toLatin1();
}

int channelNumber(const PlayerDevice& dev)
{
    return dev.channelIndex + 1;
}

} // namespace

void RecordWnd::setQuestionHook(Question hook)
{
    questionHook() = std::move(hook);
}

// The record folder, then the recorder's address and the channel, each one
// safe folder name: texts from the recorder stay inside the chosen folder.
QString RecordWnd::downloadFolder(const PlayerDevice& dev) const
{
    std::shared_ptr<Global> global = Global::instance();
    QString base = global ? global->recordFolder() : QString();
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString address = safePathComponent(QString::fromLatin1(
        dev.block.address, int(strnlen(dev.block.address, sizeof(dev.block.address)))));
    return base + address + QString::asprintf("/CH_%02d/", channelNumber(dev));
}

bool RecordWnd::makeDownloadFolder(const QString& folder)
{
    if (QDir().mkpath(folder))
        return true;
    showMessage(tr("Hint"), tr("Failed to create file directory"));
    dropDownloadDevice();
    return false;
}

void RecordWnd::dropDownloadDevice()
{
    if (!m_downloadDevice)
        return;
    if (std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance())
        impl->deviceLogout(m_downloadDevice);
    m_downloadDevice.reset();
}

// A call the library refuses ends the download at once: it is not shown
// as running and not restarted. The name is made right before the call,
// from the clock; the library makes its ".part" at the call, so that a name
// another program took meanwhile is refused there and the next one tried.
bool RecordWnd::callDownload(const QString& folder, int64_t startMs)
{
    const QByteArray startText = timeText(startMs);
    const QByteArray endText = timeText(m_downloadEnd);
    const QString base = QDateTime::currentDateTime().toString(QLatin1String(kTimeFormat));
    QString path;
    int result = -1;
    for (int attempt = 0, from = 0; attempt < kNameAttempts; ++attempt) {
        int index = 0;
        const QString name = DownloadFileNames::firstFree(folder, base, from, &index);
        if (name.isEmpty())
            break;
        path = name + QLatin1String(DownloadFileNames::kPartSuffix);
        const QByteArray file = QFile::encodeName(path);
        result = VX_DownloadByTime(int(m_downloadDevice->loginId.load()), channelNumber(*m_downloadDevice),
                                   startText.constData(), endText.constData(), file.constData());
        qCDebug(lcDownload, "download %s..%s into %s: %d", startText.constData(), endText.constData(),
                file.constData(), result);
        // Refused with the name taken now: another writer came between.
        if (result == 0 || !QFileInfo::exists(path))
            break;
        from = index + 1;
    }
    if (result != 0) {
        m_stallTimer->stop();
        dropDownloadDevice();
        m_partFiles.clear(); // what was written stays as it is
        showMessage(tr("prompt"), tr("Download failed, please download again!"));
        return false;
    }
    m_currentFilePath = path;
    m_partFiles << PartFile{path, startMs};
    m_stallTimer->start(kStallMs);
    return true;
}

// A restart from no later than where a stalled file began will hold all of
// it: two files of one span would be one too many. The stalled file goes
// only once the download ended whole: what it holds past the position last
// told for it is known to no one, so a restart that ends short leaves it.
void RecordWnd::markCoveredParts(int64_t startMs)
{
    for (int i = 0; i + 1 < m_partFiles.size(); ++i)
        if (m_partFiles[i].startMs >= startMs)
            m_partFiles[i].covered = true;
}

bool RecordWnd::waitsForCover() const
{
    for (const PartFile& part : m_partFiles)
        if (part.covered)
            return true;
    return false;
}

// Every part file of the download that holds something under its final
// name, but the covered ones; an empty or missing one keeps its part name.
// Whole when each one was renamed; files counts those renamed.
RecordWnd::KeptFiles RecordWnd::keepDownloadFiles()
{
    KeptFiles kept;
    for (const PartFile& part : qAsConst(m_partFiles)) {
        if (part.covered)
            continue;
        const QFileInfo info(part.path);
        const QString name = info.isFile() && info.size() > 0 ? DownloadFileNames::finish(part.path) : QString();
        if (name.isEmpty()) {
            kept.whole = false;
            continue;
        }
        ++kept.files;
        m_currentFilePath = name;
    }
    m_partFiles.clear();
    return kept;
}

// The covered files go only when the rest reached its final names: a file
// of the end that could not be kept leaves them their video.
RecordWnd::KeptFiles RecordWnd::keepWholeDownload()
{
    QStringList covered;
    for (const PartFile& part : qAsConst(m_partFiles))
        if (part.covered)
            covered << part.path;
    const KeptFiles kept = keepDownloadFiles();
    if (kept.whole && kept.files > 0)
        for (const QString& path : qAsConst(covered))
            QFile::remove(path);
    return kept;
}

// Cut short (by the recorder, a lost login, a logout, the window left):
// what was written is not the span asked for and keeps its part names.
// True when any of it holds video.
bool RecordWnd::cutDownload()
{
    if (!stopDownload())
        return false;
    bool written = false;
    for (const PartFile& part : qAsConst(m_partFiles))
        written = written || QFileInfo::exists(part.path);
    m_partFiles.clear();
    return written;
}

QString RecordWnd::downloadSuccessText(int files) const
{
    QString text = tr("Download success!");
    if (files > 1)
        text += QLatin1Char('\n') + restartedText(files);
    return text;
}

QString RecordWnd::restartedText(int files) const
{
    return tr("The download was restarted: its video is in %1 files.").arg(files);
}

// A download that ended well: said so only of files that are there whole.
bool RecordWnd::finishDownload(SaySuccess say)
{
    const KeptFiles kept = keepWholeDownload();
    if (!kept.whole || kept.files == 0) {
        showMessage(tr("prompt"), tr("Download failed, please download again!"));
        return false;
    }
    if (say == SaySuccess::Always || kept.files > 1)
        showMessage(tr("prompt"), downloadSuccessText(kept.files));
    return true;
}

// Ended before its end: no success, but a restarted one says where its
// video is. While a restart holds a stalled file, the files are not the
// span either: every one keeps its part name and its video.
void RecordWnd::keepEndedDownload()
{
    if (!waitsForCover()) {
        const KeptFiles kept = keepDownloadFiles();
        if (kept.files > 1)
            showMessage(tr("prompt"), restartedText(kept.files));
        return;
    }
    int files = 0;
    for (const PartFile& part : qAsConst(m_partFiles)) {
        const QFileInfo info(part.path);
        files += info.isFile() && info.size() > 0 ? 1 : 0;
    }
    m_partFiles.clear();
    if (files > 1)
        showMessage(tr("prompt"), restartedText(files));
}

void RecordWnd::keepReachedDownload()
{
    const KeptFiles kept = keepWholeDownload();
    if (kept.files > 1)
        showMessage(tr("prompt"), downloadSuccessText(kept.files));
}

void RecordWnd::onBtnStartDownoadClicked(bool)
{
    if (m_selectedDeviceId.empty()) {
        showMessage(tr("prompt"), tr("Please select the device to operate"));
        return;
    }
    if (m_downloadDevice) {
        showMessage(tr("Hint"), tr("Video is downloading, please wait for the download to finish."));
        return;
    }
    PlayerDevicePtr selected = selectedDevice();
    if (!selected)
        return;
    const QDateTime start = m_startTimeEdit->dateTime();
    const QDateTime end = m_endTimeEdit->dateTime();
    if (start.toSecsSinceEpoch() >= end.toSecsSinceEpoch()) {
        showMessage(tr("Hint"), tr("Start time can not be greater than the end time."));
        return;
    }
    if (start.date() != end.date()) {
        showMessage(tr("Hint"), tr("Only videos from the same day can be downloaded."));
        return;
    }
    PlayerDevicePtr dev = PlayerDevice::create();
    dev->id = selected->id;
    dev->kind = selected->kind;
    dev->name = selected->name;
    dev->parentDevice = selected->parentDevice;
    dev->channelIndex = selected->channelIndex;
    dev->block = selected->block;
    m_downloadDevice = dev;

    if (selected->replayState != PlayerDevice::Stopped) {
        const QString title = tr("Hint");
        const QString text = tr("Stop playback and start downloading videos?");
        bool accepted;
        if (questionHook()) {
            accepted = questionHook()(title, text);
        } else {
            m_messageBox->setTitle(title);
            m_messageBox->setMessage(text);
            m_messageBox->showCancel(true);
            accepted = m_messageBox->exec() == QDialog::Accepted;
            m_messageBox->showCancel(false);
        }
        if (!accepted) {
            m_downloadDevice.reset();
            return;
        }
        onBtnStopClicked(true);
    }
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    if (!dev->isLoggedIn() && (!impl || impl->deviceLogin(dev) <= 0)) {
        m_downloadDevice.reset();
        return;
    }
    m_lblBackup->setText(elidedText(selected->displayName(), m_lblBackup->width()));
    const QString folder = downloadFolder(*dev);
    if (!makeDownloadFolder(folder))
        return;
    DeviceRequests::pause(kStartPauseMs);
    if (!m_downloadDevice)
        return; // ended while the window waited
    m_partFiles.clear();
    m_downloadEnd = end.toMSecsSinceEpoch();
    m_downloadStart = m_downloadPos = m_lastSeenPos = start.toMSecsSinceEpoch();
    if (callDownload(folder, m_downloadStart))
        m_lblProgress->setText(tr("Start download"));
}

void RecordWnd::onBtnEndDownoadClicked(bool)
{
    if (stopDownload())
        keepEndedDownload();
}

// The library's download stopped (its file closed), the login dropped;
// false when none ran.
bool RecordWnd::stopDownload()
{
    if (!m_downloadDevice)
        return false;
    m_stallTimer->stop();
    VX_StopDownload(int(m_downloadDevice->loginId.load()), channelNumber(*m_downloadDevice));
    DeviceRequests::pause(kStartPauseMs);
    m_lblProgress->setText(tr("download is over"));
    dropDownloadDevice();
    return true;
}

// Statuses 55 and 80 of the download's own login; true when taken.
bool RecordWnd::onDownloadStatus(long loginId, long status, const char* text)
{
    if (status != VX_STATUS_DOWNLOAD_POS && status != VX_STATUS_DOWNLOAD_END)
        return false;
    if (!m_downloadDevice || m_downloadDevice->loginId.load() != loginId)
        return true;
    if (status == VX_STATUS_DOWNLOAD_POS)
        onDownloadProgress(text);
    else
        onDownloadDone();
    return true;
}

void RecordWnd::onDownloadProgress(const char* xml)
{
    DownloadProgress progress;
    if (!DownloadProgress::read(xml, &progress))
        return;
    const QString& position = progress.position;
    if (position == QLatin1String("100")) {
        dropDownloadDevice();
        if (finishDownload(SaySuccess::Always))
            m_lblProgress->setText(tr("Download finished...") + position + QStringLiteral("%"));
        else
            m_lblProgress->setText(tr("download is over"));
        return;
    }
    if (!progress.hasStamp) {
        m_lblProgress->setText(tr("downloading...") + position + QStringLiteral("%"));
        return;
    }
    if (!progress.stampValid)
        return;
    const qint64 stamp = progress.stamp;
    const QDateTime midnight = QDateTime::fromMSecsSinceEpoch(m_downloadPos).date().startOfDay();
    m_downloadPos = midnight.toMSecsSinceEpoch() + stamp;
    const int64_t span = m_downloadEnd - m_downloadStart;
    float percent = span > 0 ? float(double(m_downloadPos - m_downloadStart) / double(span) * 100.0) : 0.0f;
    if (percent < 0) {
        if (m_downloadPos <= m_downloadStart - kNoVideoMs) {
            stopDownload();
            for (const PartFile& part : qAsConst(m_partFiles))
                QFile::remove(part.path);
            m_partFiles.clear();
            m_currentFilePath.clear();
            showMessage(tr("Hint"), tr("There is no video in this time period."));
            return;
        }
        percent = 0;
    }
    m_lblProgress->setText(tr("downloading...") + QString::asprintf("%.3f", double(percent)) + QStringLiteral("%"));
}

// Every 10 s while a download runs: a download that did not move is
// restarted from 10 s before where it stood, into a new file.
void RecordWnd::onStartDownloadTimeout()
{
    m_stallTimer->stop();
    if (!m_downloadDevice)
        return;
    if (m_downloadPos != m_lastSeenPos) {
        m_lastSeenPos = m_downloadPos;
        m_stallTimer->start(kStallMs);
        return;
    }
    VX_StopDownload(int(m_downloadDevice->loginId.load()), channelNumber(*m_downloadDevice));
    DeviceRequests::pause(kRestartPauseMs);
    if (!m_downloadDevice)
        return;
    // The stalled file stays a part until the download ends; one that held
    // no picture the library has taken away.
    if (!m_currentFilePath.isEmpty() && !QFileInfo::exists(m_currentFilePath) && !m_partFiles.isEmpty()
        && m_partFiles.last().path == m_currentFilePath)
        m_partFiles.removeLast();
    // The download's own recorder and channel, whatever the tree shows now.
    const QString folder = downloadFolder(*m_downloadDevice);
    if (!makeDownloadFolder(folder)) {
        m_partFiles.clear();
        return;
    }
    if (m_downloadPos >= m_downloadEnd) {
        dropDownloadDevice();
        m_lblProgress->setText(tr("download is over"));
        keepReachedDownload();
        return;
    }
    int64_t restart = m_downloadPos - kRestartBackMs;
    if (restart < m_downloadStart) {
        m_downloadPos = m_downloadStart;
        restart = m_downloadStart;
    }
    const QString text = QString::fromLatin1(timeText(restart));
    if (text == m_lastRestartText && m_downloadPos >= m_timeLine->maxEnd() - kNoVideoMs) {
        dropDownloadDevice();
        m_lblProgress->setText(tr("download is over"));
        m_lastRestartText.clear();
        // Stuck short of its end: what it holds is not the span asked for.
        m_partFiles.clear();
        showMessage(tr("prompt"), tr("Download failed, please download again!"));
        return;
    }
    m_lastRestartText = text;
    if (callDownload(folder, restart))
        markCoveredParts(restart);
}

// Status 80 or reply -16: the library wrote the download to its end.
void RecordWnd::onDownloadDone()
{
    if (!stopDownload())
        return;
    if (finishDownload(SaySuccess::OfSeveralFilesOnly))
        m_lblProgress->setText(tr("Download finished...100%"));
}

// Reply 3013 to the download's own login, by its result.
void RecordWnd::onDownloadReply(int result)
{
    if (result == 0 || result == VX_RESULT_STILL_RUNNING)
        return;
    if (result == VX_RESULT_DOWNLOAD_DONE) {
        onDownloadDone();
        return;
    }
    if (result == VX_RESULT_CONNECTION_LIMIT || result == VX_RESULT_NO_VIDEO) {
        const QString reason = result == VX_RESULT_CONNECTION_LIMIT
                                   ? tr("The maximum number of connections has been reached")
                                   : tr("There is no video in this time period.");
        // Refused at its start it wrote nothing; part-way it failed.
        const bool written = cutDownload();
        showMessage(tr("Hint"), written ? reason + QLatin1Char('\n') + tr("Download failed, please download again!")
                                        : reason);
        return;
    }
    cutDownload();
    showMessage(tr("prompt"), tr("Download failed, please download again!"));
}
