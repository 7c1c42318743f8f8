#pragma once

#include "FWndInfo.h"

#include <QImage>

class DBTable;

// The product's first page (window 1000): the information page drawn on the
// product's background image, with the sales-contact block, the storage
// alerts once per program run and the new-version line that opens the
// Update Checker tab of the advanced options.
class ProductInfoWnd : public FWndInfo
{
    Q_OBJECT

public:
    static constexpr int windowId = 1000;
    static constexpr int advancedOptionsId = 12;

    explicit ProductInfoWnd(QWidget *parent = nullptr, const char *name = "WndInfo");

    void download() override;
    void showDialogs() override;
    void setBackground(QImage *&image, QColor &color) override;
    void setColors(COLORS &colors, bool onImage) override;
    bool isNewVersionAvailable() const override;
    QString getExtra() const override;

    void showAlerts();
    static QString getKbMbGbText(long long bytes);

    DBTable *tabAlerts() const { return m_tabAlerts; }

    // Process-wide state; tests put it back to the start of a run.
    static bool alertsPending();
    static void resetForTests();

public slots:
    void slotDownload() override;

private:
    static QImage *pImage;
    static QImage m_backgroundImage;
    static bool show_alerts;

    DBTable *m_tabAlerts = nullptr;
};
