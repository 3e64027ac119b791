// The playback window's capture: a cell is armed with a file name and hands
// its next drawn picture back, which is written as JPG, BMP or the raw
// decoded frame, by the picture type of the local settings.
#include "playback/RecordWnd.h"

#include "common/FileHelpers.h"
#include "common/FreeFileName.h"
#include "common/QCoravelMessageBox.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetImpl.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>

#include <vector>

namespace {

enum PictureType { kJpg = 0, kBmp = 1, kRaw = 2 };
const char* const kRawSuffix = "yuv";

int pictureType()
{
    std::shared_ptr<Global> global = Global::instance();
    const SYSCNF_LOCAL_CONFIG_INFO* settings = global ? global->settings() : nullptr;
    return settings ? settings->pictureType : kJpg;
}

QString extensionOf(int type)
{
    switch (type) {
    case kJpg:
        return QStringLiteral(".jpg");
    case kBmp:
        return QStringLiteral(".bmp");
    case kRaw:
        return QStringLiteral(".yuv");
    default:
        return QString();
    }
}

// A capture of the same second keeps the earlier one: a count goes behind
// the time. The file is made new, never opened when it exists, so that a
// name taken between the look and the open is not written over either.
bool openNewFile(QFile* out, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QString stem = path.left(path.size() - extension.size());
    return !FreeFileName::first(stem, extension, 0, [out](const QString& candidate) {
                out->setFileName(candidate);
                if (out->open(QIODevice::WriteOnly | QIODevice::NewOnly))
                    return FreeFileName::Claim::Got;
                // Not taken: the folder refuses it.
                return FreeFileName::taken(candidate) ? FreeFileName::Claim::Taken : FreeFileName::Claim::Refused;
            }).isEmpty();
}

// The picture's bytes as the file will hold them: the raw frame, or RGB
// encoded in the format of the extension. Empty when it cannot be made.
QByteArray encodePicture(const QString& file, int width, int height, const char* data, int size)
{
    const QString suffix = QFileInfo(file).suffix();
    // Raw or RGB by the picture type the name was made for, not by what
    // the folders are called.
    if (suffix == QLatin1String(kRawSuffix))
        return QByteArray(data, size);
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    if (!impl || impl->savePicture(width, height, data, rgb.data(), 24) != 0)
        return QByteArray();
    const QImage image(rgb.data(), width, height, width * 3, QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, suffix.toUpper().toLatin1().constData()))
        return QByteArray();
    return bytes;
}

// The whole picture in a new file, or no file at all.
QString writePicture(const QString& wanted, const QByteArray& bytes)
{
    QFile out;
    if (bytes.isEmpty() || !openNewFile(&out, wanted))
        return QString();
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (written && out.error() == QFileDevice::NoError)
        return out.fileName();
    out.remove();
    return QString();
}

} // namespace

void RecordWnd::captureToFile(const PlayerDevicePtr& dev)
{
    if (!dev)
        return;
    std::shared_ptr<Global> global = Global::instance();
    QString folder = global ? global->snapshotFolder() : QString();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += safePathComponent(QString::fromLatin1(
                  dev->block.address, int(strnlen(dev->block.address, sizeof(dev->block.address)))))
              + QString::asprintf("/CH_%02d/", dev->channelIndex + 1);
    if (!QDir().mkpath(folder)) {
        showMessage(tr("Hint"), tr("Failed to create file directory"));
        return;
    }
    const QString name =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + extensionOf(pictureType());
    dev->capture(QFile::encodeName(folder + name).constData());
}

void RecordWnd::onBtnCaptureClicked(bool)
{
    captureToFile(m_currentDevice);
}

void RecordWnd::onActCapture()
{
    captureToFile(m_menuDevice);
}

// The cell's next drawn picture; its bytes live only during the call.
void RecordWnd::onCaptured(char* path, int width, int height, char* data, int size)
{
    const QString wanted = QFile::decodeName(path ? path : "");
    QString file;
    if (!wanted.isEmpty() && data && width > 0 && height > 0 && size > 0)
        file = writePicture(wanted, encodePicture(wanted, width, height, data, size));
    if (!file.isEmpty())
        showMessage(tr("prompt"), tr("Save path:%1").arg(file));
    else
        showMessage(tr("Hint"), tr("Failed to create file directory"));
}

void RecordWnd::onOpenDirectory()
{
    const ArchiveRecordPtr record = m_currentDevice ? m_currentDevice->currentRecord() : ArchiveRecordPtr();
    if (!record)
        return;
    QFileDialog dialog(this, QString(), QString(), QString());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::List);
    dialog.selectFile(QString::fromLocal8Bit(record->filePath.c_str()));
    dialog.exec();
}
