/*
 * Couples an output to the debug facility through a QObject adapter that the device creates and
 * deletes. setDebugEnabled() connects or disconnects that adapter, and detachDevice() ends the
 * coupling for good. The colour helpers stand apart from this and only map message types to
 * colours.
 */
#include "UtDebugDevice.h"

#include "UtDebugDeviceSlot.h"

#include <QLocale>

UtDebugDevice::UtDebugDevice()
    : m_slot(new UtDebugDeviceSlot(this))
{
}

UtDebugDevice::~UtDebugDevice()
{
    detachDevice();
    delete m_slot;
}

void UtDebugDevice::detachDevice()
{
    // The base destructor calls this again after a derived destructor has done so; the second call
    // then does nothing.
    if (m_detached)
        return;
    m_detached = true;
    // Emission runs under the facility's mutex, so once this returns no
    // message is being delivered to the device and none will be.
    UtDebugObject::instance().disconnectFrom(m_slot);
    m_slot->detach();
}

QString UtDebugDevice::dateTimeFormated(const QDateTime &time) const
{
    return QLocale::c().toString(time, QStringLiteral("[dd/MMM/yyyy hh:mm:ss]"));
}

void UtDebugDevice::setDebugEnabled(bool on)
{
    m_enabled = on;
    // After detaching, the flag is still recorded but the adapter is not connected again.
    if (m_detached)
        return;
    if (on)
        UtDebugObject::instance().connectTo(m_slot);
    else
        UtDebugObject::instance().disconnectFrom(m_slot);
}

bool UtDebugDevice::messageColors(UtDebugObject::MessageType type, QColor *text, QColor *base)
{
    using T = UtDebugObject::MessageType;
    QColor fg(0, 0, 0);
    QColor bg;
    switch (type) {
    case T::maintree: bg = QColor(206, 255, 213); break;
    case T::menu: bg = QColor(206, 250, 255); break;
    case T::contextmenu: bg = QColor(197, 220, 221); break;
    case T::predatabase: bg = QColor(232, 219, 255); break;
    case T::undodatabase: bg = QColor(230, 212, 192); break;
    case T::code: bg = QColor(230, 230, 230); break;
    case T::widget: bg = QColor(255, 255, 201); break;
    case T::alert: bg = QColor(255, 0, 0); break;
    case T::debug:
        fg = QColor(255, 255, 0);
        bg = QColor(150, 150, 150);
        break;
    case T::database:
    default:
        // The outputs stay untouched here, so messageColor() must test the result before it uses
        // its two colours.
        return false;
    }
    if (text)
        *text = fg;
    if (base)
        *base = bg;
    return true;
}

QPalette UtDebugDevice::messageColor(UtDebugObject::MessageType type, const QPalette &palette)
{
    QPalette result = palette;
    QColor text;
    QColor base;
    if (messageColors(type, &text, &base)) {
        result.setColor(QPalette::Text, text);
        result.setColor(QPalette::Base, base);
    }
    return result;
}
