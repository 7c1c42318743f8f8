/*
 * Builds the statistics page from its generated layout and wires the buttons to the report. The
 * arrows, the mode switch and Save As go straight to the text browser's slots. Refresh and a
 * changed selection come back to two virtual slots, which here only log a warning and leave the
 * work to a derived class.
 */
#include "TStatisticWnd.h"

#include "VFieldNames.h"

#include <QIcon>

// Resources of a static library are registered by hand, outside any namespace.
static void registerStatisticsImages()
{
    Q_INIT_RESOURCE(statisticsimages);
}

TStatisticWnd::TStatisticWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TStatisticWnd")
{
    // Registered ahead of setupUi() and the icons below, because a ":/images" path gives an empty
    // icon until its resource is registered.
    registerStatisticsImages();
    setupUi(this);
    m_btnUp->setIcon(QIcon(QStringLiteral(":/images/statistics_up.png")));
    m_btnDown->setIcon(QIcon(QStringLiteral(":/images/statistics_down.png")));
    VFieldNames::nameFields(this);
    // Set again after the layout and field naming, so that the caller's name is the one that
    // stays.
    if (name)
        setObjectName(QLatin1String(name));
    // The slot is virtual, so a click reaches a derived class's override although the connection
    // is made in this base constructor.
    connect(m_btnEdit, &QPushButton::clicked, this, &TStatisticWnd::slotRefresh);
    connect(m_txbStat, &StatisticTextBrowser::signalStatisticSelectionChanged, this,
            &TStatisticWnd::slotButtonsEnableChanged);
    connect(m_btnUp, &QToolButton::clicked, m_txbStat, &StatisticTextBrowser::slotUp);
    connect(m_btnDown, &QToolButton::clicked, m_txbStat, &StatisticTextBrowser::slotDown);
    connect(m_btnMode, &QPushButton::clicked, m_txbStat, &StatisticTextBrowser::slotMode);
    connect(m_btnSaveAs, &QPushButton::clicked, m_txbStat, &StatisticTextBrowser::slotSaveAs);
}

void TStatisticWnd::slotRefresh()
{
    qWarning("TStatisticWnd::slotRefresh(): Not implemented yet");
}

void TStatisticWnd::slotButtonsEnableChanged()
{
    qWarning("TStatisticWnd::slotButtonsEnableChanged(): Not implemented yet");
}

void TStatisticWnd::languageChange()
{
    retranslateUi(this);
}
