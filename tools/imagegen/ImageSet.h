#ifndef IMAGESET_H
#define IMAGESET_H

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// The pictures of the application folder and the desktop's icons, collected
// by the painters of each area and then written out. An area adds a file of
// its own with
//     static void paintLiveImages(ImageSet& set) { set.addPng(...); }
//     IMAGEGEN_AREA(paintLiveImages)
// and the generator picks it up with no other change.
class ImageSet {
public:
    using Painter = void (*)(ImageSet&);

    // Where a file goes: the application folder, or the shared data folder
    // (share/ of an install) for what the desktop shows of the program.
    enum class Folder { App, Share };
    struct File {
        Folder folder;
        QString path; // relative to its folder
        QByteArray bytes;
    };

    struct Area {
        Area(const char* name, Painter painter);
    };

    // image/<name>
    void addPng(const QString& name, const QImage& image);
    // Any file under the application folder, by relative path.
    void addFile(const QString& path, const QByteArray& bytes);
    // The program's icon at one size: icons/hicolor/<size>x<size>/apps/coravel.png
    void addIcon(const QImage& image);

    // Runs every area's painter; false when one of them failed.
    bool paintAll();
    const QList<File>& files() const { return m_files; }
    void fail(const QString& why);

private:
    static QByteArray png(const QImage& image);
    void add(Folder folder, const QString& path, const QByteArray& bytes);

    QList<File> m_files;
    bool m_failed = false;
};

#define IMAGEGEN_AREA(painter) static const ImageSet::Area painter##Area(#painter, painter);

#endif // IMAGESET_H
