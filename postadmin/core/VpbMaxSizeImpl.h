#pragma once

#include "DBKols.h"
#include "DBRow.h"
#include "StatisticTextBrowser.h"
#include "UtNumValidator.h"
#include "VPwdLineEdit.h"
#include "VpbUtCombo.h"
#include "VpbUtUnits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

// Sits between an edit dialog D and the hand-written domain, template, user
// or wizard dialog, and drives the controls of the largest outgoing message
// a domain or user may send. The column holds 0 (no limit of its own: the
// domain's limit applies), 1 (an own limit, unlimited) or the own limit in
// bytes.
//
// The form has `m_edMaxSize` (VPwdLineEdit: the number, with the
// "Unlimited" placeholder), `m_cboMaxSize` (the unit), `m_btnSetUnlimited`,
// `m_lblPxMaxSizeWarning` and `m_lblMaxSizeWarning` (shown while the own
// limit is above what the SMTP server accepts), and either the check box
// "m_chkMaxSize" (domain form) or the radio buttons "m_rbMaxSize" and
// "m_rbMaxSizeDomain" of one exclusive group with the read-only field
// "m_edMaxSizeDomain" (user, template and wizard forms); the user form adds
// "m_rbNoChangeMaxSize" for editing several users at once. The form declares
// the four virtual slots below and connects: the own-limit switch (the
// check box's clicked(), the radio button's toggled(bool)) to
// slotMaxSizeEnableChanged, the unit's activated(int) to
// slotMaxSizeUnitsChanged, the number's textChanged to slotMaxSizeChanged and
// the button's clicked() to slotMaxSizeSetUnlimited.
//
// D is a VDialog: its filling flag (m_updating), its row (row()) and, for
// several rows, rows().
//
// Opening and applying a dialog never changes the stored value:
// fromMaxSize writes only after the administrator changed one of the
// controls since the last toMaxSize (the switch, the number, the unit or Set
// Unlimited). A number shown in whole kB (1536 bytes show as 1 kB) thus
// stays as stored until it is edited.
template<class D, int n>
class VpbMaxSizeImpl : public D
{
public:
    // Passed by the user dialog over several rows whose values differ.
    static constexpr long long RowsDiffer = 2;

    template<class... Args>
    explicit VpbMaxSizeImpl(Args &&...args) : D(std::forward<Args>(args)...)
    {
        init();
    }
    ~VpbMaxSizeImpl() override = default;

    // The name of the column that holds the size.
    virtual QString maxMessageSizeColumn() const = 0;

    static QString unlimitedText()
    {
        return QObject::tr("Unlimited", "Domain dialog - maximum message size");
    }

    // The SMTP server's maximum message size in bytes; 0: none. -1 until
    // set: no warning is shown against a limit not yet known.
    void setSmtpMaxSize(long long bytes) { m_maxSizeSmtp = bytes; }
    long long smtpMaxSize() const { return m_maxSizeSmtp; }
    // The domain's maximum outgoing message size in bytes (user and template
    // forms); 0 or 1: unlimited; -1 until set: the field stays empty.
    void setDomainMaxSize(long long bytes) { m_maxSizeDomain = bytes; }
    long long domainMaxSize() const { return m_maxSizeDomain; }

    // Whether the administrator changed a size control since the last
    // toMaxSize, i.e. whether fromMaxSize writes.
    bool maxSizeEdited() const { return m_maxSizeEdited; }

    // Shows `size`; -1 reads it from the dialog's row. With several rows,
    // RowsDiffer keeps the switch as it is and the number at "Unlimited";
    // for one row it is a size like any other.
    void toMaxSize(long long size)
    {
        const bool wasShowing = std::exchange(m_maxSizeShowing, true);
        if (size == -1)
            size = storedMaxSize(this->row());
        const long long number = vpbUtFillAndSetKbMb(this->m_cboMaxSize, size);
        if (size == RowsDiffer && editsSeveralRows()) {
            m_maxSizeText = unlimitedText();
        } else {
            m_maxSizeText = (size == 0 || size == 1) ? unlimitedText() : QString::number(number);
            const bool blocked = this->blockSignals(true);
            if (size == 0) {
                if (m_maxSizeDomainButton)
                    m_maxSizeDomainButton->setChecked(true);
                else if (m_maxSizeCheckBox)
                    m_maxSizeCheckBox->setChecked(false);
            } else {
                if (m_maxSizeOwnButton)
                    m_maxSizeOwnButton->setChecked(true);
                else if (m_maxSizeCheckBox)
                    m_maxSizeCheckBox->setChecked(true);
            }
            this->blockSignals(blocked);
        }
        // The domain's limit is the same for rows that differ.
        showDomainMaxSize();
        slotMaxSizeEnableChanged();
        slotMaxSizeUnitsChanged();
        m_maxSizeUnitShown = this->m_cboMaxSize->currentIndex();
        m_maxSizeEdited = false;
        m_maxSizeShowing = wasShowing;
    }

