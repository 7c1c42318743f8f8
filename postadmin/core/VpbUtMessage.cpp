/*
 * Puts questions to the administrator, fetches single numbers from the server, treats paths by the
 * server's rules and moves text to and from files. The clock and the function calls both end in
 * selectFirstInt(), which waits for the answer and tells a failed select from an answer without a
 * row. Captions, parent windows, the server's system and the remembered directories come from the
 * registry behind kont(). The question helpers return whether the caller may go on, so their
 * result has to be checked before anything is saved.
 */
#include "VpbUtMessage.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBTable.h"
#include "DBUtil.h"
#include "FWindow.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "tinydb_defs.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace {

// The column name here must match the one passed to selectFirstInt(), which reads the value by
// that name.
const DBCOL kServerClockCols[] = {{TinyDBInt, "CurrentTime", 0}, {0, nullptr, 0}};
const DBCOL kResultCols[] = {{TinyDBInt, "result", 0}, {0, nullptr, 0}};

QString tr(const char *text)
{
    return QCoreApplication::translate("VpbUt", text);
}

QString caption()
{
    return kont()->loadString(QString::fromLatin1(utKontCaption));
}

QWidget *registryWidget(const char *key)
{
    // Gives null when the object under the key is not a widget.
    return qobject_cast<QWidget *>(kont()->loadQObject(QString::fromLatin1(key)));
}

bool connectionStands(const DBConn *conn)
{
    return conn && conn->isConnected();
}

// Synchronous select of a one-column integer answer. On failure the table's
// error goes into a box over `parent` when `showError` and the connection
// still stands; *failed (when given) tells a failed select from an answer.
bool selectFirstInt(DBConn *conn, const QString &name, const DBCOL *cols, const char *column,
                    bool showError, QWidget *parent, int *value, bool *failed = nullptr)
{
    // Set before anything can go wrong, so that each early return up to the select reports a
    // failure. An answer without a row clears it and still returns false.
    if (failed)
        *failed = true;
    if (!conn)
        return false;
    // The table lives only for this call, so the value is copied out before returning.
    DBTable table(conn, name, cols, false, true, nullptr, nullptr, false, false);
    if (!table.synSelect()) {
        const QString error = table.errorText();
        // With the connection gone no box appears here. The server's text is escaped because a
        // message box may read it as markup and swallow characters such as "<".
        if (showError && !error.isEmpty() && connectionStands(conn))
            UtDialogs::warning(parent, caption(), error.toHtmlEscaped());
        return false;
    }
    if (failed)
        *failed = false;
    if (table.rows().empty())
        return false;
    // Written only when there is a row, so callers preset their variable for the other cases; a
    // text that is no number gives 0.
    if (value)
        *value = table.rows().front()->text(column).toInt();
    return true;
}

QString rememberedDirectory(const QString &settingsKey)
{
    return kont()->loadStringReg(settingsKey, QString());
}

void rememberDirectory(const QString &settingsKey, const QString &chosen)
{
    // "/home/a/list.txt" is remembered as "/home/a"; a name without a slash is kept whole. Qt uses
    // forward slashes on Windows too.
    const qsizetype slash = chosen.lastIndexOf(u'/');
    const QString directory = slash < 0 ? chosen : chosen.left(slash);
    if (!directory.isNull())
        kont()->saveReg(settingsKey, directory);
}

} // namespace

