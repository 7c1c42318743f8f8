#include "FWndLog.h"

#include "DBCOL.h"
#include "DBKol.h"
#include "DBTable.h"
#include "UtKontainer.h"

#include <QFont>

FDlgLogSearch *FWndLog::s_logFind = nullptr;

namespace {

const DBCOL regExpCols[] = {{DBKol::String, "Id", 1},
                            {DBKol::Int, "Enabled", 0},
                            {DBKol::Int, "Order", 0},
                            {DBKol::String, "Description", 0},
                            {DBKol::String, "Condition", 0},
                            {DBKol::Int, "IsRegularExpression", 0},
                            {DBKol::String, "Color", 0},
                            {0, nullptr, 0}};

QString logKey(const QString &log, const char *entry)
{
    return QStringLiteral("/Logs/%1/%2").arg(log, QLatin1String(entry));
}

} // namespace

FWndLog::FWndLog(QWidget *parent, const char *name) : FWndLogBase(parent, QString())
{
    setObjectName(QLatin1String(name ? name : "FWndLog"));
}

FWndLog::FWndLog(QWidget *parent, const QString &logName) : FWndLogBase(parent, logName)
{
    setObjectName(QStringLiteral("FWndLog"));
    loadFont();
    m_encoding = kont()->loadIntReg(logKey(logName, "encoding"), DefaultEncoding);
    loadCodec(m_encoding);
    readLogRegExp();
    readInfo();
}

FWndLog::~FWndLog()
{
    delete m_regExpTable;
    m_regExpTable = nullptr;
}

void FWndLog::loadFont()
{
    const QString current = font().toString();
    const QString stored = kont()->loadStringReg(logKey(logName(), "font"), current);
    QFont chosen;
    if (stored != current && chosen.fromString(stored))
        setFont(chosen);
}

void FWndLog::readLogRegExp()
{
    delete m_regExpTable;
    m_regExpTable = nullptr;
    if (!kont()->loadBool(QLatin1String(utKontAdminHasLogRegExp), QString(), false) || !db())
        return;
    m_regExpTable = new DBTable(db(), QStringLiteral("LogHighlighting"), regExpCols, true, true);
    asynSelect(m_regExpTable, this, &FWndLog::slotLogRegExpReady);
}

void FWndLog::slotLogRegExpReady()
{
    FDlgLogRegExp::readData(m_regExpTable, rules(), true);
    viewport()->update();
}
