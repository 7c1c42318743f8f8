#pragma once

#include "FWindow.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class AdminSimFixture;

// The test product's central window:
//   1000 Info (root, left open)
//     50 Lists            folder
//       51 Rules          list form over "FrameRules"
//     60 Settings         folder
//       61 Options        settings form without the Apply/Reset bar
//       12 Advanced       tabbed window ("m_tab", "m_pgUpdateChecker")
//       62 Broken         the factory gives no window
//     Logs (10000)        from "LogList()", one TestLogWindow per log
// It records every window the factory and the log factory made.
class TestProductWindow : public FWindow
{
    Q_OBJECT

public:
    enum Id {
        ListsFolder = 50,
        Rules = 51,
        SettingsFolder = 60,
        Options = 61,
        Advanced = 12,
        Broken = 62,
    };

    explicit TestProductWindow(QWidget *parent = nullptr);

    // The text of the Advanced item (in the Settings folder).
    static inline QString advancedName = QStringLiteral("Advanced");

    void defineMainTree() override;
    QWidget *createWnd(int id, QWidget *parent) override;
    QWidget *createLogWnd(QWidget *parent, const QString &log) const override;
    QPixmap getIcon(IconType type) override;
    void initQueries() override { ++initQueriesCalls; }

    // The information page; the product's own by default a plain form.
    virtual QWidget *createInfoWnd(QWidget *parent);

    // The test table of the list form, registered with the stand-in.
    static bool addTables(AdminSimFixture &server);

    // The banner picture of items without one (a 55 x 48 magenta block).
    static QPixmap defaultBanner();

    QList<int> createdIds;
    QList<QPointer<QWidget>> created;
    mutable QStringList createdLogs;
    mutable QList<QPointer<QWidget>> createdLogWindows;
    int initQueriesCalls = 0;
    bool rulesBanner = true;
};
