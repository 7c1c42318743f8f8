#include "DomainDlg.h"

#include "UtDialogs.h"
#include "UtKontainer.h"

#include <QCoreApplication>


namespace {

DomainDlg::Runner &runner()
{
    static DomainDlg::Runner installed;
    return installed;
}

QString &storedDefaultLogo()
{
    static QString logo;
    return logo;
}

bool notAvailable(QWidget *parent)
{
    UtDialogs::information(parent, kont()->loadString(QLatin1String(utKontCaption), QString(), QString()),
                             QCoreApplication::translate("DomainDlg", "The domain dialog is not available yet."));
    return false;
}

} // namespace

bool DomainDlg::run(QWidget *parent, DBRow *row, DomainState *state, bool isNew)
{
    if (runner())
        return runner()(parent, row, state, isNew);
    return notAvailable(parent);
}

void DomainDlg::setRunner(Runner installed)
{
    runner() = std::move(installed);
}

void DomainDlg::setDefaultLogo(const QString &logo)
{
    storedDefaultLogo() = logo;
}

const QString &DomainDlg::defaultLogo()
{
    return storedDefaultLogo();
}