    // Stores the controls' value into `row`, or into the dialog's row when
    // `row` is null: 0 with the own limit off, 1 for an own unlimited
    // limit, else the bytes of number and unit (an own limit of 0 is stored
    // as 0). Nothing is written without an edit since the last toMaxSize
    // (unless the row's column holds no value yet), nor while
    // "m_rbNoChangeMaxSize" is checked.
    void fromMaxSize(DBRow *row)
    {
        if (m_maxSizeNoChangeButton && m_maxSizeNoChangeButton->isChecked())
            return;
        DBRow *target = row ? row : this->row();
        if (!target)
            return;
        // A row just appended holds no value yet: it gets the shown one.
        if (!m_maxSizeEdited && !columnIsNull(target))
            return;
        target->set(maxMessageSizeColumn(), QString::number(maxSizeValue()));
    }

    // The value the controls stand for (see fromMaxSize).
    long long maxSizeValue() const
    {
        if (!ownLimitOn())
            return 0;
        VPwdLineEdit *edit = this->m_edMaxSize;
        // Not typed: the field stands for its placeholder, also while it
        // has the focus and shows nothing.
        if (!isTyped() || edit->text() == unlimitedText())
            return 1;
        return vpbUtGetBytes64(this->m_cboMaxSize, edit);
    }

    // Puts the number into the state of the switch and the kept text.
    void slotMaxSizeEnableChanged() override
    {
        VPwdLineEdit *edit = this->m_edMaxSize;
        // While the dialog is filled its controls are disabled as a whole,
        // so the field's own state cannot tell; a shown value always lands.
        const bool force = this->m_updating || m_maxSizeShowing;
        const bool unlimited = m_maxSizeText == unlimitedText();
        if (ownLimitOn()) {
            if (unlimited) {
                if (!edit->getDummyEnabled()) {
                    edit->setDummyText(unlimitedText());
                    edit->setDummyEnabled(true);
                }
                edit->reset();
                edit->setEnabled(true);
            } else {
                vpbUtEnableEdit(true, edit, &m_maxSizeText, force, QString());
            }
        } else if (unlimited) {
            // The kept text stays "Unlimited": the field may hold an older
            // text that no longer stands for the value.
            QString fieldText;
            vpbUtEnableEdit(false, edit, &fieldText, force, QString());
        } else {
            if (edit->text().isEmpty())
                edit->setText(unlimitedText());
            vpbUtEnableEdit(false, edit, &m_maxSizeText, force, QString());
        }
        slotMaxSizeChanged();
    }

    void slotMaxSizeUnitsChanged() override { slotMaxSizeChanged(); }

    // The Set Unlimited button, the unit box and the warning follow the
    // number.
    void slotMaxSizeChanged() override
    {
        const bool own = ownLimitOn();
        const bool typed = isTyped();
        const bool warning = own && m_maxSizeSmtp > 0
            && (!typed || vpbUtGetBytes64(this->m_cboMaxSize, this->m_edMaxSize) > m_maxSizeSmtp);
        this->m_btnSetUnlimited->setEnabled(own && typed);
        QComboBox *unit = this->m_cboMaxSize;
        if (!own)
            unit->hide();
        else if (typed)
            unit->show();
        else if (!focusOnSizeControls())
            unit->hide();
        this->m_lblPxMaxSizeWarning->setVisible(warning);
        this->m_lblMaxSizeWarning->setVisible(warning);
    }

    void slotMaxSizeSetUnlimited() override
    {
        noteEdit();
        m_maxSizeText = unlimitedText();
        this->m_cboMaxSize->hide();
        slotMaxSizeEnableChanged();
    }

protected:
    // The unit box is in view while the administrator works on a number,
    // and goes when the field shows "Unlimited" and the focus is elsewhere.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        QComboBox *unit = this->m_cboMaxSize;
        QObject *edit = this->m_edMaxSize;
        if (event->type() == QEvent::FocusIn && object == edit) {
            if (unit->isHidden())
                unit->show();
        } else if (event->type() == QEvent::FocusOut && (object == edit || object == unit)) {
            if (!isTyped() && !unit->isHidden() && !focusOnSizeControls())
                unit->hide();
        }
        return D::eventFilter(object, event);
    }

