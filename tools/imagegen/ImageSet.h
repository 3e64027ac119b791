#ifndef IMAGESET_H
#define IMAGESET_H

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The pictures of the application folder, collected by the painters of
// each area and then written out. An area adds a file of its own with
//     static void paintLiveImages(ImageSet& set) { set.addPng(...); }
//     IMAGEGEN_AREA(paintLiveImages)
// and the generator picks it up with no other change.
class ImageSet {
public:
    using Painter = void (*)(ImageSet&);

    struct Area {
        Area(const char* name, Painter painter);
    };

    // image/<name>
    void addPng(const QString& name, const QImage& image);
    // Any file under the application folder, by relative path.
    void addFile(const QString& path, const QByteArray& bytes);

    // Runs every area's painter; false when one of them failed.
    bool paintAll();
    const QList<QPair<QString, QByteArray>>& files() const { return m_files; }
    void fail(const QString& why);

private:
    QList<QPair<QString, QByteArray>> m_files;
    bool m_failed = false;
};

#define IMAGEGEN_AREA(painter) static const ImageSet::Area painter##Area(#painter, painter);

#endif // IMAGESET_H
