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
    static std::vector<Registered> list;
    return list;
}

} // namespace

ImageSet::Area::Area(const char* name, Painter painter)
{
    areas().push_back(Registered{name, painter});
}

void ImageSet::addPng(const QString& name, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        fail(QStringLiteral("cannot encode image/%1").arg(name));
        return;
    }
    addFile(QStringLiteral("image/") + name, bytes);
}

void ImageSet::addFile(const QString& path, const QByteArray& bytes)
{
    for (const auto& file : m_files) {
        if (file.first == path) {
            fail(QStringLiteral("%1 is drawn twice").arg(path));
            return;
        }
    }
    m_files.append(qMakePair(path, bytes));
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
