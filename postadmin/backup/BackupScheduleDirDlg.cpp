#include "BackupScheduleDirDlg.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBStatementMasker.h"
#include "DBTable.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QCoreApplication>
#include <QVariantList>

namespace {

const DBCOL dbcol_listdir[] = {{TinyDBString, "Path", 0}, {TinyDBString, "Name", 0}, {0, nullptr, 0}};

const char listDirFunction[] = "ListDir";

} // namespace

QString BackupScheduleDirDlg::functionListDir(const QString &path, const QString &user, const QString &password)
{
    // The third argument is the password of the network share.
    static const bool secretRegistered = [] {
        DBStatementMasker::registerSecretArguments(QLatin1String(listDirFunction), {2});
        return true;
    }();
    (void)secretRegistered;
    QVariantList args{path};
    if (kont()->loadInt(QStringLiteral("osversion")) == 0 && !user.isEmpty()) {
        args << user;
        if (!password.isEmpty())
            args << password;
    }
    return vpbUtFunctionCall(QLatin1String(listDirFunction), args);
}

QString BackupScheduleDirDlg::normalizePath(const QString &path)
{
    QString copy = path;
    copy.replace(QStringLiteral(":\\\\"), QStringLiteral(":/"));
    copy.replace(u'\\', u'/');
    return copy;
}

bool BackupScheduleDirDlg::preAcceptDirectory(QWidget *parent, const QString &path, bool archive,
                                              const QString &user, const QString &password)
{
    DBTable listing(utDB(), functionListDir(normalizePath(path), user, password), dbcol_listdir);
    if (!listing.synSelect())
        return true;
    const bool missing = listing.rows().size() == 1 && listing.rows().front()->text("Path").isEmpty();
    if (!missing)
        return true;
    const QString problem =
        archive ? QCoreApplication::translate(
                      "BackupScheduleDirDlg",
                      "<nobr>The selected directory doesn't exist. The archiving won't be functional.</nobr>")
                : QCoreApplication::translate(
                      "BackupScheduleDirDlg",
                      "<nobr>The selected directory doesn't exist. The backup won't be functional.</nobr>");
    return !vpbUtWantCorrect(parent, problem);
}
