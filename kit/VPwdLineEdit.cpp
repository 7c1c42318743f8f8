/*
 * Switches a line edit between a readable placeholder and a hidden password. The test "dummy text
 * on and not edited" tells the two apart, so getPassword() does not hand the placeholder out as a
 * password.
 */
#include "VPwdLineEdit.h"

#include "DBUtil.h"
#include "UtLengthValidator.h"

VPwdLineEdit::VPwdLineEdit(QWidget *parent, const char *name) : VDummyLineEdit(parent, name)
{
    init();
}

void VPwdLineEdit::init()
{
    setEchoMode(QLineEdit::Password);
    setAcceptDrops(false);
    setPasteEnabled(false);
    // The first call installs the 24-byte limit.
    m_hashEnabled = true;
    setHashEnabled(false);
    setDefaultDummyText();
}

void VPwdLineEdit::setDefaultDummyText()
{
    setDummyText(tr("[To change the saved password, click here]"));
}

void VPwdLineEdit::setHashEnabled(bool on)
{
    // Compared before the member is overwritten, so a repeated false keeps the validator already
    // installed.
    const bool changed = on != m_hashEnabled;
    m_hashEnabled = on;
    if (on) {
        setValidator(nullptr);
    } else if (changed || !validator()) {
        const QValidator *old = validator();
        setValidator(new UtLengthValidator(24, nullptr, this));
        // The limit is this edit's own; an earlier one is of no further use.
        if (old && old->parent() == this)
            delete old;
    }
}

void VPwdLineEdit::setPassword(const QString &text)
{
    // The placeholder is still showing, so its italics and readable echo have to go before the
    // password is put in.
    if (m_dummyEnabled && !m_edited) {
        setItalics(false);
        QLineEdit::setEchoMode(m_echoMode);
    }
    setTextWithoutSignal(text);
    slotTextChanged(text);
}

QString VPwdLineEdit::getPassword() const
{
    if (m_dummyEnabled && !m_edited)
        return QString();
    return text();
}

// With hashing off, "abc" gives "NUL:abc", and an untouched placeholder gives "NUL:" alone.
QString VPwdLineEdit::getDBPassword() const
{
    const QString password = getPassword();
    if (m_hashEnabled)
        return dbPbkdf(password);
    return QStringLiteral("NUL:") + password;
}

void VPwdLineEdit::reset()
{
    m_edited = false;
    if (m_dummyEnabled) {
        clearFocus();
        setItalics(true);
        // The placeholder must be readable; setPassword() brings m_echoMode back.
        QLineEdit::setEchoMode(QLineEdit::Normal);
        setTextWithoutSignal(m_dummyText);
    } else {
        setTextWithoutSignal(QString());
    }
}
