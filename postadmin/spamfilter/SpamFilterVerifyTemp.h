#pragma once

#include "DBCOL.h"
#include "GIPGroupItem.h"
#include "SmtpServerPage.h"
#include "VpbUtCombo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QString>

// A sender check of the SMTP service on its own tab (Caller ID, SPF): the
// check on or off, what happens to a message that fails it (log, block or
// add a score), and one exempt address group, in columns of the "Smtp"
// row. The column set is read by position: the switch, the mode, the
// exempt group and the score. T is the page's generated form; the concrete
// pages add their signals and slots.
//
// A stored mode this console has no option for and an exempt group that
// no longer exists are written back unchanged until the administrator
// chooses otherwise; a score that is not valid is written only while the
// score option is chosen (and then refused before Apply).
template <class T>
class SpamFilterVerifyTemp : public SmtpServerPage<T>
{
public:
    SpamFilterVerifyTemp(QWidget *parent, const DBCOL *columns, const char *name)
        : SmtpServerPage<T>(parent, name), m_columns(columns)
    {
        m_table = this->addTable("Smtp", columns);
    }

    DBTable *table() const { return m_table; }

    bool toForm() override
    {
        DBRow *row = this->firstRow(m_table);
        if (!row)
            return false;
        this->m_chkEnabled->setChecked(number(row, 0) != 0);
        m_storedMode = number(row, 1);
        QAbstractButton *mode = m_storedMode == 0   ? static_cast<QAbstractButton *>(this->m_rbLog)
                                : m_storedMode == 1 ? static_cast<QAbstractButton *>(this->m_rbBlock)
                                : m_storedMode == 2 ? static_cast<QAbstractButton *>(this->m_rbAddScore)
                                                    : nullptr;
        if (mode) {
            mode->setChecked(true);
        } else {
            this->m_bgMode->setExclusive(false);
            for (QAbstractButton *b : this->m_bgMode->buttons())
                b->setChecked(false);
            this->m_bgMode->setExclusive(true);
        }
        m_remembered = row->text(column(2));
        this->m_chkAcl->setChecked(!m_remembered.isEmpty());
        const int score = number(row, 3);
        this->m_spnScore->_setValue(score);
        this->m_spnScore->setText(this->m_spnScore->mapValueToText(score));
        this->m_spnScore->updateDisplayEx();
        const bool result = toTesting(row);
        slotEnableChangedBase();
        aclChanged();
        return result;
    }

    void fromForm() override
    {
        DBRow *row = this->firstRow(m_table);
        if (!row)
            return;
        row->set(column(0), qint64(this->m_chkEnabled->isChecked() ? 1 : 0));
        if (this->m_rbLog->isChecked())
            row->set(column(1), qint64(0));
        else if (this->m_rbBlock->isChecked())
            row->set(column(1), qint64(1));
        else if (this->m_rbAddScore->isChecked())
            row->set(column(1), qint64(2));
        row->set(column(2), this->m_chkAcl->isChecked() ? this->m_cboAcl->currentText() : QString());
        if (this->m_spnScore->isValid())
            row->set(column(3), qint64(this->m_spnScore->textValue()));
        fromTesting(row);
    }

    bool preApplyChanges() override
    {
        if (this->m_rbAddScore->isChecked() && !this->m_spnScore->isValid()) {
            this->warningMessage(QCoreApplication::translate(
                "QObject", "Set correct spam score value before applying changes, please.",
                "SpamFilterCallerIDForm"));
            this->m_spnScore->setFocus();
            return false;
        }
        return true;
    }

    void slotEnableChanged() override { slotEnableChangedBase(); }

    void slotActionChanged() override
    {
        this->m_spnScore->setEnabled(this->m_chkEnabled->isChecked() && this->m_rbAddScore->isChecked());
        this->slotChange();
    }

    void slotEnableAclChanged() override { aclChanged(); }

    // The section's group names: the combo is filled again; after the group
    // editor saved, a loaded page applies its exempt group to the new list
    // and files the result.
    void addressGroupsChanged(DBTable *groups, bool initial)
    {
        const bool refresh = !initial && this->m_pageState == VTabPage::Loaded;
        const bool updating = this->m_updating;
        this->m_updating = true;
        m_refilling = true;
        vpbUtFillCombo(this->m_cboAcl, *GIPGroupItem::pixmapIPGroup(true), groups, QStringLiteral("Name"), false);
        if (refresh)
            aclChanged();
        m_refilling = false;
        this->m_updating = updating;
        if (refresh)
            this->slotChange();
    }

protected:
    // Page-specific columns into the form and back.
    virtual bool toTesting(DBRow *row)
    {
        (void)row;
        return true;
    }
    virtual void fromTesting(DBRow *row) { (void)row; }

    void slotEnableChangedBase()
    {
        const bool on = this->m_chkEnabled->isChecked();
        for (QAbstractButton *b : this->m_bgMode->buttons())
            b->setEnabled(on);
        this->m_chkAcl->setEnabled(on);
        enableAcl();
        slotActionChanged();
    }

    void aclChanged()
    {
        const bool on = this->m_chkAcl->isChecked();
        const bool force = this->m_updating;
        if (on) {
            // A remembered group that no longer exists shows as itself,
            // marked, so that it is written back as it is.
            if (!m_remembered.isEmpty() && this->m_cboAcl->findText(m_remembered) < 0) {
                const bool blocked = this->m_cboAcl->blockSignals(true);
                vpbUtSetTextCombo(this->m_cboAcl, m_remembered);
                this->m_cboAcl->blockSignals(blocked);
            }
            vpbUtEnableCombo(true, this->m_cboAcl, &m_remembered, force);
        } else {
            // A refill while the box is off keeps the group remembered.
            const QString kept = m_remembered;
            vpbUtEnableCombo(false, this->m_cboAcl, &m_remembered, force);
            if (m_refilling)
                m_remembered = kept;
        }
        enableAcl();
        this->slotChange();
    }

    void enableAcl()
    {
        const bool on = this->m_chkEnabled->isChecked() && this->m_chkAcl->isChecked();
        this->m_cboAcl->setEnabled(on);
        this->m_btnEditAcl->setEnabled(on);
    }

    const char *column(int position) const { return m_columns[position].name; }
    int number(const DBRow *row, int position) const { return row->text(column(position)).trimmed().toInt(); }

    const DBCOL *m_columns;
    DBTable *m_table = nullptr;
    // The group shown when the exemption box is switched on again.
    QString m_remembered;
    // The mode as filled: kept while no option is chosen.
    int m_storedMode = 0;
    bool m_refilling = false;
};
