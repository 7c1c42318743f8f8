/*
 * Turns the Value text of one row into a kind of entry with its fields, and back. toDialog tells
 * the kind from the punctuation in Value, and getValue puts the same punctuation back when
 * fromDialog stores the row. The type chosen decides which fields show and which checks preAccept
 * applies. The groups on offer depend on the name being edited, so a new name means a new list
 * from fillGroups, and the Address Group type is offered only while that list has entries. A
 * stored host name locks the type and address fields and leaves Value untouched.
 */
#include "GDlgIPs.h"

#include "DBRow.h"
#include "DBTable.h"
#include "VDialogFlags.h"
#include "GIPGroupItem.h"
#include "UtIPValidator.h"
#include "UtNetUtils.h"
#include "UtUtils.h"
#include "VComboHelpers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

GDlgIPs::GDlgIPs(QWidget *parent, DBTable *table, DBRow *row, bool isNew, bool hostName)
    : VDialog<TGDlgIPs>(parent, table, row, nullptr, true, vDialogFlags)
    , m_isNew(isNew)
    , m_hostName(hostName)
{
    m_validator = new UtIPValidator(this);
    m_ed1->setValidator(m_validator);
    m_ed2->setValidator(m_validator);
    m_cboType->addItem(tr("Host"));
    m_cboType->addItem(tr("Network/Mask"));
    m_cboType->addItem(tr("Address Range"));
    m_cboType->addItem(tr("Address Group"));
    // Brings labels, visible fields and the OK button in line with Host, the first type, before a
    // row is loaded.
    slotTypeChanged();
    alignLabels();
}

QString GDlgIPs::canonicalAddress(const QString &text)
{
    const std::optional<quint32> address = utParseIPv4(text);
    if (!address)
        return text;
    // The parsed number is in host byte order and is handed to utToIP in network order.
    QString out;
    return utToIP(out, qToBigEndian(*address));
}

void GDlgIPs::alignLabels()
{
    // The layout has to be brought up to date first, or the width copied from m_lblType could be
    // an old one.
    m_gbProperties->layout()->activate();
    m_lblName->setMinimumWidth(m_lblType->width());
}

bool GDlgIPs::toDialog()
{
    const QString name = m_row->text("Name");
    gComboFill(m_cboName, m_table, QStringLiteral("Name"), false, QString());
    if (!gComboSetText(m_cboName, name))
        m_cboName->setEditText(name);
    m_cboName->setMinimumWidth(gComboWidth(m_cboName));

    // The list depends on the name in m_cboName, so that must be set by now.
    fillGroups();
    // With no group to refer to, the type is withdrawn. It is the last item, so the indexes of the
    // other three still match the enum.
    if (m_cboGroup->count() == 0 && m_cboType->count() == 4)
        m_cboType->removeItem(AddressGroup);

    const QString value = m_row->text("Value");
    const QRegularExpressionMatch quoted = GIPGroupItem::hostNamePattern().match(value);
    int kind = Host;
    if (quoted.hasMatch()) {
        m_storedHostName = true;
        m_ed1->setText(quoted.captured(1));
    } else if (value.startsWith(QLatin1Char('='))) {
        kind = AddressGroup;
        const QString group = value.mid(1);
        // A stored group that is not among the candidates takes over the text of the current item,
        // so that the dialog still shows it and getValue returns it.
        if (!gComboSetText(m_cboGroup, group) && m_cboGroup->count() > 0)
            m_cboGroup->setItemText(m_cboGroup->currentIndex(), group);
    } else if (const qsizetype slash = value.lastIndexOf(QLatin1Char('/')); slash >= 0) {
        kind = NetworkMask;
        m_ed1->setText(value.left(slash));
        m_ed2->setText(value.mid(slash + 1));
    } else if (const qsizetype dash = value.lastIndexOf(QLatin1Char('-')); dash >= 0) {
        kind = AddressRange;
        m_ed1->setText(value.left(dash));
        m_ed2->setText(value.mid(dash + 1));
    } else {
        m_ed1->setText(value);
    }
    // AddressGroup is index 3; once that type has been removed the count is 3 as well, and the
    // choice falls back to Host.
    m_cboType->setCurrentIndex(kind < m_cboType->count() ? kind : int(Host));

    m_edDesc->setText(m_row->text("Desc"));
    if (m_storedHostName) {
        // A host name cannot be typed here: the entry keeps its Value.
        m_cboType->setEnabled(false);
        m_ed1->setEnabled(false);
        m_ed2->setEnabled(false);
    }
    // Called directly because setCurrentIndex signals nothing when the index stays the same.
    slotTypeChanged();
    return true;
}

void GDlgIPs::slotTypeChanged()
{
    const int t = type();
    const bool twoAddresses = t == NetworkMask || t == AddressRange;
    const bool group = t == AddressGroup;
    m_lb1->setVisible(!group);
    m_ed1->setVisible(!group);
    m_lb2->setVisible(twoAddresses);
    m_ed2->setVisible(twoAddresses);
    m_lbGroup->setVisible(group);
    m_cboGroup->setVisible(group);
    if (t == AddressRange) {
        m_lb1->setText(tr("From:"));
        m_lb2->setText(tr("To:"));
    } else {
        m_lb1->setText(tr("IP address:"));
        m_lb2->setText(tr("Mask:"));
    }
    // The label texts have just changed, and with them perhaps the column width.
    alignLabels();
    slotAddressChanged();
}

void GDlgIPs::slotAddressChanged()
{
    // Only an empty first field blocks OK here; whether the addresses are valid is left to
    // preAccept.
    m_btnOK->setEnabled(type() == AddressGroup || !m_ed1->text().isEmpty());
}

