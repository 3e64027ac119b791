#ifndef MAINVIEWCONSOLEFORM_H
#define MAINVIEWCONSOLEFORM_H

#include <QWidget>

class MainView;

namespace Ui {
class MainViewConsoleForm;
}

// The live page's console bar: split buttons, full screen, stop all and
// patrol, which come with the live view. The control picks the layout of
// the split buttons from the recorder's channel count.
class MainViewConsoleForm : public QWidget {
    Q_OBJECT
public:
    explicit MainViewConsoleForm(MainView* page);
    ~MainViewConsoleForm() override;

    void relayout();
    void layoutFor4Channels();
    void layoutFor6Channels();
    void layoutFor8Channels();
    void layoutFor10Channels();
    void layoutFor16Channels();
    void layoutFor25Channels();
    void layoutFor36Channels();
    void layoutFor49Channels();
    void layoutFor64Channels();

    // The channel count of the last layout chosen (0 none).
    int chosenLayout() const { return m_chosenLayout; }

private:
    Ui::MainViewConsoleForm* ui;
    MainView* m_page;
    int m_chosenLayout = 0;
};

#endif // MAINVIEWCONSOLEFORM_H
