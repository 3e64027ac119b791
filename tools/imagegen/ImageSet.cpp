/*
 * Gathers the generated files in memory and remembers whether anything went wrong. Static Area
 * objects register painters in one shared list, and paintAll runs them against this set. Whatever
 * they add ends up in one member that refuses duplicates. A failure is printed and sets a flag
 * that is never cleared, but the remaining painters still run, so one pass reports all problems.
 */
#include "ImageSet.h"

#include <QBuffer>

#include <cstdio>
#include <vector>

namespace {

struct Registered {
    const char* name;
    ImageSet::Painter painter;
};

// Filled by the areas' static objects before main runs.
std::vector<Registered>& areas()
{
    // Built on the first call, so registration works in whatever order the source files' static
    // objects are initialised.
    static std::vector<Registered> list;
    return list;
}

} // namespace

ImageSet::Area::Area(const char* name, Painter painter)
{
    areas().push_back(Registered{name, painter});
}

QByteArray ImageSet::png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

void ImageSet::addPng(const QString& name, const QImage& image)
{
    const QByteArray bytes = png(image);
    if (bytes.isEmpty())
        fail(QStringLiteral("cannot encode image/%1").arg(name));
    else
        addFile(QStringLiteral("image/") + name, bytes);
}

void ImageSet::addIcon(const QImage& image)
{
    const QString path = QStringLiteral("icons/hicolor/%1x%2/apps/coravel.png")
                             .arg(image.width()).arg(image.height());
    const QByteArray bytes = png(image);
    if (bytes.isEmpty() || image.width() != image.height())
        fail(QStringLiteral("cannot encode %1").arg(path));
    else
        add(Folder::Share, path, bytes);
}

void ImageSet::addFile(const QString& path, const QByteArray& bytes)
{
    add(Folder::App, path, bytes);
}

void ImageSet::add(Folder folder, const QString& path, const QByteArray& bytes)
{
    // The same path may exist once in each folder; on a repeat the first file stays.
    for (const File& file : m_files) {
        if (file.folder == folder && file.path == path) {
            fail(QStringLiteral("%1 is drawn twice").arg(path));
            return;
        }
    }
    m_files.append(File{folder, path, bytes});
}

void ImageSet::fail(const QString& why)
{
    std::fprintf(stderr, "imagegen: %s\n", qPrintable(why));
    m_failed = true;
}

bool ImageSet::paintAll()
{
    for (const Registered& area : areas())
        area.painter(*this);
    return !m_failed;
}
