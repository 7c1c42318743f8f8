/*
 * Turns a platform code into a naming scheme and derives device names from it. The constructor
 * settles the prefix, the first number and the kind of label; a first number left at -1 means that
 * the prefix is the whole name. entries() and firstFree() count up from the same first number, but
 * firstFree() can run past the names offered.
 */
#include "FaxDeviceNaming.h"

#include "DBRow.h"
#include "DBTable.h"
#include "FaxDevices.h"

#include <QCoreApplication>

FaxDeviceNaming::FaxDeviceNaming(unsigned int osCode)
{
    // Each code below 65536 counts as Windows, while Linux and macOS must match exactly. A code
    // such as 65537 stays unknown with an empty prefix.
    if (osCode < linuxCode) {
        m_known = true;
        m_serialPort = true;
        m_prefix = FaxDevices::valDeviceNameWindows;
        m_first = 1;
    } else if (osCode == linuxCode) {
        m_known = true;
        m_prefix = FaxDevices::valDeviceNameLinux;
        m_first = 0;
    } else if (osCode == macosCode) {
        m_known = true;
        m_prefix = FaxDevices::valDeviceNameMacos;
    }
}

QString FaxDeviceNaming::label() const
{
    return m_serialPort ? QCoreApplication::translate("FaxDevicesDlg", "Serial port:")
                        : QCoreApplication::translate("FaxDevicesDlg", "Device name:");
}

QStringList FaxDeviceNaming::entries() const
{
    if (!m_known)
        return {};
    if (isSingleName())
        return {m_prefix};
    QStringList out;
    for (int i = 0; i < entryCount; ++i)
        out.append(m_prefix + QString::number(m_first + i));
    return out;
}

bool FaxDeviceNaming::isTaken(const DBTable *devices, const QString &name, const DBRow *self)
{
    if (!devices)
        return false;
    for (const auto &row : devices->rows()) {
        // The row is left out by its address, so a device under edit does not block its own name;
        // a null self leaves out none.
        if (row.get() != self && row->text("Device").compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString FaxDeviceNaming::firstFree(const DBTable *devices, const DBRow *self, bool *addToEntries) const
{
    if (addToEntries)
        *addToEntries = false;
    if (isSingleName())
        return isTaken(devices, m_prefix, self) ? QString() : m_prefix;
    int number = m_first;
    // Gaps are filled first: counting from 1 with 1 and 3 taken, the loop stops at 2. It ends
    // because the table holds a finite number of rows.
    while (isTaken(devices, m_prefix + QString::number(number), self))
        ++number;
    // As the console always did: a number above the count joins the
    // entries (COM5 does, /dev/ttyS4 does not).
    if (addToEntries)
        *addToEntries = number > entryCount;
    return m_prefix + QString::number(number);
}