bool vpbUtWantCorrect(QWidget *parent, const QString &problem)
{
    const QString text = problem + tr("<nobr><br>Do you want to correct the problem?</nobr>");
    const QMessageBox::StandardButton answer =
        UtDialogs::message(parent, QMessageBox::Information, caption(), text,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Any answer but No means that the problem is to be corrected, whereas
    // vpbUtSavePreviousChanges() goes on only with a clear Yes.
    return answer != QMessageBox::No;
}

bool vpbUtCheckMailAddress(QWidget *parent, QLineEdit *edit, const QString &message)
{
    // An edit with neither validator nor input mask passes at once, so the check is only as strict
    // as what was installed on it.
    if (edit->hasAcceptableInput())
        return true;
    const QString text = message.isNull()
        ? tr("<nobr>The email address should be specified in a correct format.</nobr>")
        : message;
    if (vpbUtWantCorrect(parent, text)) {
        edit->setFocus();
        return false;
    }
    // True also when the administrator declines to correct the address: it means "go on", not that
    // the address is well formed.
    return true;
}

bool vpbUtCheckTextEditLength(QTextEdit *edit, int maxLength, QWidget *parent,
                              const QString &message)
{
    QTextDocument *document = edit->document();
    // The plain text counts every line end as one character, as the cursor
    // positions do (the document's last position is one past the text).
    const int length = int(document->toPlainText().size());
    if (length <= maxLength)
        return true;
    UtDialogs::warning(parent, caption(), message);
    QTextCursor cursor(document);
    // Selects the surplus so that it can be deleted at once: with a limit of 10 and 13 characters,
    // positions 10 to 13 are marked. qMax() keeps a negative limit from giving an invalid
    // position.
    cursor.setPosition(qMax(0, maxLength));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->setFocus();
    return false;
}

bool vpbUtSavePreviousChanges(QWidget *parent, const QString &question)
{
    const QString text = question.isNull()
        ? tr("<nobr>All previous changes must be applied before you can continue.<br>Do you "
             "want to apply changes?</nobr>")
        : question;
    const QMessageBox::StandardButton answer =
        UtDialogs::message(parent, QMessageBox::Warning, caption(), text,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return false;
    auto *window = qobject_cast<FWindow *>(kont()->loadQObject(QString::fromLatin1(utKontFWindow)));
    // Without a registered window nothing can be applied, so the caller is stopped as if the
    // answer had been No.
    if (!window)
        return false;
    // Agreeing is not enough to continue: the caller gets the result of the apply itself.
    return window->callApply();
}

int vpbUtCurrentTime(DBConn *conn, bool showError)
{
    int now = 0;
    // 0 stands for any failure, so a caller must not take it for a time.
    if (!selectFirstInt(conn, QStringLiteral("Info"), kServerClockCols, "CurrentTime", showError,
                        registryWidget(utKontFMainWnd), &now))
        return 0;
    return now;
}

bool vpbUtRunFunction(const QString &call, int *result, bool showError, bool *failed)
{
    // Uses the shared connection and puts errors over the window registered under utKontFWindow.
    // Without `failed`, a refused call and an answer without a row look the same to the caller.
    return selectFirstInt(DBConn::getInstance(), call, kResultCols, "result", showError,
                          registryWidget(utKontFWindow), result, failed);
}

QString vpbUtFunctionCall(const QString &name, const QVariantList &args)
{
    return dbFunctionCall(name, args);
}

bool vpbUtRunFunction(const QString &name, const QVariantList &args, int *result, bool showError)
{
    return vpbUtRunFunction(vpbUtFunctionCall(name, args), result, showError);
}

QString vpbUtNormalizeSlashes(const QString &path)
{
    QString copy = path;
    // The separator follows the stored "osversion", not the platform the console runs on; 0 stands
    // for Windows, as in vpbUtServerPathType(), and turns "C:/Mail" into "C:\Mail".
    if (kont()->loadInt(QStringLiteral("osversion")) == 0)
        copy.replace(u'/', u'\\');
    else
        copy.replace(u'\\', u'/');
    return copy;
}

vardo::mail::PathType vpbUtServerPathType()
{
    return kont()->loadInt(QStringLiteral("osversion")) == 0 ? vardo::mail::Windows : vardo::mail::Linux;
}

bool vpbUtSameServerPath(const QString &a, const QString &b)
{
    // The temporary UTF-8 arrays live until the end of this expression, so the pointers must not
    // be kept outside it.
    return vardo::mail::pathcmp(a.toUtf8().constData(), b.toUtf8().constData(), vpbUtServerPathType()) == 0;
}

bool vpbUtSaveDataToFile(const QString &settingsKey, const QString &filter, const QString &fileName,
                         const QString &data, QWidget *parent,
                         QFileDevice::Permissions permissions)
{
    const QString start = rememberedDirectory(settingsKey) + u'/' + fileName;
    const QString chosen = UtDialogs::getSaveFileName(parent, QString(), start, filter);
    // A cancelled dialog gives the same false as a failed write, and no box is shown for either.
    if (chosen.isEmpty())
        return false;
    // Remembered before the file is opened, so the next dialog starts there even if the writing
    // fails.
    rememberDirectory(settingsKey, chosen);

    // QSaveFile writes to a temporary file and replaces the chosen one only at commit(), so an
    // existing file survives a failure before that.
    QSaveFile file(chosen);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the data is written, so that the contents do not first lie on disk under wider
    // rights. If the rights cannot be set, nothing is saved; an empty set leaves the defaults.
    if (permissions && !file.setPermissions(permissions)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray bytes = data.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString vpbUtGetDataFromFile(const QString &settingsKey, const QString &filter,
                             const QString &caption, QWidget *parent)
{
    const QString chosen =
        UtDialogs::getOpenFileName(parent, caption, rememberedDirectory(settingsKey), filter);
    // A null text means cancelled or unreadable; a file that was read gives at least an empty,
    // non-null text, so callers should test isNull().
    if (chosen.isEmpty())
        return QString();
    rememberDirectory(settingsKey, chosen);

    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // The text ends at the first zero byte: "ab", a zero and "cd" give "ab".
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Stateless makes a character cut off at the end count as an error, instead of being held back
    // for a next call that does not come.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Latin-1 gives every byte a character, so this second reading cannot fail: a lone byte E9,
    // invalid as UTF-8, becomes "é".
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    if (text.isNull())
        text = QLatin1StringView("");
    return text;
}
