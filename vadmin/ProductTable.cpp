/*
 * Answers questions about products from one constant table and applies the rules for bookmark file
 * names. The look-ups by id share product(), and an id without a row gets a fallback value instead
 * of an error. The file name checks walk the id range through bookmarkSuffix() and rely on its
 * null result to pass over ids without a row. checkBookmarkName() builds on isUsableBookmarkName()
 * and adds stricter rules and a message.
 */
#include "ProductTable.h"

#include "VDialogModality.h"

#include <QCoreApplication>

namespace {

struct Product
{
    int id;
    const char* name;
    int port;
    const char* iconSmall;
    const char* iconLarge;
    const char* suffix;
};

// Ids between firstProductId and lastProductId may lack a row. A new row needs an id in that
// range, or the two file name loops will not find its suffix.
constexpr Product products[] = {
    {postbayProductId, "Vardo Postbay", 44337, "postadmin.png", "postadmin_large.png", "bvpb"},
};

const Product* product(int appId)
{
    for (const Product& p : products) {
        if (p.id == appId)
            return &p;
    }
    return nullptr;
}

// The path points into the Qt resources compiled into the program.
QPixmap image(const char* fileName)
{
    return QPixmap(QStringLiteral(":/images/") + QLatin1String(fileName));
}

constexpr int maxNameBytes = 200;

} // namespace

QString applicationName(int appId)
{
    const Product* p = product(appId);
    return p ? QString::fromLatin1(p->name) : QCoreApplication::translate("VAdminExe", "Unknown application");
}

int applicationPort(int appId)
{
    const Product* p = product(appId);
    return p ? p->port : 0;
}

QPixmap applicationIconSmall(int appId)
{
    const Product* p = product(appId);
    return image(p ? p->iconSmall : "new_connection.png");
}

QPixmap applicationIconLarge(int appId)
{
    const Product* p = product(appId);
    return image(p ? p->iconLarge : "new_connection_large.png");
}

QString bookmarkSuffix(int appId)
{
    const Product* p = product(appId);
    return p ? QString::fromLatin1(p->suffix) : QString();
}

int applicationId(const QString& name)
{
    for (const Product& p : products) {
        if (name == QLatin1String(p.name))
            return p.id;
    }
    return 0;
}

int appIdFromSuffix(const QString& suffix)
{
    for (const Product& p : products) {
        if (suffix == QLatin1String(p.suffix))
            return p.id;
    }
    return 0;
}

bool isBookmarkFile(const QString& fileName)
{
    for (int id = firstProductId; id <= lastProductId; ++id) {
        const QString suffix = bookmarkSuffix(id);
        // The null test is needed because each file name ends with an empty text; without it the
        // first id lacking a row would match.
        if (!suffix.isNull() && fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int bookmarkFileProduct(const QString& fileName, QString* name)
{
    for (int id = firstProductId; id <= lastProductId; ++id) {
        const QString suffix = bookmarkSuffix(id);
        if (suffix.isNull())
            continue;
        // Index of the dot: "web.bvpb" has 8 characters, so 8 - 4 - 1 = 3 and the name is "web".
        // ".bvpb" gives 0 and "bvpb" gives -1; testing base first keeps at() within the text.
        const qsizetype base = fileName.size() - suffix.size() - 1;
        if (base >= 1 && fileName.at(base) == QLatin1Char('.')
            && fileName.endsWith(suffix, Qt::CaseInsensitive)) {
            if (name)
                *name = fileName.left(base);
            return id;
        }
    }
    return 0;
}

bool isUsableBookmarkName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false; // also "." and ".."
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    // Counted in bytes, not characters: 100 times "ü" is 200 bytes and passes, 101 times is 202
    // and fails.
    return name.toUtf8().size() <= maxNameBytes;
}

bool checkBookmarkName(const QString& name)
{
    // Must come first, as isUsableBookmarkName() refuses an empty name.
    if (name.isEmpty())
        return true;
    // "*", "?" and the double quote are refused only here, so isUsableBookmarkName() alone still
    // accepts a name that contains them.
    static const QChar forbidden[] = {u'/', u'\\', u'*', u'?', u'"'};
    bool ok = isUsableBookmarkName(name);
    for (const QChar c : forbidden)
        ok = ok && !name.contains(c);
    if (ok)
        return true;
    VDialogModality::getInstance()->messageBox(
        nullptr, QMessageBox::Warning, QCoreApplication::translate("VAdminExe", "Bookmarks"),
        QCoreApplication::translate("VAdminExe", "<nobr>Bookmark name is not valid.<br>It contains "
                                                 "character(s) forbidden for the file name.</nobr>"),
        Qt::RichText, QMessageBox::Ok);
    return false;
}
