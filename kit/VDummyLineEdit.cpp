/*
 * Switches a line edit between an italic placeholder and normal typing. Focus and drop events lead
 * to makeFocusIn() and makeFocusOut(), which do nothing while the placeholder is off or once
 * m_edited is set. The placeholder's texts are set with signals blocked, so a textChanged that
 * reaches slotTextChanged() counts as an edit and stops the switching.
 */
#include "VDummyLineEdit.h"

#include <QFocusEvent>

VDummyLineEdit::VDummyLineEdit(QWidget *parent, const char *name) : VLineEdit(parent, name)
{
    init();
}

void VDummyLineEdit::init()
{
    m_edited = false;
    setEchoMode(QLineEdit::Normal);
    setDummyEnabled(false);
    setDummyAutomaticResize(false);
    setDummyText(tr("[To change this setting, click here]"));
    connect(this, &QLineEdit::textChanged, this, &VDummyLineEdit::slotTextChanged);
}

void VDummyLineEdit::setDummyEnabled(bool on)
{
    m_dummyEnabled = on;
    // After an edit only the flag changes; the typed text, its font and the echo mode stay.
    if (m_edited)
        return;
    if (on) {
        setItalics(true);
        setTextWithoutSignal(m_dummyText);
        setDummyWidth();
        // The base call keeps the placeholder readable in a password field, and m_echoMode still
        // holds the mode for typing.
        QLineEdit::setEchoMode(QLineEdit::Normal);
    } else {
        setItalics(false);
        setTextWithoutSignal(QString());
        QLineEdit::setEchoMode(m_echoMode);
    }
}

void VDummyLineEdit::setDummyText(const QString &text)
{
    m_dummyText = text;
    if (m_dummyEnabled && !hasFocus() && !m_edited) {
        setTextWithoutSignal(m_dummyText);
        setDummyWidth();
    }
}

void VDummyLineEdit::setDummyAutomaticResize(bool on)
{
    m_dummyAutomaticResize = on;
    if (on)
        setDummyWidth();
}

void VDummyLineEdit::setTextWithoutSignal(const QString &text)
{
    // The former state is restored, so a caller that had blocked signals itself keeps them
    // blocked.
    const bool blocked = blockSignals(true);
    setText(text);
    blockSignals(blocked);
}

void VDummyLineEdit::setEchoMode(QLineEdit::EchoMode mode)
{
    m_echoMode = mode;
    QLineEdit::setEchoMode(mode);
}

void VDummyLineEdit::setDummyWidth()
{
    if (!m_dummyEnabled || !m_dummyAutomaticResize || m_dummyText.isEmpty() || m_edited)
        return;
    const int width = fontMetrics().horizontalAdvance(m_dummyText) + 10;
    // The minimum only grows: a text 140 wide asks for 150, but a minimum of 200 stays.
    if (width > minimumWidth())
        setMinimumWidth(width);
}

void VDummyLineEdit::setItalics(bool on)
{
    QFont f = font();
    f.setItalic(on);
    setFont(f);
}

void VDummyLineEdit::makeFocusIn()
{
    if (!m_dummyEnabled || m_edited)
        return;
    setItalics(false);
    QLineEdit::setEchoMode(m_echoMode);
    setTextWithoutSignal(QString());
}

void VDummyLineEdit::makeFocusOut()
{
    if (!m_dummyEnabled || m_edited)
        return;
    setItalics(true);
    QLineEdit::setEchoMode(QLineEdit::Normal);
    setTextWithoutSignal(m_dummyText);
}

void VDummyLineEdit::focusInEvent(QFocusEvent *event)
{
    VLineEdit::focusInEvent(event);
    // A popup such as the context menu passes the focus with this reason; the display must not
    // switch for it.
    if (event->reason() != Qt::PopupFocusReason)
        makeFocusIn();
}

void VDummyLineEdit::focusOutEvent(QFocusEvent *event)
{
    VLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        makeFocusOut();
}

void VDummyLineEdit::dropEvent(QDropEvent *event)
{
    // Clears the placeholder first, or the dropped text would be mixed into it.
    makeFocusIn();
    VLineEdit::dropEvent(event);
}

void VDummyLineEdit::slotTextChanged(const QString &)
{
    setItalics(false);
    m_edited = true;
    emit signalTextIsValid(true);
}
