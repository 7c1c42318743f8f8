/*
 * Keeps a logo under edit as raw bytes: the default, the stored logo and an optional pending one,
 * with a state that tells default from custom for the last two. Picking a file or choosing the
 * default only fills the pending slot; diff() turns that into a server call, apply() moves it to
 * the stored slot and reset() drops it. A dialog brackets its edits with initDialog() and then
 * acceptDialog() or rejectDialog(), while a separate backup slot serves the custom check box.
 */
#include "AdvancedLogo.h"

#include "MailImages.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VpbUtMessage.h"
#include "WebmailLogo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace {

const QString logoFolderKey = QStringLiteral("/path/logo");

QString tr(const char *text)
{
    return QCoreApplication::translate("AdvancedLogo", text);
}

} // namespace

AdvancedLogo::AdvancedLogo(QLabel *label, const QString &storedHex, const QString &defaultHex)
{
    init(label, storedHex, defaultHex);
}

AdvancedLogo::AdvancedLogo(const QString &domain, QLabel *label, const QString &storedHex,
                           const QString &defaultHex)
{
    setDomain(domain);
    init(label, storedHex, defaultHex);
}

void AdvancedLogo::setDomain(const QString &domain)
{
    // A domain holder never becomes the server-wide one.
    m_domain = domain.isNull() ? QStringLiteral("") : domain;
}

AdvancedLogo::~AdvancedLogo() = default;

void AdvancedLogo::init(QLabel *label, const QString &storedHex, const QString &defaultHex)
{
    m_label = label;
    // A default that is no valid hexadecimal text gives the built-in logo.
    if (defaultHex.isEmpty() || !setLogo(defaultHex, &m_default) || m_default.isEmpty())
        m_default = builtInLogo();
    // A stored text that is no valid hexadecimal text counts as no logo of
    // the domain's own.
    QByteArray stored;
    if (!storedHex.isEmpty() && setLogo(storedHex, &stored) && !stored.isEmpty()) {
        m_stored = stored;
        m_storedState = Custom;
    } else {
        // The default's bytes stand in for the missing logo, so currentLogo() has something to
        // show without looking at the state.
        m_stored = m_default;
        m_storedState = Default;
    }
    m_pendingState = m_storedState;
    showActualLogo();
}

bool AdvancedLogo::setLogo(const QString &hex, QByteArray *target)
{
    target->clear();
    // Checked by hand because QByteArray::fromHex() skips invalid characters instead of failing.
    // "abc" is refused here for its length, "4g" below for its second character.
    if (hex.size() % 2 != 0)
        return false;
    for (QChar c : hex) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    *target = QByteArray::fromHex(hex.toLatin1());
    return true;
}

QByteArray AdvancedLogo::builtInLogo()
{
    // The array is never copied or freed: the bytes are used in place.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(webmaillogo), qsizetype(webmaillogoSize));
}

const QPixmap &AdvancedLogo::pxInvalid()
{
    // Loaded on the first call, not at program start, because a QPixmap needs the running GUI
    // application.
    static const QPixmap picture = MailImages::pixmap(QStringLiteral("invalidgifformat.png"));
    return picture;
}

QByteArray AdvancedLogo::currentLogo() const
{
    return m_pending ? *m_pending : m_stored;
}

bool AdvancedLogo::isCurrentDefault() const
{
    return currentLogo() == m_default;
}

bool AdvancedLogo::isLogoChanged() const
{
    // The state counts on its own: a custom logo with exactly the default's bytes is still a
    // change from the default.
    if (m_pendingState != m_storedState)
        return true;
    return m_pending && *m_pending != m_stored;
}

void AdvancedLogo::showActualLogo() const
{
    if (!m_label)
        return;
    // QBuffer works on the array it is given, so this local copy must outlive the reader.
    QByteArray bytes = currentLogo();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    const QImage image = reader.read();
    if (image.isNull())
        m_label->setPixmap(pxInvalid());
    else
        m_label->setPixmap(QPixmap::fromImage(image));
}

