/*
 * Lets the user pick a chart and a time scale, fetches its points and hands them to the inner
 * graph widget. loadData(bool) requests the chart list and the time zone, and toForm then fills
 * the combos and calls slotComboClassChange. That refills the scales and goes on to
 * slotComboScaleChange, which finds the chart's row and loads its points through the other
 * loadData. m_currentRow links the chart shown to the limits edited in slotAdministration, and the
 * choices are kept as settings under /Other/TimeGraph.
 */
#include "GWndTimeGraph.h"

#include "DBCOL.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "GDlgChartAdmin.h"
#include "GListBoxItemGraph.h"
#include "GWndTimeGraphInner.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "VComboHelpers.h"
#include "VFieldNames.h"
#include "tinydb_defs.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

const DBCOL dbcol_chartlist[] = {{TinyDBString, "Class", 0},    {TinyDBString, "Name", 0},
                                 {TinyDBInt, "Scale", 0},       {TinyDBInt, "ScaleTime", 0},
                                 {TinyDBInt, "SampleTime", 0},  {TinyDBString, "XType", 0},
                                 {TinyDBString, "YType", 0},    {TinyDBInt, "YMax", 0},
                                 {TinyDBInt, "YMin", 0},        {0, nullptr, 0}};
const DBCOL dbcol_infotimezone[] = {{TinyDBInt, "CurrentTime", 0}, {TinyDBString, "TimeZone", 0}, {0, nullptr, 0}};

const QString keyClass = QStringLiteral("/Other/TimeGraph/class");
const QString keyScale = QStringLiteral("/Other/TimeGraph/scale");
const QString keyEnabled = QStringLiteral("/Other/TimeGraph/enabled");
const QString keyColor = QStringLiteral("/Other/TimeGraph/color");
const QString keyServerTime = QStringLiteral("/Other/TimeGraph/localtimeserver");

qint64 number(const QString &text)
{
    return utAtoI64(text.toLatin1().constData());
}

// The combo's minimum width fits its items; the first item with `text`
// becomes current when there is one.
void finishCombo(QComboBox *combo, const QString &stored, bool met)
{
    // Never shrinks the combo: the earlier minimum is kept when the new items are narrower.
    combo->setMinimumWidth(qMax(combo->minimumWidth(), gComboWidth(combo)));
    if (met)
        combo->setCurrentIndex(combo->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

GWndTimeGraph::GWndTimeGraph(QWidget *parent) : VForm(parent, "GWndTimeGraph")
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_comboClass = new QComboBox(this);
    m_comboClass->setObjectName(QStringLiteral("ComboClassBox"));
    m_comboClass->setEditable(false);
    m_comboClass->setAccessibleName(tr("Chart"));
    m_comboScale = new QComboBox(this);
    m_comboScale->setObjectName(QStringLiteral("ComboScaleBox"));
    m_comboScale->setEditable(false);
    m_comboScale->setAccessibleName(tr("Time scale"));
    top->addWidget(m_comboClass);
    top->addWidget(m_comboScale);
    top->addStretch(1);
    layout->addLayout(top);

    m_graph = new GWndTimeGraphInner(this);
    layout->addWidget(m_graph, 1);

    auto *bottom = new QHBoxLayout;
    m_btnRefresh = new QPushButton(tr("&Refresh"), this);
    m_btnRefresh->setObjectName(QStringLiteral("m_btnRefresh"));
    m_btnSettings = new QPushButton(tr("&Settings..."), this);
    m_btnSettings->setObjectName(QStringLiteral("m_btnSettings"));
    bottom->addWidget(m_btnRefresh);
    bottom->addWidget(m_btnSettings);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    VFieldNames::nameFields(this);
    setEnabled(false);
}

void GWndTimeGraph::loadData(bool clearQueue)
{
    DBConn *conn = db();
    if (!conn)
        return;
    // Built on the first call and reused later; both tables share one DBTransTab, so a single
    // select covers them.
    if (!m_transTab) {
        m_transTab = new DBTransTab(conn, this);
        m_transTab->setOwnsTables(true);
        m_chartList = new DBTable(conn, QStringLiteral("ChartList()"), dbcol_chartlist, false, true);
        m_transTab->addTable(m_chartList);
        m_info = new DBTable(conn, QStringLiteral("info"), dbcol_infotimezone, false, true);
        m_transTab->addTable(m_info);
    }
    m_loaded = false;
    // Points into the rows of m_chartList, which are about to be loaded again, so it must not be
    // kept.
    m_currentRow = nullptr;
    asynSelect(m_transTab, clearQueue);
}

bool GWndTimeGraph::toForm()
{
    // A refill asked for before the tables arrived waits for them.
    if (!m_loaded)
        return true;
    const DBRowList &info = m_info->rows();
    // The offset comes from the first row of the info table; with no row it is 0.
    m_graph->m_timeZoneOffset = timeZoneOffset(info.empty() ? QString() : info.front()->text("TimeZone"));
    m_currentRow = nullptr;

    // The order matters: the scales offered depend on the chart that fillComboClass has made
    // current.
    fillGraphTable();
    fillComboClass();
    fillComboScale();

    UtKontainer *k = kont();
    readLineSettings(k->loadStringReg(keyEnabled), k->loadStringReg(keyColor), &m_graph->m_lineShown,
                     &m_graph->m_lineColor);
    m_graph->m_serverTime = number(k->loadStringReg(keyServerTime)) != 0;

    // toForm runs again after each reload. Without UniqueConnection one click would then call its
    // slot several times. The activated signal comes from the user's choice, not from
    // setCurrentIndex, so filling the combos does not trigger it.
    connect(m_comboClass, &QComboBox::activated, this, &GWndTimeGraph::slotComboClassChange, Qt::UniqueConnection);
    connect(m_comboScale, &QComboBox::activated, this, &GWndTimeGraph::slotComboScaleChange, Qt::UniqueConnection);
    connect(m_graph, &GWndTimeGraphInner::signalRefreshGraph, this, &GWndTimeGraph::slotRefresh,
            Qt::UniqueConnection);
    connect(m_btnSettings, &QPushButton::clicked, this, &GWndTimeGraph::slotAdministration, Qt::UniqueConnection);
    connect(m_btnRefresh, &QPushButton::clicked, this, &GWndTimeGraph::slotRefresh, Qt::UniqueConnection);

    // Loads the first chart, since no signal has been sent for the entry made current by the code.
    slotComboClassChange();
    return true;
}

// Reads a sign, two digits of hours and two of minutes, and returns seconds: "+0530" gives 5 *
// 3600 + 30 * 60 = 19800 and "-0330" gives -12600. A text under five characters counts as 0.
int GWndTimeGraph::timeZoneOffset(const QString &text)
{
    if (text.size() < 5)
        return 0;
    const int hours = text.mid(1, 2).toInt();
    const int minutes = text.mid(3, 2).toInt();
    const int offset = hours * 3600 + minutes * 60;
    return text.at(0) == u'-' ? -offset : offset;
}

// Translates the words known here whatever their case; other text comes back as it is, so new
// chart or column names still show.
QString GWndTimeGraph::mytr(const QString &text)
{
    static const char *const words[] = {QT_TR_NOOP("Messages"), QT_TR_NOOP("Connections"), QT_TR_NOOP("Received"),
                                        QT_TR_NOOP("Count"),    QT_TR_NOOP("Sent"),        QT_TR_NOOP("Total")};
    for (const char *word : words) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return tr(word);
    }
    return text;
}

