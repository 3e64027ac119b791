#ifndef MAINVIEWCONSOLEFORM_H
#define MAINVIEWCONSOLEFORM_H

#include <QWidget>

class MainView;
class QPushButton;

namespace Ui {
class MainViewConsoleForm;
}

// The live page's console bar: full screen, stop all and patrol on the
// left, the split buttons on the right. The control picks which split
// buttons a recorder of its channel count keeps.
class MainViewConsoleForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSplitButtons = 12;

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
    bool isPatrolling() const { return m_patrolling; }
    // The split button of a split count, null for a count without one.
    QPushButton* splitButton(int split) const;

private slots:
    void on_m_btn1_clicked();
    void on_m_btn4_clicked();
    void on_m_btn6_clicked();
    void on_m_btn8_clicked();
    void on_m_btn9_clicked();
    void on_m_btn10_clicked();
    void on_m_btn13_clicked();
    void on_m_btn16_clicked();
    void on_m_btn25_clicked();
    void on_m_btn36_clicked();
    void on_m_btn49_clicked();
    void on_m_btn64_clicked();
    void on_m_btnFull_clicked();
    void on_m_btnStop_clicked();
    void on_m_btnPatrol_clicked();

private:
    void postToPage(int type, int value);
    // Keeps the split buttons up to the given split, right-aligned.
    void keepSplitsUpTo(int largest, int channels);

    bool m_patrolling = false;
    MainView* m_page;
    Ui::MainViewConsoleForm* ui;
    QPushButton* m_splitButtons[kSplitButtons] = {};
    int m_chosenLayout = 0;
};

#endif // MAINVIEWCONSOLEFORM_H