void AdvancedLogo::initDialog(QLabel *label)
{
    m_label = label;
    showActualLogo();
    // Only a choice already pending is copied. Without a copy, rejectDialog() knows to fall back
    // to the stored logo.
    if (m_pending)
        m_dialogCopy = DialogCopy{m_pending, m_pendingState};
    else
        m_dialogCopy.reset();
}

void AdvancedLogo::acceptDialog()
{
    // With the label let go, showActualLogo() draws nothing until a dialog binds one again.
    m_label = nullptr;
    m_dialogCopy.reset();
}

void AdvancedLogo::rejectDialog()
{
    m_label = nullptr;
    if (m_dialogCopy) {
        m_pending = m_dialogCopy->pending;
        m_pendingState = m_dialogCopy->state;
        m_dialogCopy.reset();
    } else {
        m_pending.reset();
        m_pendingState = m_storedState;
    }
}

bool AdvancedLogo::selectLogo(QWidget *parent)
{
    const QString start = kont()->loadStringReg(logoFolderKey, QString());
    const QString path = UtDialogs::getOpenFileName(parent, tr("Select Webmail logo"), start,
                                                    tr("GIF image (*.gif)"));
    if (path.isEmpty())
        return false;
    // The folder is saved before the file is read, so the next dialog starts there even when
    // reading fails.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash >= 0)
        kont()->saveReg(logoFolderKey, path.left(slash));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // No size or format check: what is no GIF shows as such and is sent
    // for the server to judge.
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so without this test a truncated file could
    // become the logo.
    if (file.error() != QFileDevice::NoError)
        return false;
    setNewLogo(bytes);
    m_pendingState = Custom;
    return true;
}

void AdvancedLogo::setDefaultLogo()
{
    m_pendingState = Default;
    m_pending = m_default;
    showActualLogo();
}

void AdvancedLogo::setNewLogo(const QByteArray &data)
{
    // Replaces the bytes only; the caller sets the pending state, as selectLogo() does.
    m_pending = data;
    showActualLogo();
}

void AdvancedLogo::backupCurrentLogo()
{
    m_backupState = m_pendingState;
    if (m_pending)
        m_backup = m_pending;
}

bool AdvancedLogo::setBackupLogoCurrent()
{
    if (m_backupState != None)
        m_pendingState = m_backupState;
    if (!m_backup)
        return false;
    m_pending = m_backup;
    showActualLogo();
    return true;
}

QStringList AdvancedLogo::diff() const
{
    if ((!m_domain.isNull() && m_domain.isEmpty()) || !isLogoChanged())
        return {};
    QVariantList args;
    QString name;
    // The state, not the bytes, picks the call, so a default is sent without a picture. Custom
    // bytes 47 49 46 for example.com give WebmailLogoSet with "474946" first and "example.com"
    // second.
    if (m_pendingState == Default) {
        name = QStringLiteral("WebmailLogoDefault");
    } else {
        name = QStringLiteral("WebmailLogoSet");
        args << QString::fromLatin1(currentLogo().toHex());
    }
    if (!m_domain.isNull())
        args << m_domain;
    return {QLatin1String("select ") + vpbUtFunctionCall(name, args)};
}

void AdvancedLogo::apply()
{
    if (!isLogoChanged())
        return;
    if (m_pending)
        m_stored = *m_pending;
    else if (m_pendingState == Default)
        m_stored = m_default;
    // Bytes and state move to the stored side together; if one stayed behind, isLogoChanged()
    // could remain true and diff() would send the logo again.
    m_pending.reset();
    m_storedState = m_pendingState;
    m_backup.reset();
    m_backupState = None;
    showActualLogo();
}

void AdvancedLogo::reset()
{
    m_pending.reset();
    m_backup.reset();
    m_pendingState = m_storedState;
    m_backupState = None;
    showActualLogo();
}
