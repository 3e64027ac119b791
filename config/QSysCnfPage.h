#ifndef QSYSCNFPAGE_H
#define QSYSCNFPAGE_H

#include <QWidget>

struct DeviceRecord;
class CNVRConfig;

// What every page of the configuration window shares: its page id and the
// window, its parent, through which it reaches the recorder and the message
// box. The window lays each page out once (initLayout), asks the recorder
// for the page's settings each time it shows the page, and hands the page
// the replies of its codes (CNVRConfig's request and reply tables). GUI
// thread only.
class QSysCnfPage : public QWidget {
    Q_OBJECT
public:
    QSysCnfPage(int pageId, CNVRConfig* window);
    ~QSysCnfPage() override;

    int pageId() const { return m_nPageId; }
    CNVRConfig* configWindow() const { return m_pOwner; }
    // The window's recorder, or null.
    DeviceRecord* windowDevice() const;

    // Places the page's widgets; the window calls it once.
    virtual void initLayout();

protected:
    // The window holds a recorder with a login handle above 0 (before an
    // action sends anything).
    bool hasLoggedInDevice() const;
    // A text in the window's message box, shown non-modally; the page
    // passes both texts translated in its own context.
    void showHint(const QString& title, const QString& message);

    // A reply has filled the page with the recorder's settings.
    void setSettingsRead() { m_bSettingsRead = true; }
    // Before a save: a logged-in recorder, and the recorder's settings read,
    // since a save before would write the form's defaults over them. Else
    // the message box says which (texts translated by the page) and false.
    bool readyToWrite(const QString& title, const QString& loginFirst, const QString& notRead);

private:
    const int m_nPageId;
    CNVRConfig* const m_pOwner;
    bool m_bSettingsRead = false;
};

#endif // QSYSCNFPAGE_H