// Uses the largest unit that divides the time evenly: 604800 is "1 week", 172800 is "2 days", and
// 5400 is no whole number of hours, so it is given as 90 minutes.
QString GWndTimeGraph::sec2text(const QString &seconds)
{
    const qint64 s = number(seconds);
    if (s % 86400 == 0) {
        const qint64 days = s / 86400;
        if (days == 1)
            return tr("1 day");
        if (days == 7)
            return tr("1 week");
        // Two source texts for "days" let a translation use different plural forms for 2 to 4 and
        // for the other counts.
        if (days >= 2 && days <= 4)
            return QString::number(days) + QLatin1Char(' ') + tr("days", "<2-4>");
        return QString::number(days) + QLatin1Char(' ') + tr("days", "<5-xxx>");
    }
    if (s % 3600 == 0)
        return utGetTimeText(s / 3600, 3);
    if (s % 60 == 0)
        return utGetTimeText(s / 60, 2);
    return utGetTimeText(s, 1);
}

void GWndTimeGraph::readLineSettings(const QString &enabled, const QString &color, std::array<bool, Lines> *shown,
                                     std::array<int, Lines> *colors)
{
    // The two settings count just as a pair; if either is empty, each line is shown in the colour
    // of its own number.
    const bool stored = !enabled.isEmpty() && !color.isEmpty();
    for (int i = 0; i < Lines; ++i) {
        (*shown)[size_t(i)] = !stored || (i < enabled.size() && enabled.at(i) == u'1');
        const QChar c = i < color.size() ? color.at(i) : QChar();
        (*colors)[size_t(i)] = stored && c >= u'0' && c <= u'9' ? c.unicode() - u'0' : i;
    }
}

QString GWndTimeGraph::limitKey(const DBRow *row, const char *end)
{
    // The scale is part of the key, so each time scale of a chart keeps its own limits, as in
    // /Other/TimeGraph/Messages###Sent###0MIN. fillGraphTable reads what slotAdministration saves,
    // so both must build the key here.
    return QStringLiteral("/Other/TimeGraph/") + row->text("Class") + QLatin1String("###") + row->text("Name")
           + QLatin1String("###") + row->text("Scale") + QLatin1String(end);
}