void GDlgIPs::slotNameChanged()
{
    if (m_updating)
        return;
    // Read before fillGroups clears the list, to be selected again afterwards if the new name
    // still allows it.
    const QString group = m_cboGroup->currentText();
    fillGroups();
    if (m_cboGroup->count() > 0) {
        if (m_cboType->count() <= 3)
            m_cboType->insertItem(AddressGroup, tr("Address Group"));
        gComboSetText(m_cboGroup, group);
    } else {
        if (m_cboType->count() == 4)
            m_cboType->removeItem(AddressGroup);
        m_cboType->setCurrentIndex(Host);
        slotTypeChanged();
    }
}

// Walks the references backwards from the edited name. If A holds "=B" and B holds "=C", then
// editing C rules out C, B and A, since a reference from C to either of the others would close a
// loop. Editing A rules out only A.
void GDlgIPs::fillGroups()
{
    m_cboGroup->clear();
    const QString edited = m_cboName->currentText();

    // Who refers to whom: target name -> the names of the groups that hold
    // a reference "=target". The dialog's own row is about to change and
    // counts for nothing.
    QHash<QString, QStringList> referrers;
    QStringList names;
    QSet<QString> seen;
    for (const auto &r : m_table->rows()) {
        const DBRow *row = r.get();
        if (row == m_row)
            continue;
        const QString name = row->text("Name");
        const QString value = row->text("Value");
        if (value.startsWith(QLatin1Char('=')))
            referrers[value.mid(1)].append(name);
        // A group can have several rows; its name is listed once, at its first place in the table.
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }

    // Every group from which the edited one can be reached, at any depth.
    QSet<QString> excluded{edited};
    QStringList todo{edited};
    while (!todo.isEmpty()) {
        const QString target = todo.takeLast();
        const auto it = referrers.constFind(target);
        if (it == referrers.cend())
            continue;
        for (const QString &from : *it) {
            // Each name enters the work list at most once, so the walk ends even if the table
            // already holds a loop.
            if (!excluded.contains(from)) {
                excluded.insert(from);
                todo.append(from);
            }
        }
    }

    QStringList candidates;
    for (const QString &name : std::as_const(names)) {
        if (!excluded.contains(name))
            candidates.append(name);
    }
    gComboFill(m_cboGroup, candidates, false, QString());
}

// The separators written here are the ones toDialog splits at; both must change together.
QString GDlgIPs::getValue() const
{
    const QString a = canonicalAddress(m_ed1->text());
    switch (type()) {
    case NetworkMask:
        return a + QLatin1Char('/') + canonicalAddress(m_ed2->text());
    case AddressRange:
        return a + QLatin1Char('-') + canonicalAddress(m_ed2->text());
    case AddressGroup:
        return QLatin1Char('=') + m_cboGroup->currentText();
    default:
        return a;
    }
}

bool GDlgIPs::checkNetworkMask() const
{
    // Other types pass, so preAccept can call this check whatever the type; checkNetworkRange does
    // the same.
    if (type() != NetworkMask)
        return true;
    return utTestIP(m_ed1->text()) && utTestMask(m_ed2->text(), false)
           && utTestNetAndMask(m_ed1->text(), m_ed2->text());
}

bool GDlgIPs::checkNetworkRange() const
{
    if (type() != AddressRange)
        return true;
    // Strictly less: a range from an address to itself is refused.
    return utTestIP(m_ed1->text()) && utTestIP(m_ed2->text())
           && utIpToKeyText(m_ed1->text()) < utIpToKeyText(m_ed2->text());
}

void GDlgIPs::refuse(const QString &text, QWidget *focus)
{
    warningMessage(text);
    if (focus)
        focus->setFocus();
}

bool GDlgIPs::preAccept()
{
    const QString name = m_cboName->currentText().trimmed();
    const QString lower = name.toLower();
    // The reserved word is refused both in English and in the language of the interface, in any
    // case of letters.
    if (lower == QLatin1String("any") || lower == tr("any").toLower()) {
        refuse(tr("Address group name cannot be 'any', it is reserved word."), m_cboName);
        return false;
    }
    // The limit counts UTF-8 bytes, not characters: twelve letters of two bytes each make 24 and
    // are refused.
    if (utUtf8Length(name) > 23 || utContainsForbiddenChars(name, QStringLiteral("'\""))) {
        refuse(tr("Name is too long or contains forbidden characters!"), m_cboName);
        return false;
    }
    if (name.isEmpty()) {
        refuse(tr("Name cannot be empty!"), m_cboName);
        return false;
    }
    // For a stored host name the field holds that name, which would fail as an address.
    if (!m_storedHostName && type() == Host && !utParseIPv4(m_ed1->text())) {
        refuse(tr("The IP address is not valid."), m_ed1);
        return false;
    }
    if (!checkNetworkMask()) {
        refuse(tr("The network mask is not valid for this network address."), nullptr);
        return false;
    }
    if (!checkNetworkRange()) {
        refuse(tr("The network range is not valid."), nullptr);
        return false;
    }
    return true;
}

void GDlgIPs::fromDialog()
{
    // Only a new row is switched on here; an edited one keeps its Enabled value.
    if (m_isNew)
        m_row->set("Enabled", qint64(1));
    m_row->set("Name", m_cboName->currentText().trimmed());
    m_row->set("Desc", m_edDesc->text());
    // A stored host name was put into the field without its quotes, so writing the field back
    // would change the entry.
    if (!m_storedHostName)
        m_row->set("Value", getValue());
}

QString GDlgIPs::primaryKeyErrorText() const
{
    return tr("This address group already exists!");
}
