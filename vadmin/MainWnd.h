#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class UtWindowSaver;
class VAdminComm;
class VAdminExe;

// The launcher's bookmark window. It owns the finder of administration
// programs and the programs started from it; while any of them runs,
// closing the window only hides it. When it really closes it emits
// closedForGood(), on which the launcher ends.
class MainWnd : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWnd(QWidget *parent = nullptr);
    ~MainWnd() override;

    // The second start phase: the finder over the installation folders,
    // the remembered geometry, then the bookmark file from the command line
    // (posted to the window, which stays hidden) or the window shown.
    void init();
    // The folders of the installations' "<group>/adminConsolePath" entries
    // below the settings root, in the settings' order (repeats kept).
    QStringList getInstallRoots() const;
    // Shows the window; the first time with the remembered geometry.
    void showEx();

    VAdminExe *finder() const { return m_exe.get(); }
    // Takes over a started program (kept until its end is reported).
    void addComm(VAdminComm *comm);
    const QList<VAdminComm *> &comms() const { return m_listComm; }
    // An id that no program in the list has.
    int nextCommId() const;

    static MainWnd *m_instance;

public Q_SLOTS:
    // A second start's message: a bookmark file to open, or "" to show.
    void fromNewApplication(const QString &path);

Q_SIGNALS:
    void closedForGood();

protected:
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void vAdminFinished(int id);

    std::unique_ptr<VAdminExe> m_exe;
    QList<VAdminComm *> m_listComm;
    UtWindowSaver *m_saver = nullptr;
    bool m_shown = false;
    bool m_leaveOpen = false;
};
