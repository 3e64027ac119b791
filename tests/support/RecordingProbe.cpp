// Preloaded into the program by tests (LD_PRELOAD). Once the program has
// logged in, it opens the first CORAVEL_RECORDING_PROBE_CHANNELS channels
// of the live page's device list, as a double-click there does, and starts
// each one's recording with its tile's record button. It then writes
// "recording" to the file named by CORAVEL_RECORDING_PROBE, so that a test
// may end the program while its recordings run.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QTreeView>

namespace {

constexpr int kLookMs = 100;

bool isA(const QObject* object, const char* className)
{
    return object && qstrcmp(object->metaObject()->className(), className) == 0;
}

QWidget* childOfClass(const QWidget* parent, const char* className)
{
    for (QWidget* child : parent->findChildren<QWidget*>())
        if (isA(child, className))
            return child;
    return nullptr;
}

// The live page's device list, once it lists the recorder's channels.
QTreeView* liveDeviceList(int channels)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QTreeView* view : top->findChildren<QTreeView*>(QStringLiteral("m_treeDevlist"))) {
            const QAbstractItemModel* model = view->model();
            if (isA(view->parentWidget(), "MainviewDeviceList") && model && model->rowCount() > 0
                && model->rowCount(model->index(0, 0)) >= channels)
                return view;
        }
    }
    return nullptr;
}

QList<QWidget*> visibleTiles()
{
    QList<QWidget*> tiles;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* w : top->findChildren<QWidget*>())
            if (isA(w, "VideoForm") && w->isVisible())
                tiles << w;
    return tiles;
}

// The tile shows its record mark.
bool records(const QWidget* tile)
{
    const QWidget* mark = childOfClass(tile, "VideoRecordStatus");
    return mark && mark->isVisible();
}

class Probe {
public:
    explicit Probe(int channels) : m_channels(channels) {}

    void look()
    {
        if (!m_opened) {
            if (QTreeView* list = liveDeviceList(m_channels)) {
                const QAbstractItemModel* model = list->model();
                for (int i = 0; i < m_channels; ++i)
                    emit list->doubleClicked(model->index(i, 0, model->index(0, 0)));
                m_opened = true;
            }
        } else if (recordEveryPlayingTile() >= m_channels) {
            QFile out(QString::fromLocal8Bit(qgetenv("CORAVEL_RECORDING_PROBE")));
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write("recording\n");
            return;
        }
        QTimer::singleShot(kLookMs, [this] { look(); });
    }

private:
    // A tile that does not play yet takes no press of its button.
    int recordEveryPlayingTile()
    {
        int recording = 0;
        for (QWidget* tile : visibleTiles()) {
            if (!records(tile)) {
                if (auto* button = tile->findChild<QAbstractButton*>(QStringLiteral("m_btnRecord")))
                    button->click();
            }
            recording += records(tile) ? 1 : 0;
        }
        return recording;
    }

    int m_channels;
    bool m_opened = false;
};

void start()
{
    if (!qEnvironmentVariableIsSet("CORAVEL_RECORDING_PROBE"))
        return;
    static Probe probe(qEnvironmentVariableIntValue("CORAVEL_RECORDING_PROBE_CHANNELS"));
    QTimer::singleShot(kLookMs, [] { probe.look(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