private:
    void init()
    {
        m_maxSizeCheckBox = this->template findChild<QCheckBox *>(QStringLiteral("m_chkMaxSize"));
        m_maxSizeOwnButton = this->template findChild<QRadioButton *>(QStringLiteral("m_rbMaxSize"));
        m_maxSizeDomainButton =
            this->template findChild<QRadioButton *>(QStringLiteral("m_rbMaxSizeDomain"));
        m_maxSizeDomainField = this->template findChild<QLineEdit *>(QStringLiteral("m_edMaxSizeDomain"));
        m_maxSizeNoChangeButton =
            this->template findChild<QRadioButton *>(QStringLiteral("m_rbNoChangeMaxSize"));

        VPwdLineEdit *edit = this->m_edMaxSize;
        QComboBox *unit = this->m_cboMaxSize;
        unit->installEventFilter(this);
        edit->installEventFilter(this);
        // A size is no secret.
        edit->setEchoMode(QLineEdit::Normal);
        edit->setValidator(new UtNumValidator<unsigned int>(0, 999999999, this));
        m_maxSizeSmtp = -1;
        m_maxSizeDomain = -1;

        // What counts as the administrator's change. The watcher goes with
        // this part of the dialog, before the controls do.
        auto note = [this] { noteEdit(); };
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(m_maxSizeCheckBox),
                                   static_cast<QAbstractButton *>(m_maxSizeOwnButton),
                                   static_cast<QAbstractButton *>(m_maxSizeDomainButton)}) {
            if (b)
                QObject::connect(b, &QAbstractButton::toggled, &m_maxSizeWatcher, note);
        }
        QObject::connect(edit, &QLineEdit::textEdited, &m_maxSizeWatcher, note);
        QObject::connect(unit, &QComboBox::activated, &m_maxSizeWatcher, [this](int index) {
            if (index != m_maxSizeUnitShown)
                noteEdit();
        });
    }

    void noteEdit()
    {
        if (!m_maxSizeShowing)
            m_maxSizeEdited = true;
    }

    bool editsSeveralRows() const { return this->rows().size() > 1; }

    long long storedMaxSize(const DBRow *row) const
    {
        if (!row)
            return 0;
        bool ok = false;
        const long long size = row->text(maxMessageSizeColumn()).trimmed().toLongLong(&ok, 10);
        return ok ? size : 0;
    }

    bool columnIsNull(const DBRow *row) const
    {
        const int index = row->kols() ? row->kols()->indexOf(maxMessageSizeColumn()) : -1;
        return index >= 0 && row->isNull(index);
    }

    bool ownLimitOn() const
    {
        if (m_maxSizeCheckBox)
            return m_maxSizeCheckBox->isChecked();
        return m_maxSizeOwnButton && m_maxSizeOwnButton->isChecked();
    }

    // The field's edited mark: without it the field shows its placeholder.
    bool isTyped() const { return this->m_edMaxSize->m_edited; }

    void showDomainMaxSize()
    {
        if (!m_maxSizeDomainField)
            return;
        if (m_maxSizeDomain == -1)
            m_maxSizeDomainField->clear();
        else if (static_cast<unsigned long long>(m_maxSizeDomain) > 1)
            m_maxSizeDomainField->setText(
                StatisticTextBrowser::formatBytes(QString::number(m_maxSizeDomain)));
        else
            m_maxSizeDomainField->setText(unlimitedText());
    }

    // The focus is on the number or the unit box. Focus in another window
    // (the unit box's open list, a context menu, another program) leaves
    // the dialog's own focus widget as it was: the unit box while its list
    // is open.
    bool focusOnSizeControls() const
    {
        const QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != this->window())
            focus = this->focusWidget();
        return focus && (focus == this->m_edMaxSize || focus == this->m_cboMaxSize);
    }

    QString m_maxSizeText;
    long long m_maxSizeSmtp = -1;
    long long m_maxSizeDomain = -1;
    QCheckBox *m_maxSizeCheckBox = nullptr;
    QRadioButton *m_maxSizeOwnButton = nullptr;
    QRadioButton *m_maxSizeDomainButton = nullptr;
    QLineEdit *m_maxSizeDomainField = nullptr;
    QRadioButton *m_maxSizeNoChangeButton = nullptr;

    bool m_maxSizeEdited = false;
    bool m_maxSizeShowing = false;
    int m_maxSizeUnitShown = -1;
    QObject m_maxSizeWatcher;
};
