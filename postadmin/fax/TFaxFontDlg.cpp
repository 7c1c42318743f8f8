/*
 * Builds the font dialog, where family, style and size each have an edit and a list. For each of
 * the three, a changed selection, changed text and a mouse click arrive in separate virtual slots,
 * which only log a warning here; a subclass overrides them to keep edit and list in step.
 */
#include "TFaxFontDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TFaxFontDlg::TFaxFontDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // Selection changes also come from the keyboard and from code; itemClicked below comes only
    // from the mouse, and also when the item was already selected.
    onSelection(m_lstFont, &TFaxFontDlg::slotFontChanged);
    onSelection(m_lstStyle, &TFaxFontDlg::slotStyleChanged);
    onSelection(m_lstSize, &TFaxFontDlg::slotSizeChanged);
    // textChanged() fires for setText() too, so an override that writes the edit from the list
    // re-enters through the text slot.
    connect(m_edFont, &QLineEdit::textChanged, this, &TFaxFontDlg::slotFontTextChanged);
    connect(m_edStyle, &QLineEdit::textChanged, this, &TFaxFontDlg::slotStyleTextChanged);
    connect(m_edSize, &QLineEdit::textChanged, this, &TFaxFontDlg::slotSizeTextChanged);
    connect(m_lstFont, &QListWidget::itemClicked, this, &TFaxFontDlg::slotListFontClicked);
    connect(m_lstStyle, &QListWidget::itemClicked, this, &TFaxFontDlg::slotListStyleClicked);
    connect(m_lstSize, &QListWidget::itemClicked, this, &TFaxFontDlg::slotListSizeClicked);
}

void TFaxFontDlg::onSelection(QListWidget *list, void (TFaxFontDlg::*slot)(QListWidgetItem *))
{
    // With this as context object, the connection ends with the dialog. The call through the
    // member pointer is virtual, so a subclass's override runs although the base slot was named.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list, slot] {
        // itemSelectionChanged() carries no item, so it is looked up; with several selected only
        // the first is passed on.
        const QList<QListWidgetItem *> selected = list->selectedItems();
        if (!selected.isEmpty())
            (this->*slot)(selected.first());
    });
}

void TFaxFontDlg::slotFontChanged(QListWidgetItem *)
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotFontChanged(): Not implemented yet");
}

void TFaxFontDlg::slotStyleChanged(QListWidgetItem *)
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotStyleChanged(): Not implemented yet");
}

void TFaxFontDlg::slotSizeChanged(QListWidgetItem *)
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotSizeChanged(): Not implemented yet");
}

void TFaxFontDlg::slotFontTextChanged(const QString &)
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotFontTextChanged(): Not implemented yet");
}

void TFaxFontDlg::slotStyleTextChanged(const QString &)
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotStyleTextChanged(): Not implemented yet");
}

void TFaxFontDlg::slotSizeTextChanged(const QString &)
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotSizeTextChanged(): Not implemented yet");
}

void TFaxFontDlg::slotListFontClicked()
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotListFontClicked(): Not implemented yet");
}

void TFaxFontDlg::slotListStyleClicked()
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotListStyleClicked(): Not implemented yet");
}

void TFaxFontDlg::slotListSizeClicked()
{
    UtDebugObject::s_instance->warning("TFaxFontDlg::slotListSizeClicked(): Not implemented yet");
}

void TFaxFontDlg::languageChange()
{
    retranslateUi(this);
}
