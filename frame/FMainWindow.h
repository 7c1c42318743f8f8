#pragma once

#include "DBConn.h"
#include "TFMainWindow.h"
#include "UtWindowSaver.h"

#include <QList>
#include <QPixmap>
#include <QString>

#include <memory>

class FAnimation;
class FWidgetStatus;
class VViewMenu;

// The administration program's top-level window: File and Help menus, the
// menus of the current section window between them, and a status bar of
// five cells (message, tree, connection, user, data state) with the loading
// and connecting animations in the data-state cell.
class FMainWindow : public TFMainWindow
{
    Q_OBJECT

public:
    // Id of the first menu-bar entry; the entry at position n has this + n.
    static constexpr int firstMenuBarId = 2147483547;
    static constexpr int defaultWidth = 1053;
    static constexpr int defaultHeight = 790;
    static constexpr int loadingInterval = 200;
    static constexpr int connectingInterval = 150;

    explicit FMainWindow(QWidget *parent = nullptr, const char *name = nullptr);
    ~FMainWindow() override;

    // Shows the window in its remembered state (maximised when it was).
    void showEx();

    void setStatusTree(const QString &text);
    void setStatusMessage(const QString &text);
    void setStatusMessage(const QPixmap &picture, const QString &text);
    // The user cell: the user name with the user picture for a user with the
    // write right (always when `full`), else the read-only picture and the
    // name followed by " (read only) ".
    void setStatusUserRights(bool full);
    void setLoadingAnimation(bool on);

    // The administrator's guide in the preferred language; null when none.
    QString getHelpFile() const;

    void clearViewMenu();
    void setViewMenu(const VViewMenu *menu);

    // The about box's texts (application text kinds 1 and 2).
    void setInfoText(const QString &text) { m_infoText = text; }
    void setCredits(const QString &text) { m_credits = text; }
    QString infoText() const { return m_infoText; }
    QString credits() const { return m_credits; }

    // The status cells and animations, for the windows built on this one.
    FWidgetStatus *cellLoading() const { return m_cellLoading; }
    FWidgetStatus *cellMessage() const { return m_cellMessage; }
    FWidgetStatus *cellConnection() const { return m_cellConnection; }
    FWidgetStatus *cellUser() const { return m_cellUser; }
    FWidgetStatus *cellTree() const { return m_cellTree; }
    FAnimation *loadingAnimation() const { return m_loadingAnimation.get(); }
    FAnimation *connectingAnimation() const { return m_connectingAnimation.get(); }
    QString loadingText() const { return m_loadingText; }
    const QList<int> &viewMenuIds() const { return m_viewMenuIds; }
    UtWindowSaver &saver() { return m_saver; }

    // The state pictures; null ones when an image is missing.
    static QPixmap pxLoadNo();
    static QPixmap pxLoadYes();
    static QPixmap pxConnNo();
    static QPixmap pxConnYes();
    static QPixmap pxTree();
    static QPixmap pxUser();
    static QPixmap pxUserReadOnly();
    static QList<QPixmap> loadingFrames();
    static QList<QPixmap> connectingFrames();

signals:
    void signalConnectionStateChanged(DBConn::StateEnum state);

public slots:
    void slotShowViewMenu(const VViewMenu *menu);
    void slotMenuActivated(int id);
    void slotSetAnimationText(const QString &text);
    void slotAnimationLoadingSyn();

    void slotConnectNew() override;
    void slotQuit() override;
    void slotAbout() override;
    void slotHelp() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void menuBarItemActivated(QAction *entry) override;

    UtWindowSaver m_saver;
    FWidgetStatus *m_cellLoading = nullptr;
    FWidgetStatus *m_cellMessage = nullptr;
    FWidgetStatus *m_cellConnection = nullptr;
    FWidgetStatus *m_cellUser = nullptr;
    FWidgetStatus *m_cellTree = nullptr;
    QString m_loadingText;
    QPixmap m_pxLoadNo;
    QPixmap m_pxLoadYes;
    QPixmap m_pxConnNo;
    QPixmap m_pxConnYes;
    QString m_infoText;
    QString m_credits;
    std::unique_ptr<FAnimation> m_loadingAnimation;
    std::unique_ptr<FAnimation> m_connectingAnimation;
    QList<int> m_viewMenuIds;

private:
    void createPixmaps();
    void initStatuses();
    void initAnimations();
    void initAbout();
    void setUniqueMenuIDs();
};
