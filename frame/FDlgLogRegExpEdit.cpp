/*
 * Fills a form from one row and writes it back on OK. The colour map and the combo box grow
 * together, so a key of m_colors is also the index of its entry in the box: the constructor adds
 * keys 0 to 6, and updateViewThis may add 7 for a stored colour outside them. accept closes the
 * dialog only if updateDataThis has found both texts filled; without a row it checks them and
 * writes nothing.
 */
#include "FDlgLogRegExpEdit.h"

#include "FLogNumber.h"
#include "CColorItem.h"
#include "DBRow.h"
#include "UtUtils.h"
#include "VDialogFlags.h"

#include <QRegularExpression>

namespace {

// "#" and six hexadecimal digits: a colour that reads as written.
bool isWellFormed(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return form.match(text).hasMatch();
}

} // namespace

FDlgLogRegExpEdit::FDlgLogRegExpEdit(QWidget *parent, DBRow *row, bool isNew)
    : VDialog<TFDlgLogRegExpEdit>(parent, "FDlgLogRegExpEdit", true, vDialogFlags), m_rule(row)
{
    setWindowTitle(isNew ? tr("Add Highlighting") : tr("Edit Highlighting"));
    for (int key = 0; key < ColorCount; ++key) {
        m_colors.insert(key, utGetBackgroundColor(key + 2));
        CColorItem::append(m_cboColor, CColorItem(m_colors.value(key), SwatchWidth, SwatchHeight));
    }
    updateViewThis();
}

FDlgLogRegExpEdit::~FDlgLogRegExpEdit() = default;

int FDlgLogRegExpEdit::findColorItem(const QColor &color) const
{
    for (auto it = m_colors.cbegin(); it != m_colors.cend(); ++it) {
        if (it.value() == color)
            return it.key();
    }
    return 0;
}

void FDlgLogRegExpEdit::updateViewThis()
{
    if (!m_rule)
        return;
    m_edDescp->setText(m_rule->text("Description"));
    m_edRegExp->setText(m_rule->text("Condition"));
    m_chkIsRegExp->setChecked(FLogNumber::decimal(m_rule->text("IsRegularExpression")) != 0);
    const QString stored = m_rule->text("Color").trimmed();
    const QColor color = utString2Color(stored);
    int key = findColorItem(color);
    // findColorItem gives 0 both for a match on the first colour and for no match, so the colour
    // under the key is compared again. Text that matches no choice and is not well formed adds no
    // entry and leaves choice 0.
    if (m_colors.value(key) != color && isWellFormed(stored)) {
        // A colour of the server's that none of the choices is: kept as an
        // extra choice.
        key = int(m_colors.size());
        m_colors.insert(key, color);
        CColorItem::append(m_cboColor, CColorItem(color, SwatchWidth, SwatchHeight));
    }
    m_cboColor->setCurrentIndex(key);
}

bool FDlgLogRegExpEdit::updateDataThis()
{
    if (m_edDescp->text().isEmpty()) {
        warningMessage(tr("Description cannot be empty."));
        m_edDescp->setFocus();
        return false;
    }
    if (m_edRegExp->text().isEmpty()) {
        warningMessage(tr("Condition is not defined."));
        m_edRegExp->setFocus();
        return false;
    }
    if (!m_rule)
        return true;
    m_rule->set("Description", m_edDescp->text());
    m_rule->set("Condition", m_edRegExp->text());
    m_rule->set("IsRegularExpression", qint64(m_chkIsRegExp->checkState() != Qt::Unchecked ? 1 : 0));
    // With no entry selected the index is -1, which is no key, so the first colour is stored.
    m_rule->set("Color", utColor2String(m_colors.value(m_cboColor->currentIndex(), m_colors.value(0))));
    return true;
}

void FDlgLogRegExpEdit::accept()
{
    if (updateDataThis())
        VDialog<TFDlgLogRegExpEdit>::accept();
}
