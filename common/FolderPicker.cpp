#include "common/FolderPicker.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

namespace {

FolderPicker::Hook& hook()
{
    static FolderPicker::Hook h;
    return h;
}

// Qt's own dialog gives its date column and its side bar less room than
// their texts need ("24 Dec 2026 21:37:16", "Computer"): each is widened
// to its texts, never narrowed. Nothing happens to a dialog of the desktop,
// which has none of these widgets.
void giveTextsRoom(QFileDialog& dialog)
{
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        constexpr int kDateColumn = 3;
        // The model writes dates in the system's short format.
        const QFontMetrics metrics(tree->font());
        int widest = 0;
        for (int month = 1; month <= 12; ++month) {
            const QDateTime late(QDate(2000, month, 28), QTime(23, 59, 59));
            widest = qMax(widest, metrics.horizontalAdvance(QLocale::system().toString(late, QLocale::ShortFormat)));
        }
        // The cell's text margins and focus frame, as its delegate draws it.
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 4;
        if (header->count() > kDateColumn)
            header->resizeSection(kDateColumn,
                                  qMax(header->sectionSize(kDateColumn),
                                       qMax(widest + margins, header->sectionSizeHint(kDateColumn))));
    }
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (sidebar && splitter && splitter->count() == 2) {
        QList<int> sizes = splitter->sizes();
        const int needs = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth();
        if (sizes[0] < needs && sizes[1] > needs - sizes[0]) {
            sizes[1] -= needs - sizes[0];
            sizes[0] = needs;
            splitter->setSizes(sizes);
        }
    }
}

} // namespace

QString FolderPicker::pick(const QString& prompt, const QString& start)
{
    if (hook())
        return hook()(prompt, start);
    // As QFileDialog::getExistingDirectory shows it, with room for its texts.
    QFileDialog dialog(nullptr, prompt, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    QTimer::singleShot(0, &dialog, [&dialog] { giveTextsRoom(dialog); });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void FolderPicker::setHook(Hook h)
{
    hook() = std::move(h);
}
