/*
 * Shows the issuer and subject of one list row as two expanded groups in a two-column tree.
 * toDialog() rebuilds the tree from the row, insertItems() cuts each name into its attributes, and
 * getName() turns the known keys into translated labels.
 */
#include "SslCertificatesShowDlg.h"

#include "DBRow.h"
#include "VDialogFlags.h"

#include <QHeaderView>
#include <QStringList>
#include <QTreeWidgetItem>

SslCertificatesShowDlg::SslCertificatesShowDlg(QWidget *parent, DBRow *row)
    : VDialog<TSslCertificatesShowDlg>(parent, nullptr, row, nullptr, true, vDialogFlags)
{
    // With sorting off, items stay in the order they are inserted: Issuer above Subject, and the
    // attributes as the name gives them.
    m_list->setSortingEnabled(false);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Name"), tr("Value")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

bool SslCertificatesShowDlg::toDialog()
{
    m_list->clear();
    const DBRow *r = row();
    auto *issuer = new QTreeWidgetItem(m_list, {tr("Issuer"), QString()});
    insertItems(issuer, r ? r->text("Issuer") : QString());
    issuer->setExpanded(true);
    m_list->setCurrentItem(issuer);
    issuer->setSelected(true);
    auto *subject = new QTreeWidgetItem(m_list, {tr("Subject"), QString()});
    insertItems(subject, r ? r->text("Subject") : QString());
    subject->setExpanded(true);
    return true;
}

// For "/C=DE/CN=host" the sections are "", "C=DE" and "CN=host", which gives the children
// Country/DE and Common name/host. An empty name has only section 0 and adds nothing. A section
// without "=" gets an empty value.
void SslCertificatesShowDlg::insertItems(QTreeWidgetItem *parent, const QString &dn)
{
    const QStringList sections = dn.split(u'/');
    // Section 0 stands before the leading "/"; an empty section ends the walk.
    for (qsizetype i = 1; i < sections.size() && !sections.at(i).isEmpty(); ++i) {
        const QStringList parts = sections.at(i).split(u'=');
        new QTreeWidgetItem(parent, {getName(parts.value(0)), parts.value(1)});
    }
}

QString SslCertificatesShowDlg::getName(const QString &key) const
{
    if (key == QLatin1String("CN"))
        return tr("Common name");
    if (key == QLatin1String("O"))
        return tr("Organization");
    if (key == QLatin1String("OU"))
        return tr("Organizational unit");
    if (key == QLatin1String("L"))
        return tr("Location");
    if (key == QLatin1String("ST"))
        return tr("State");
    if (key == QLatin1String("C"))
        return tr("Country");
    return key;
}
