#pragma once

#include "VForm.h"

#include <QString>

#include <array>

class DBRow;
class DBTable;
class DBTransTab;
class GWndTimeGraphInner;
class QComboBox;
class QKeyEvent;
class QPushButton;

// The Traffic Charts section: the server's charts by class and name with
// their time scales, the chosen chart's points fetched from the server and
// drawn by the canvas, and the per-user chart settings (lines, colours,
// time base, Y range per chart and scale). Changes nothing on the server.
class GWndTimeGraph : public VForm
{
    Q_OBJECT

public:
    static constexpr int Lines = 10;

    explicit GWndTimeGraph(QWidget *parent = nullptr);

    bool showWidgetBottom() const override { return false; }
    void loadData(bool clearQueue) override;
    bool toForm() override;
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}

    // Fetches and shows the points of the chart's scale n.
    void loadData(const QString &cls, const QString &name, int n);
    // Ten colour swatches of the canvas palette, item `current` current.
    void fillComboColor(QComboBox *combo, int current);

    // The server's offset from UTC in seconds from "+hhmm" or "-hhmm"; 0
    // for a shorter text.
    static int timeZoneOffset(const QString &text);
    // The display word of a chart, series or scale name.
    static QString mytr(const QString &text);
    // "1 day", "1 week", "3 days", "2 hours", ... of a count of seconds.
    static QString sec2text(const QString &seconds);
    // The stored line settings: used only when both texts are non-empty;
    // a line without a "1" is hidden; a colour character that is not a
    // digit (or missing) gives the line its own slot.
    static void readLineSettings(const QString &enabled, const QString &color, std::array<bool, Lines> *shown,
                                 std::array<int, Lines> *colors);
    // "/Other/TimeGraph/" + class###name###scale + MIN or MAX.
    static QString limitKey(const DBRow *row, const char *end);

    QComboBox *m_comboClass = nullptr;
    QComboBox *m_comboScale = nullptr;
    GWndTimeGraphInner *m_graph = nullptr;
    bool m_filled = false;
    DBRow *m_currentRow = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QPushButton *m_btnSettings = nullptr;
    DBTable *m_chartList = nullptr;
    DBTable *m_info = nullptr;
    DBTransTab *m_transTab = nullptr;

public slots:
    void slotComboClassChange();
    void slotComboScaleChange();
    void slotRefresh();
    void slotAdministration();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void postDataLoaded() override { m_loaded = true; }

private:
    void fillGraphTable();
    void fillComboClass();
    void fillComboScale();
    // mytr(Class) + " / " + mytr(Name).
    static QString chartText(const DBRow *row);

    // The tables hold a finished load (none runs on the worker).
    bool m_loaded = false;
};
