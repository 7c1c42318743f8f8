/*
 * Fills the rule dialog from one table row and writes the controls back into it. toDialog() sets
 * the header and the condition first and the content last, because choosing a condition swaps the
 * content field's validator and can clear the field. The condition also decides whether that field
 * shows, and preAccept() and fromDialog() go by its visibility when they check or store the
 * content. The score passes through SpamScore as a pair of columns, and its field is enabled only
 * while the add-score action is chosen.
 */
#include "SpamFilterRatingDlg.h"

#include "DBRow.h"
#include "SpamScore.h"
#include "HeaderFilter.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VpbUtMessage.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// Both the stored Type and the combo index of the condition whose content is hexadecimal. It is
// also the last condition offered: the constructor's loop ends with it.
constexpr int binaryType = 5;

// Pointers rather than copies: the strings are read when a dialog is built, not while static
// objects of different source files are still being initialized.
const QString *const headers[] = {&HeaderFilter::valHeaderFrom,    &HeaderFilter::valHeaderTo,
                                  &HeaderFilter::valHeaderCc,      &HeaderFilter::valHeaderSubject,
                                  &HeaderFilter::valHeaderSender,  &HeaderFilter::valHeaderXEnvelopeTo,
                                  &HeaderFilter::valHeaderReceived};

} // namespace

// The validator is built once and owned by the dialog; slotTypeChanged() attaches and detaches it.
// Its pattern also matches an empty text, so preAccept() has to check for that itself.
SpamFilterRatingDlg::SpamFilterRatingDlg(QWidget *parent, DBTable *rules, DBRow *row)
    : VDialog<TSpamFilterRatingDlg>(parent, rules, row, "SpamFilterRatingDlg", true, vDialogFlags),
      m_hexValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-fA-F]*")), this))
{
    for (const QString *header : headers)
        m_cboHeader->addItem(*header);
    gWidenCombo(m_cboHeader);
    // Added in ascending order from 0, so that a combo index equals the stored Type;
    // initComboType() and fromDialog() rely on this.
    for (unsigned int type = 0; type <= binaryType; ++type)
        m_cboType->addItem(HeaderFilter::textType(type));
    gWidenCombo(m_cboType);
}

// A listed header is matched without regard to letter case, and the list's spelling is then what
// fromDialog() stores. A header that is not listed goes into the edit line as it is.
void SpamFilterRatingDlg::initComboHeader(const QString &header)
{
    for (int i = 0; i < m_cboHeader->count(); ++i) {
        if (m_cboHeader->itemText(i).compare(header, Qt::CaseInsensitive) == 0) {
            m_cboHeader->setCurrentIndex(i);
            return;
        }
    }
    m_cboHeader->setEditText(header);
}

void SpamFilterRatingDlg::initComboType(int type)
{
    m_cboType->setCurrentIndex(type);
    // Called directly because setCurrentIndex() emits nothing when the index stays the same, as
    // with type 0 on a combo that already stands at 0. A number beyond the entries, such as 9,
    // leaves no selection.
    slotTypeChanged(type);
}

bool SpamFilterRatingDlg::contentShown() const
{
    // isHidden() tells the field's own state; isVisible() would also be false whenever the dialog
    // itself is not on screen.
    return !m_edContent->isHidden();
}

bool SpamFilterRatingDlg::toDialog()
{
    const DBRow *rule = row();
    if (!rule)
        return true;
    m_edDesc->setText(rule->text("Description"));
    initComboHeader(rule->text("Header"));
    initComboType(rule->text("Type").trimmed().toInt());
    // After the condition, so that a stored binary content is shown as it is.
    m_edContent->setText(rule->text("Content"));

    SpamScore::show(rule, "Score", "ScoreNegative", m_spnScore);
    m_spnScore->setEnabled(false);

    switch (rule->text("Action").trimmed().toInt()) {
    case 0:
        m_rbTreatAsSpam->setChecked(true);
        break;
    case 1:
        m_rbTreatAsNonspam->setChecked(true);
        break;
    case 2:
        m_rbAddScore->setChecked(true);
        break;
    default:
        break;
    }
    // The slot reads the button and ignores the argument, so this settles the score field even if
    // checking the button signalled no change.
    slotAddScoreChanged(m_rbAddScore->isChecked() ? 1 : 0);
    return true;
}

void SpamFilterRatingDlg::slotTypeChanged(int type)
{
    if (type == binaryType) {
        // validate() takes both arguments by non-const reference, hence the local copies. A text
        // such as "4a6F" is kept on the switch to the binary condition, while "offer" is cleared.
        QString text = m_edContent->text();
        int pos = 0;
        if (m_hexValidator->validate(text, pos) != QValidator::Acceptable)
            m_edContent->clear();
        m_edContent->setValidator(m_hexValidator);
    } else {
        m_edContent->setValidator(nullptr);
    }
    // Conditions 0 and 1 take no content, and neither does -1, a combo without a selection.
    const bool shown = type >= 2 && type <= binaryType;
    m_lblContent->setVisible(shown);
    m_edContent->setVisible(shown);
}

// Runs for either state of the option: it only follows it.
void SpamFilterRatingDlg::slotAddScoreChanged(int on)
{
    (void)on;
    m_spnScore->setEnabled(m_rbAddScore->isChecked());
}

bool SpamFilterRatingDlg::preAccept()
{
    if (contentShown()) {
        const QString content = m_edContent->text();
        if (content.isEmpty()) {
            warningMessage(tr("Content field cannot be empty."));
            return false;
        }
        // An odd number of digits, such as "4a6", is a question and not a refusal: the dialog
        // stays open only if vpbUtWantCorrect() returns true.
        if (m_cboType->currentIndex() == binaryType && content.size() % 2 != 0
            && vpbUtWantCorrect(this, tr("Hexadecimal string is not complete. One character is missing."))) {
            m_edContent->setFocus();
            return false;
        }
    }
    if (m_rbAddScore->isChecked() && !m_spnScore->isValid()) {
        warningMessage(tr("Set correct spam score value, please."));
        m_spnScore->setFocus();
        return false;
    }
    return true;
}

void SpamFilterRatingDlg::fromDialog()
{
    DBRow *rule = row();
    if (!rule)
        return;
    rule->set("Description", m_edDesc->text());
    rule->set("Header", m_cboHeader->currentText());
    // A stored condition this console has no text for stays what it is.
    if (m_cboType->currentIndex() >= 0)
        rule->set("Type", qint64(m_cboType->currentIndex()));
    // A condition without content overwrites whatever an earlier condition had stored.
    rule->set("Content", contentShown() ? m_edContent->text() : QString());
    if (m_rbAddScore->isChecked()) {
        rule->set("Action", qint64(2));
        SpamScore::store(rule, "Score", "ScoreNegative", m_spnScore->textValue());
        return;
    }
    rule->set("Action", qint64(m_rbTreatAsSpam->isChecked() ? 0 : m_rbTreatAsNonspam->isChecked() ? 1 : 2));
    // The other actions hand over 0, so that no score from an earlier add-score choice is carried
    // along.
    SpamScore::store(rule, "Score", "ScoreNegative", 0);
}
