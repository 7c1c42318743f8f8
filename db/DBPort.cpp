/*
 * Turns the stored port into host order: the bytes 0x1F 0x90 give 8080.
 */
#include "DBPort.h"

#include <QtEndian>

DBPort::~DBPort() = default;

unsigned short DBPort::port() const
{
    return qFromBigEndian<quint16>(m_value);
}