QString GWndTimeGraph::chartText(const DBRow *row)
{
    return mytr(row->text("Class")) + QLatin1String(" / ") + mytr(row->text("Name"));
}

void GWndTimeGraph::fillGraphTable()
{
    for (const auto &row : m_chartList->rows()) {
        const QString min = kont()->loadStringReg(limitKey(row.get(), "MIN"));
        const QString max = kont()->loadStringReg(limitKey(row.get(), "MAX"));
        row->set("YMin", min.isEmpty() ? QStringLiteral("0") : min);
        // A stored pair of 0 and 0 is what the settings dialog shows for automatic limits; it
        // leaves the YMax that came with the chart list in place.
        if (!max.isEmpty() && !(min == QLatin1String("0") && max == QLatin1String("0")))
            row->set("YMax", max);
    }
}

void GWndTimeGraph::fillComboClass()
{
    // Holds off the combo slots until the list is complete.
    m_filled = false;
    m_comboClass->clear();
    const QString stored = kont()->loadStringReg(keyClass);
    bool met = false;
    for (const auto &row : m_chartList->rows()) {
        const QString text = chartText(row.get());
        // A chart has one row for each time scale but must appear once.
        if (m_comboClass->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            m_comboClass->addItem(text);
        met = met || text == stored;
    }
    finishCombo(m_comboClass, stored, met);
    m_filled = true;
}

void GWndTimeGraph::fillComboScale()
{
    m_filled = false;
    m_comboScale->clear();
    const QString stored = kont()->loadStringReg(keyScale);
    // Matches on the shown text, just as fillComboClass built it, because the combo stores nothing
    // else about the chart.
    const QString chart = m_comboClass->currentText();
    bool met = false;
    for (const auto &row : m_chartList->rows()) {
        if (chartText(row.get()) != chart)
            continue;
        const QString text = sec2text(row->text("ScaleTime"));
        // Each row adds an entry, even with a text already present, because the position in the
        // combo is later compared with the row's Scale. The rows of a chart must therefore come in
        // the order of Scale 0, 1, 2.
        m_comboScale->addItem(text);
        met = met || text == stored;
    }
    finishCombo(m_comboScale, stored, met);
    m_filled = true;
}

void GWndTimeGraph::slotComboClassChange()
{
    if (!m_filled)
        return;
    // Refilling picks the stored scale again if the new chart offers the same text; otherwise the
    // first entry is current.
    fillComboScale();
    slotComboScaleChange();
}

void GWndTimeGraph::slotRefresh()
{
    // Fetches the points again for the current choice; the chart list itself is not reloaded.
    slotComboClassChange();
}

void GWndTimeGraph::slotComboScaleChange()
{
    if (!m_filled)
        return;
    // Saved before the row is looked up, so the choice is kept even if no row matches, and the
    // next fillComboScale finds it.
    kont()->saveReg(keyClass, m_comboClass->currentText());
    kont()->saveReg(keyScale, m_comboScale->currentText());
    const QString chart = m_comboClass->currentText();
    const int index = m_comboScale->currentIndex();
    DBRow *found = nullptr;
    for (const auto &row : m_chartList->rows()) {
        // The combo index stands for the Scale value. An empty combo has index -1, which matches
        // no row with a Scale from 0 up, and the graph then stays as it was.
        if (chartText(row.get()) == chart && number(row->text("Scale")) == index) {
            found = row.get();
            break;
        }
    }
    if (!found)
        return;
    // Reads the points first, then sets title and limits, so the update at the end paints them
    // together.
    loadData(found->text("Class"), found->text("Name"), index);
    m_graph->setTitle(chart + QLatin1String(" - ") + mytr(m_comboScale->currentText()));
    m_graph->setMinMaxY(number(found->text("YMin")), number(found->text("YMax")));
    // From here on slotAdministration writes edited limits to this row.
    m_currentRow = found;
    m_graph->update();
}

void GWndTimeGraph::loadData(const QString &cls, const QString &name, int n)
{
    DBReq request(QStringLiteral("select ") + dbFunctionCall(QStringLiteral("ChartData"), QVariantList{cls, name, n}),
                  false);
    // The result is read right below, so this select has to be finished when the call returns.
    synSelect(&request, true);

    QString suffix;
    int count = 0;
    for (const auto &row : m_chartList->rows()) {
        if (row->text("Class") != cls || row->text("Name") != name)
            continue;
        // Takes the row at position n among those of the chart, counted from 0: for n = 2 two rows
        // are passed over and the third is used.
        if (count++ != n)
            continue;
        m_graph->setScale(int(number(row->text("ScaleTime"))));
        m_graph->setSample(int(number(row->text("SampleTime"))),
                           row->text("YType").toLower() == QLatin1String("traffic"));
        // Tells what period one value covers; a SampleTime of 86400 gives "(in 1 day)" before
        // translation. Without a matching row the suffix stays empty.
        suffix = QLatin1Char('(') + QCoreApplication::translate("GWndTimeGraph", "in", "Count (in %n seconds)")
                 + QLatin1Char(' ') + sec2text(row->text("SampleTime")) + QLatin1Char(')');
        break;
    }

    m_graph->clear();
    // Each series reads its own column, wherever the "$" columns stand.
    QList<quint32> columns;
    // Column 0 holds the time, so the series start at 1. With Sent, $x and Received in columns 1
    // to 3, the list becomes 1 and 3, and these are drawn as series 0 and 1.
    for (quint32 c = 1; c < request.cols(); ++c) {
        QString column;
        if (!request.getDesc(c, &column) || column.startsWith(u'$'))
            continue;
        // The size before the append is the number of the new series, the same number setXY gets
        // below, so legend and curve stay together.
        m_graph->setLegend(mytr(column) + QLatin1Char(' ') + suffix, unsigned(columns.size()));
        columns.append(c);
    }
    for (quint32 r = 0; r < request.rows(); ++r) {
        const qint64 x = request.readInt64(r, 0);
        for (qsizetype k = 0; k < columns.size(); ++k)
            m_graph->setXY(x, request.readInt64(r, columns.at(k)), unsigned(k));
    }
}

void GWndTimeGraph::fillComboColor(QComboBox *combo, int current)
{
    // Entries are added in slot order, so the index in the combo is the colour number that
    // slotAdministration stores.
    for (unsigned slot = 0; slot < unsigned(Lines); ++slot)
        GListBoxItemGraph(m_graph->clrColor(slot)).appendTo(combo);
    combo->setCurrentIndex(current);
}

void GWndTimeGraph::slotAdministration()
{
    // Fills the dialog from the graph, and changes graph and settings just when it is accepted; a
    // cancelled dialog leaves both untouched.
    GDlgChartAdmin dialog(this, nullptr, true);
    for (int i = 0; i < Lines; ++i) {
        dialog.lineBox(i)->setChecked(m_graph->m_lineShown[size_t(i)]);
        fillComboColor(dialog.lineCombo(i), m_graph->m_lineColor[size_t(i)]);
    }
    (m_graph->m_serverTime ? dialog.m_rbServer : dialog.m_rbAdmin)->setChecked(true);
    // Automatic limits are shown as 0 and 0, not as the range found in the data.
    dialog.m_edMinY->setText(m_graph->m_autoY ? QStringLiteral("0") : QString::number(m_graph->m_minY));
    dialog.m_edMaxY->setText(m_graph->m_autoY ? QStringLiteral("0") : QString::number(m_graph->m_maxY));
    if (dialog.exec() != QDialog::Accepted)
        return;

    m_graph->setMinMaxY(dialog.minY(), dialog.maxY());
    QString enabled;
    QString colors;
    for (int i = 0; i < Lines; ++i) {
        m_graph->m_lineShown[size_t(i)] = dialog.lineBox(i)->isChecked();
        // A combo without a selection gives -1, which would be no valid array index or stored
        // digit, so it counts as colour 0.
        m_graph->m_lineColor[size_t(i)] = qMax(0, dialog.lineCombo(i)->currentIndex());
        // Builds the two strings in line order, one character each, the form readLineSettings
        // takes apart again.
        enabled += m_graph->m_lineShown[size_t(i)] ? u'1' : u'0';
        colors += QString::number(m_graph->m_lineColor[size_t(i)]);
    }
    m_graph->m_serverTime = dialog.m_rbServer->isChecked();
    kont()->saveReg(keyEnabled, enabled);
    kont()->saveReg(keyColor, colors);
    kont()->saveReg(keyServerTime, m_graph->m_serverTime ? QStringLiteral("1") : QStringLiteral("0"));
    // Without a chart selected, the new limits reach just the graph and no row.
    if (m_currentRow) {
        m_currentRow->set("YMin", dialog.m_edMinY->text());
        m_currentRow->set("YMax", dialog.m_edMaxY->text());
    }
    if (m_chartList) {
        // Saves the limits of all rows in the list, not just the edited one; the others are
        // written back with the values they hold.
        for (const auto &row : m_chartList->rows()) {
            kont()->saveReg(limitKey(row.get(), "MIN"), row->text("YMin"));
            kont()->saveReg(limitKey(row.get(), "MAX"), row->text("YMax"));
        }
    }
    m_graph->update();
}

void GWndTimeGraph::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5)
        slotRefresh();
    // F5 is passed on as well, so the base form still sees each key.
    VForm::keyPressEvent(event);
}
