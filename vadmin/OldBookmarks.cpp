/*
 * Loads a bookmark store line by line into tables of folders and items. loadBookmarks() drives the
 * work: a plain line goes straight to handleLine(), while the "encrypted:" line hands control to
 * startEncryption(), which asks for the password, sets up m_blf and checks the payload. From then
 * on m_encrypted sends each line through decrypt() first. The cipher state in m_blf moves on with
 * each deciphered line, so lines must be taken in file order. handleLine() keeps track of the open
 * record in two variables owned by loadBookmarks().
 */
#include "OldBookmarks.h"

#include "Base64.h"
#include "ChosenConstants.h"
#include "StreamConverter.h"
#include "TDlgPassword.h"
#include "UtDialogs.h"
#include "VDialogModality.h"
#include "VLineEdit.h"

#include <QDir>
#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <langinfo.h>

#include <cstring>
#include <string>

namespace {

// Lines of the enciphered part are cut to this many bytes before decoding.
constexpr int maxLineBytes = 1000;

// Removes one "\n" and then one "\r", so "name:x\r\n" and "name:x\n" both give "name:x". The order
// matters: the "\r" is at the end only once the "\n" is gone.
QByteArray cutLineEnd(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Text that is no number, or does not fit an int, counts as 0, which handleLine() treats as "no
// open record". " 12" gives 12, "12x" gives 0.
int toNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

OldBookmarks::OldBookmarks(QWidget* parent, const QByteArray& charset)
    : m_parent(parent)
    , m_charset(charset.isEmpty() ? localeCharset() : charset)
{
}

OldBookmarks::~OldBookmarks()
{
    clearKey();
}

QString OldBookmarks::fileName()
{
    return QDir::homePath() + QStringLiteral("/.admin.bkm");
}

bool OldBookmarks::exists()
{
    return QFile::exists(fileName());
}

// nl_langinfo() describes the locale the process has set, so before setlocale() has run it reports
// that of the "C" locale.
QByteArray OldBookmarks::localeCharset()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && *codeset ? QByteArray(codeset) : QByteArrayLiteral("ISO-8859-1");
}

// Uses OPENSSL_cleanse() because a compiler may drop a plain memset() on members that are about to
// be destroyed. The cipher state is wiped too, as it is derived from the key.
void OldBookmarks::clearKey()
{
    OPENSSL_cleanse(m_key, sizeof m_key);
    OPENSSL_cleanse(&m_blf, sizeof m_blf);
}

QString OldBookmarks::toText(const QByteArray& bytes) const
{
    std::string utf8;
    vardo::utils::charsetRecode(m_charset.toStdString(), vardo::utils::cp::UTF_8, bytes.toStdString(),
                                utf8, true);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The password passes through here before it is digested, so its bytes depend on m_charset: "ü" is
// one byte in ISO-8859-1 but two in UTF-8, and the two give different keys.
QByteArray OldBookmarks::fromText(const QString& text) const
{
    std::string bytes;
    vardo::utils::charsetRecode(vardo::utils::cp::UTF_8, m_charset.toStdString(), text.toUtf8().toStdString(),
                                bytes, true);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void OldBookmarks::showCritical(const QString& text) const
{
    VDialogModality::getInstance()->messageBox(m_parent, QMessageBox::Critical, tr("Bookmark Import"), text,
                                               Qt::PlainText, QMessageBox::Ok);
}

// On a failed decoding dst is left untouched, so callers must go by the returned count. With
// "QUJD" and len 4, three bytes "ABC" are written and the zero goes to dst[3], within the len
// bytes of room.
int OldBookmarks::decodeBase64(const char* src, char* dst, int len)
{
    if (len <= 0)
        return 0;
    const char* end = static_cast<const char*>(std::memchr(src, 0, std::size_t(len)));
    if (!end)
        end = src + len;
    std::string decoded;
    if (!vardo::utils::decodeBase64(src, end, decoded))
        return 0;
    const int n = std::min(int(decoded.size()), len - 1);
    std::memcpy(dst, decoded.data(), std::size_t(n));
    dst[n] = '\0';
    OPENSSL_cleanse(decoded.data(), decoded.size());
    return n;
}

// The plain branch writes len + 1 bytes to buf, the Base64 branch at most len. A successful Base64
// call also advances m_blf, so deciphering the same line twice gives different results.
bool OldBookmarks::decrypt(const char* src, char* buf, int len, bool base64, int* decodedLength)
{
    if (!base64) {
        std::memcpy(buf, src, std::size_t(len));
        buf[len] = '\0';
        if (decodedLength)
            *decodedLength = len;
        return true;
    }
    const int n = decodeBase64(src, buf, len);
    if (decodedLength)
        *decodedLength = n;
    // Nothing decoded means m_blf is not touched; *decodedLength has already been set to 0 by
    // then.
    if (n <= 0)
        return false;
    blf_cfb_decrypt(&m_blf, reinterpret_cast<unsigned char*>(buf), n);
    return true;
}

// Whether dialogs are answered for the user (a hook, or a test program's
// handler of unexpected dialogs): then the prompt goes through the seam.
static bool dialogsAnswered()
{
    if (UtDialogs::hasHook())
        return true;
    // The handler is read by swapping in null and putting the returned one back at once.
    const UtUnexpectedDialogHandler handler = utDialogsSetUnexpectedHandler(nullptr);
    utDialogsSetUnexpectedHandler(handler);
    return handler != nullptr;
}

// Leaves *password unchanged when the user cancels. Both branches end in the same conversion to
// the store's encoding.
bool OldBookmarks::askPassword(QByteArray* password)
{
    QString typed;
    if (dialogsAnswered()) {
        UtDialogRequest request;
        request.kind = UtDialogRequest::Text;
        request.parent = m_parent;
        request.caption = TDlgPassword::tr("Bookmark Import");
        request.text = TDlgPassword::tr("Enter password for your old bookmark file:");
        request.echoMode = QLineEdit::Password;
        const UtDialogAnswer answer = UtDialogs::ask(request);
        if (!answer.accepted)
            return false;
        typed = answer.text;
    } else {
        TDlgPassword dialog(VDialogModality::getInstance()->getParent(m_parent));
        dialog.m_edtPassword->setFocus();
        VDialogModality::getInstance()->beforeExec();
        const int result = UtDialogs::exec(&dialog);
        // Runs before the result is looked at, so that beforeExec() is matched on a cancel as
        // well.
        VDialogModality::getInstance()->afterExec();
        if (result != QDialog::Accepted)
            return false;
        typed = dialog.m_edtPassword->text();
        dialog.m_edtPassword->clear();
    }
    *password = fromText(typed);
    return true;
}

OldBookmarks::Check OldBookmarks::startEncryption(const QByteArray& payload)
{
    m_encrypted = true;
    QByteArray password;
    if (!askPassword(&password))
        return Check::Cancelled;

    // The old format's key is the unsalted MD5 of the password; it is used
    // here only to read such stores.
    unsigned int digestLength = 0;
    const bool digested = EVP_Digest(password.constData(), std::size_t(password.size()), m_key, &digestLength,
                                     EVP_md5(), nullptr)
        == 1;
    // Wiped before the digest's result is tested, so the failing path leaves no password bytes in
    // this buffer either.
    OPENSSL_cleanse(password.data(), std::size_t(password.size()));
    if (!digested || digestLength != 16)
        return Check::WrongPassword;
    // m_key has 17 bytes: 16 of digest and this closing zero, which is not part of the key length
    // given to blf_cfb_init().
    m_key[16] = 0;
    blf_cfb_init(&m_blf, m_key, 16);

    const QByteArray cut = payload.left(maxLineBytes);
    QByteArray buf(cut.size() + 1, '\0');
    int n = 0;
    // Deciphering the payload does more than test the password: it brings m_blf to the position
    // where the first record line begins. An empty payload decodes to nothing and counts as a
    // wrong password.
    if (!decrypt(cut.constData(), buf.data(), int(cut.size()), true, &n))
        return Check::WrongPassword;
    constexpr auto& check = vardo::constants::oldBookmarkCheckConstant;
    // Only the leading bytes are compared, so a payload may be longer than the constant; a shorter
    // one is refused before memcmp() could read past the deciphered bytes.
    if (n < int(sizeof check) || std::memcmp(buf.constData(), check, sizeof check) != 0)
        return Check::WrongPassword;
    return Check::Ok;
}

// Meant for one call per object: neither the tables nor m_encrypted is reset here. Records read
// before a failure stay in the tables, so the return value decides whether they are complete.
bool OldBookmarks::loadBookmarks()
{
    QFile file(fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        showCritical(tr("Cannot open bookmark file \"%1\"").arg(fileName()));
        return false;
    }

    int record = 0;
    bool isFolder = false;
    while (!file.atEnd()) {
        const QByteArray raw = cutLineEnd(file.readLine());
        // Must come before decrypt(), which would report an empty line as damaged.
        if (raw.isEmpty())
            continue;
        // Tested on the raw bytes. An enciphered line cannot match by chance, since ":" is not a
        // Base64 character.
        if (raw.startsWith("encrypted:")) {
            switch (startEncryption(raw.mid(int(sizeof "encrypted:") - 1))) {
            case Check::Ok:
                continue;
            case Check::Cancelled:
                return false;
            case Check::WrongPassword:
                file.close();
                showCritical(tr("Given password is not able to open old bookmark file."));
                return false;
            }
        }
        if (m_encrypted) {
            // 1000 Base64 characters without white space are 250 groups of four and decode to 750
            // bytes.
            const QByteArray cut = raw.left(maxLineBytes);
            QByteArray buf(cut.size() + 1, '\0');
            int n = 0;
            if (!decrypt(cut.constData(), buf.data(), int(cut.size()), true, &n)) {
                // The stream cannot be resynchronised past a damaged line:
                // every later line would decipher to garbage.
                file.close();
                showCritical(tr("The old bookmark file is damaged and cannot be imported."));
                return false;
            }
            // buf was sized for the Base64 text; only the first n bytes hold deciphered data, and
            // the rest must not reach toText().
            buf.truncate(n);
            handleLine(toText(buf), record, isFolder);
            OPENSSL_cleanse(buf.data(), std::size_t(buf.size()));
            continue;
        }
        handleLine(toText(raw), record, isFolder);
    }
    file.close();
    return true;
}

// A "folder:" or "item:" line creates the record at once and makes it the open one; later lines
// look it up by number and fill in a field. Lines with an unknown prefix are ignored.
void OldBookmarks::handleLine(const QString& line, int& record, bool& isFolder)
{
    const auto rest = [&line](QLatin1StringView prefix) { return line.mid(prefix.size()); };

    if (line.startsWith(QLatin1StringView("folder:"))) {
        isFolder = true;
        record = toNumber(rest(QLatin1StringView("folder:")));
        m_order.append(record);
        auto folder = std::make_unique<b_folder>();
        folder->id = record;
        m_folders.insert(record, std::move(folder));
        return;
    }
    if (line.startsWith(QLatin1StringView("item:"))) {
        isFolder = false;
        record = toNumber(rest(QLatin1StringView("item:")));
        // Items are stored under negated numbers, so m_order can hold both kinds in file order:
        // "folder:3" then "item:3" gives 3, -3.
        m_order.append(-record);
        auto item = std::make_unique<b_mark>();
        item->id = -record;
        m_items.insert(-record, std::move(item));
        return;
    }
    // Reached by field lines ahead of the first record and by those of a record whose number did
    // not parse. Such a record is in the tables under 0 but keeps its default fields.
    if (record == 0)
        return;

    if (isFolder) {
        b_folder* folder = m_folders.find(record);
        if (!folder)
            return;
        if (line.startsWith(QLatin1StringView("parent:")))
            folder->parent = toNumber(rest(QLatin1StringView("parent:")));
        else if (line.startsWith(QLatin1StringView("name:")))
            folder->name = rest(QLatin1StringView("name:"));
        return;
    }

    b_mark* item = m_items.find(-record);
    if (!item)
        return;
    if (line.startsWith(QLatin1StringView("parent:"))) {
        item->parent = toNumber(rest(QLatin1StringView("parent:")));
    } else if (line.startsWith(QLatin1StringView("application:"))) {
        item->application = toNumber(rest(QLatin1StringView("application:")));
    } else if (line.startsWith(QLatin1StringView("name:"))) {
        item->name = rest(QLatin1StringView("name:"));
    } else if (line.startsWith(QLatin1StringView("host:"))) {
        item->host = rest(QLatin1StringView("host:"));
        item->isLocalhost = item->host == QLatin1StringView("localhost");
    } else if (line.startsWith(QLatin1StringView("username:"))) {
        item->username = rest(QLatin1StringView("username:"));
    } else if (line.startsWith(QLatin1StringView("password:"))) {
        // In "password:1 QUJD" the flag "1" is at index 9, index 10 is skipped and the data starts
        // at 11, giving "ABC". A line that ends before the flag counts as flag "0".
        constexpr qsizetype flagAt = 9; // after "password:"
        constexpr qsizetype dataAt = 11;
        const QChar flag = line.size() > flagAt ? line.at(flagAt) : QChar(u'0');
        item->savePassword = flag != u'0';
        item->password.clear();
        if (!item->savePassword || line.size() <= dataAt)
            return;
        QByteArray text = line.mid(dataAt).toLatin1();
        QByteArray bytes(text.size() + 1, '\0');
        const int n = decodeBase64(text.constData(), bytes.data(), int(text.size()));
        // The bytes are not recoded with m_charset; Latin-1 maps each byte to one character, so
        // toLatin1() gives the same bytes back.
        if (n > 0)
            item->password = QString::fromLatin1(bytes.constData(), n);
        OPENSSL_cleanse(bytes.data(), std::size_t(bytes.size()));
    }
}
