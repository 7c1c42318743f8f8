#pragma once

#include "VTextBrowser.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QString>

#include <vector>

class DBRow;
class DBTable;
class QMenu;
class QPushButton;
class QUrl;

// The report view of the statistics page: the server's counters as one
// HTML table of 21 sections (0 to 20), three of them ending with a pie.
// It decides which sections are shown and in which order, in a basic and
// an advanced mode remembered per user ("/Statistics/..."), lets the user
// select a section by its title and move it, offers a context menu to show
// and hide sections and saves the report as a web page with its pictures
// beside it. It reads only the first rows of the window's tables and
// serves only its own page and pictures, never a file or the network.
//
// Its two formatters turn server numbers (decimal text) into the short
// forms every list and dialog shows.
class StatisticTextBrowser : public VTextBrowser
{
    Q_OBJECT

public:
    static constexpr int sectionCount = 21;
    // Flags word of a section: shown, selected, and the display position.
    static constexpr unsigned flagShown = 1U;
    static constexpr unsigned flagSelected = 2U;
    static constexpr int positionShift = 16;
    // m_state: scroll moves are remembered; advanced mode.
    static constexpr int stateRememberScroll = 1;
    static constexpr int stateAdvanced = 4;

    // The report on screen (selectable titles, registered pictures) or the
    // saved page (plain titles, pictures written beside the page).
    enum class Output { Screen, Export };

    // One slice of a pie with its legend entry.
    struct GraphItem
    {
        QImage m_mark;
        QString m_percent;
        QColor m_color;
        QString m_label;
        QString m_name;
        qint64 m_value = 0;
    };
    using GraphItems = std::vector<GraphItem>;

    explicit StatisticTextBrowser(QWidget *parent = nullptr, const char *name = nullptr);
    ~StatisticTextBrowser() override;

    // A blank before every complete group of three characters counted from
    // the right, never at the start: "1234567" gives "1 234 567". Meant for
    // plain digit strings; every character counts as a digit position.
    static QString formatNumber(const QString &digits);

    // A byte count as "B", "kB", "MB" or "GB" with at most one decimal (a
    // point), grouped digits and a blank before the unit. A unit is taken
    // only above its size: 1024 is "1 024 B", 1025 "1 kB". Not a number
    // counts as 0; a negative count is shown whole in bytes ("-2 048 B").
    static QString formatBytes(const QString &bytes);

    // Keeps the window's tables and mode button and enters the remembered
    // mode. The page is built by reload().
    void init(DBTable *info, DBTable *stats, DBTable *spamFilter, QPushButton *modeButton);

    // ---- Sections ----
    int selectedStatistic() const { return m_selected; }
    bool isAdvancedMode() const { return (m_state & stateAdvanced) != 0; }
    // The first and last shown section in display order, -1 for none; the
    // section's selected bit goes through `selected` when given.
    int upperVisibleStatistic(bool *selected = nullptr) const;
    int lowerVisibleStatistic(bool *selected = nullptr) const;
    int nextVisibleStatistic(int section, bool *selected = nullptr) const;
    unsigned statisticFlag(int section) const;
    unsigned getOrder(int section) const;
    // The shown sections in display order.
    QList<int> visibleStatistics() const;

    // A section list ("%04d" count, then the sections): an order list must
    // name all 21 sections once, a visibility list distinct sections; any
    // other list gives the mode's defaults.
    void setOrder(const QString &list);
    void setVisible(const QString &list);
    void setOrder(int section, unsigned position);
    void changeOrder(int first, int second);
    void setVisible(int section, bool shown);
    void selectStatistic(int section, bool selected);
    void setDefaultOrder();
    void setDefaultVisible();
    void saveOrderString();
    void saveVisibleString();

    void loadMode();
    void saveMode();
    void basicMode();
    void advancedMode();

    // ---- Report content ----
    // Appends section `section` (0 to 20) for the rows; nothing without
    // both rows or for another number.
    void appendToSource(QString &source, DBRow *info, DBRow *stats, unsigned section, bool selected,
                        Output output, const QString &fileName = QString());
    // The page on screen, and the saved page for `fileName`.
    QString screenSource();
    QString exportSource(const QString &fileName);
    // Writes the saved page; false after the box that says why.
    bool saveAs(const QString &fileName);

    // ---- Pies ----
    void appendStorageGraph(QString &source, DBRow *info, Output output, const QString &fileName);
    void appendAntivirGraph(QString &source, DBRow *stats, Output output, const QString &fileName);
    void appendSpamGraph(QString &source, DBRow *stats, Output output, const QString &fileName);
    bool isSpamAssassinEnabled() const;
    // Draws the pie of the items for the total; fills marks and shares.
    QImage createGraph(GraphItems &items, qint64 total);
    QString graphSource(const QImage &pie, const QString &name, GraphItems &items, Output output,
                        const QString &fileName);
    // The part's share of the total in whole per cent (above one half
    // rounds up); 0 for a total of 0.
    static int getPercent(qint64 total, qint64 part);
    // Writes the picture into the page's side folder; the element that
    // refers to it.
    QString pictureToFile(const QString &fileName, const QImage &picture, const QString &pictureFile);
    // The page's side folder: its name without the last extension ("a.b.htm"
    // gives "a.b_graphs").
    static QString graphsFolderName(const QString &fileName);
    // How many pies were drawn since the browser was made (the rest came
    // from the cache).
    int chartsDrawn() const { return m_chartsDrawn; }

public slots:
    virtual void slotScrolled();
    virtual void slotStatSelected(const QUrl &link);
    virtual void slotHighlighted(const QUrl &link);
    virtual void slotUp();
    virtual void slotDown();
    virtual void slotMode();
    void slotShow(int section);
    void slotSaveAs();
    void reload() override;

signals:
    void signalStatisticSelectionChanged();

private slots:
    void createPopup(QMenu *&menu);

private:
    struct CachedChart
    {
        std::vector<qint64> values;
        qint64 total = 0;
        QImage pie;
        GraphItems items;
    };

    void appendChart(QString &source, const QString &name, GraphItems items, qint64 total, Output output,
                     const QString &fileName);
    QString pictureReference(const QString &name, const QImage &picture, Output output, const QString &fileName);
    bool isSelectedScrollVisible();
    void moveSelected(int step);
    void hideAll();
    void lockPaint();
    void unlockPaint(bool repaint);
    QString sectionList(const QList<int> &sections) const;
    static bool parseList(const QString &list, QList<int> &sections);
    static QString caption();
    void warning(const QString &text);

    QMap<unsigned, int> m_order;
    QMap<int, unsigned> m_statFlags;
    int m_state = stateRememberScroll;
    int m_selected = -1;
    int m_scrollX = 0;
    int m_scrollY = 0;
    DBTable *m_info = nullptr;
    DBTable *m_stats = nullptr;
    DBTable *m_spamFilter = nullptr;
    QPushButton *m_modeButton = nullptr;
    QHash<QString, CachedChart> m_charts;
    int m_chartsDrawn = 0;
    bool m_exportPicturesFailed = false;
};
