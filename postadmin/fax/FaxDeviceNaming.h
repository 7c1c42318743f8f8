#pragma once

#include <QString>
#include <QStringList>

class DBRow;
class DBTable;

// How analog fax devices are named on the server's platform (its "Info"
// OsCode), and the free name proposed for a new device. A name is taken
// when another device row holds exactly it, letter case ignored as the
// devices' key is.
class FaxDeviceNaming
{
public:
    explicit FaxDeviceNaming(unsigned int osCode);

    // Whether the platform has a naming rule at all.
    bool isKnown() const { return m_known; }
    // The label of the device field ("Serial port:" or "Device name:").
    QString label() const;
    // Without a number the platform knows one name, the prefix itself.
    bool isSingleName() const { return m_first < 0; }
    const QString &prefix() const { return m_prefix; }

    // The names offered: the prefix with each number from the first on, or
    // the one name.
    QStringList entries() const;
    // The name first free among `devices` (`self` left out): the numbered
    // name from the first number up (*addToEntries: it joins the entries
    // offered), or the one name when free, else an empty text.
    QString firstFree(const DBTable *devices, const DBRow *self, bool *addToEntries = nullptr) const;

    static bool isTaken(const DBTable *devices, const QString &name, const DBRow *self);

    static constexpr unsigned int linuxCode = 65536;
    static constexpr unsigned int macosCode = 131072;
    static constexpr int entryCount = 4;

private:
    bool m_known = false;
    bool m_serialPort = false;
    QString m_prefix;
    int m_first = -1;
};
