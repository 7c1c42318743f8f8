/*
 * Lays out the form by hand: a domain combo and a search box on top, the list below them, then
 * three buttons. The two inputs are wired to virtual slots with empty bodies, so a window that
 * inherits the form gives them behaviour by overriding the slots. The buttons are not connected
 * here.
 */
#include "domainlist_form.h"

#include "VListView.h"
#include "VPushButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TTestDomainWnd::TTestDomainWnd(QWidget *parent, const char *name)
    : VForm(parent, name)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_cboDomain = new QComboBox(this);
    m_cboDomain->setObjectName(QStringLiteral("m_cboDomain"));
    m_cboDomain->setMinimumWidth(150);
    m_lblSearch = new QLabel(tr("Search:"), this);
    m_lblSearch->setObjectName(QStringLiteral("m_lblSearch"));
    m_edSearch = new QLineEdit(this);
    m_edSearch->setObjectName(QStringLiteral("m_edSearch"));
    top->addWidget(new QLabel(tr("Domain:"), this));
    top->addWidget(m_cboDomain);
    top->addStretch();
    top->addWidget(m_lblSearch);
    top->addWidget(m_edSearch);
    layout->addLayout(top);
    m_list = new VListView(this, "m_list");
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    m_btnAdd = new VPushButton(this, "m_btnAdd");
    m_btnAdd->setText(tr("&Add..."));
    m_btnEdit = new VPushButton(this, "m_btnEdit");
    m_btnEdit->setText(tr("&Edit..."));
    m_btnRemove = new VPushButton(this, "m_btnRemove");
    m_btnRemove->setText(tr("&Remove"));
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_btnEdit);
    buttons->addWidget(m_btnRemove);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(661, 361);

    // textActivated fires only when the user picks an entry, so filling the combo or setting its
    // index from code does not reach the slot. textChanged below also fires on changes made from
    // code.
    connect(m_cboDomain, &QComboBox::textActivated, this, &TTestDomainWnd::slotDomainActivated);
    connect(m_edSearch, &QLineEdit::textChanged, this, &TTestDomainWnd::slotSearchChanged);
}

void TTestDomainWnd::slotDomainActivated(const QString &) {}
void TTestDomainWnd::slotSearchChanged() {}
void TTestDomainWnd::slotSearchExecute() {}
