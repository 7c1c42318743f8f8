/*
 * Lets the user pick a font face and size by list or by typing, and shows a sample of the face.
 * toDialog groups the loaded rows by family in m_families; choosing a family refills the size and
 * style lists, and choosing a style redraws the sample. Lists and edits drive each other: a chosen
 * item writes its text into the edit, and edited text goes through typed() to find its item. The
 * edits have the last word, since rowIndex() looks up the face from their texts, and both the
 * check on OK and the final write depend on it.
 */
#include "FaxFontDlg.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "VDialogFlags.h"
#include "tinydb.h"
#include "tinydb_defs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QListWidget>

namespace {

const DBCOL faxFontListCols[] = {{TinyDBString, "File", 0},     {TinyDBString, "Name", 0},
                                 {TinyDBString, "Sizes", 0},    {TinyDBString, "FaceName", 0},
                                 {TinyDBInt, "Face", 0},        {TinyDBBinary, "BMP", 0},
                                 {0, nullptr, 0}};

// A server sample is a small picture: anything that needs more to decode
// is not shown.
constexpr int faxSampleAllocationLimitMb = 4;

// The first item from the current one on (wrapping around) whose text
// begins with, or with `exact` equals, `text`, letter case ignored; none
// for an empty text.
QListWidgetItem *faxFindItem(const QListWidget *list, const QString &text, bool exact)
{
    const int count = list->count();
    if (text.isEmpty() || count == 0)
        return nullptr;
    // With no current item the row is -1, which is raised to 0. For five items and current row 3
    // the order of the search is 3, 4, 0, 1, 2.
    const int start = qMax(0, list->currentRow());
    for (int i = 0; i < count; ++i) {
        QListWidgetItem *item = list->item((start + i) % count);
        const QString itemText = item->text();
        if (exact ? itemText.compare(text, Qt::CaseInsensitive) == 0
                  : itemText.startsWith(text, Qt::CaseInsensitive))
            return item;
    }
    return nullptr;
}

// Asks for the selection rather than the current item, because clearSelection() in typed() leaves
// the current item in place.
QListWidgetItem *faxSelectedItem(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// True only if the whole item is in view; one cut off at the edge counts as not visible and gets
// scrolled.
bool faxItemVisible(const QListWidget *list, const QListWidgetItem *item)
{
    return list->viewport()->rect().contains(list->visualItemRect(item));
}

} // namespace

FaxFontDlg::FaxFontDlg(QWidget *parent, DBTable *fontTable, DBRow *fontRow, const QString &family,
                       const QString &style, const QString &size)
    : VDialog<TFaxFontDlg>(parent, fontTable, fontRow, nullptr, true, vDialogFlags)
    , m_family(family)
    , m_style(style)
    , m_size(size)
{
    // Key presses in the three edits pass through eventFilter, which turns Up and Down into moves
    // in the list.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_edFont), static_cast<QLineEdit *>(m_edStyle),
                            static_cast<QLineEdit *>(m_edSize)})
        edit->installEventFilter(this);
    m_fonts = std::make_unique<DBTable>(db(), QStringLiteral("FAX:FontList()"), faxFontListCols, false, true);
}

FaxFontDlg::~FaxFontDlg() = default;

QPixmap FaxFontDlg::samplePixmap(const QString &hex)
{
    const QByteArray text = hex.toLatin1();
    // Two hexadecimal digits make one byte, so a text of 8 characters needs a buffer of 4.
    QByteArray bytes(text.size() / 2, '\0');
    const std::uint32_t written =
        tinydb_str2val(TinyDBBinary, text.constData(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (written == 0)
        return QPixmap();
    // Cuts off the unused rest of the buffer, so the reader sees only bytes that were converted.
    bytes.truncate(qsizetype(written));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setAllocationLimit(faxSampleAllocationLimitMb);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The result may lag behind a page still loading: nothing queued is dropped.
void FaxFontDlg::loadData(bool clearQueue)
{
    (void)clearQueue;
    asynSelect(m_fonts.get(), false);
}

// OK is switched together with the edits and lists, so no choice can be accepted while they are
// disabled.
void FaxFontDlg::setControlsEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(m_edFont), static_cast<QWidget *>(m_edStyle),
                       static_cast<QWidget *>(m_edSize), static_cast<QWidget *>(m_lstFont),
                       static_cast<QWidget *>(m_lstStyle), static_cast<QWidget *>(m_lstSize),
                       static_cast<QWidget *>(m_btnOK)})
        w->setEnabled(on);
}

bool FaxFontDlg::toDialog()
{
    const DBRowList &rows = m_fonts->rows();
    for (int j = 0; j < int(rows.size()); ++j) {
        const QString family = rows[j]->text("Name");
        // A family enters the list once, however many faces it has. Rows Courier/Regular,
        // Courier/Bold and Times/Regular give two list items, with row indexes 0 and 1 under
        // Courier and 2 under Times.
        auto [it, added] = m_families.try_emplace(family);
        if (added)
            m_lstFont->addItem(family);
        it->second.push_back({rows[j]->text("FaceName"), j});
    }
    // Only the list widget is sorted. The rows of m_fonts keep their order, which the stored
    // indexes depend on.
    m_lstFont->sortItems(Qt::AscendingOrder);

    // The family has to come first: choosing it fills the other two lists and puts default entries
    // into their edits, which the given style and size then replace.
    if (QListWidgetItem *font = faxFindItem(m_lstFont, m_family, false))
        choose(m_lstFont, font);
    if (QListWidgetItem *style = faxFindItem(m_lstStyle, m_style, false))
        choose(m_lstStyle, style);
    // A size the list does not offer is still shown in the edit, so opening the dialog does not
    // lose it.
    if (QListWidgetItem *size = faxFindItem(m_lstSize, m_size, false))
        choose(m_lstSize, size);
    else
        m_edSize->setText(m_size);
    return true;
}

QLineEdit *FaxFontDlg::editOf(const QListWidget *list) const
{
    if (list == m_lstFont)
        return m_edFont;
    if (list == m_lstStyle)
        return m_edStyle;
    return m_edSize;
}

void FaxFontDlg::choose(QListWidget *list, QListWidgetItem *item)
{
    // Setting an item current that is already selected changes no selection, so the slot is called
    // directly. This is how "times", typed while "Times" is selected, gets its proper spelling
    // back.
    if (item->isSelected()) {
        if (list == m_lstFont)
            slotFontChanged(item);
        else if (list == m_lstStyle)
            slotStyleChanged(item);
        else
            slotSizeChanged(item);
        return;
    }
    list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void FaxFontDlg::slotFontChanged(QListWidgetItem *item)
{
    m_edFont->setText(item->text());
    m_edFont->selectAll();

    // The sizes are those of the family's first face.
    const QString size = m_edSize->text();
    m_lstSize->clear();
    const auto family = m_families.find(item->text());
    // An unknown family leaves this null, and both lists then stay empty.
    const std::vector<FaxFont> *faces = family != m_families.end() ? &family->second : nullptr;
    const DBRowList &rows = m_fonts->rows();
    if (faces && !faces->empty() && faces->front().row < int(rows.size())) {
        // "8,10,12" gives three entries; empty parts are skipped, so a trailing comma adds no
        // blank one.
        const QStringList sizes = rows[faces->front().row]->text("Sizes").split(u',', Qt::SkipEmptyParts);
        m_lstSize->addItems(sizes);
    }
    // Keeps the former size if the new family has an entry beginning with it, and falls back to
    // the first entry otherwise. The text was read before the refill because choosing an item
    // overwrites the edit.
    if (QListWidgetItem *match = faxFindItem(m_lstSize, size, false))
        choose(m_lstSize, match);
    else if (m_lstSize->count() > 0)
        choose(m_lstSize, m_lstSize->item(0));

    const QString style = m_edStyle->text();
    m_lstStyle->clear();
    if (faces) {
        for (const FaxFont &face : *faces)
            m_lstStyle->addItem(face.style);
    }
    if (QListWidgetItem *match = faxFindItem(m_lstStyle, style, false))
        choose(m_lstStyle, match);
    else if (m_lstStyle->count() > 0)
        choose(m_lstStyle, m_lstStyle->item(0));
    drawSample();
}

void FaxFontDlg::slotStyleChanged(QListWidgetItem *item)
{
    m_edStyle->setText(item->text());
    // Set by eventFilter for an arrow key and used once. Selecting the text after ordinary typing
    // would make the next key replace what was just typed.
    if (m_selectAll) {
        m_edStyle->selectAll();
        m_selectAll = false;
    }
    drawSample();
}

// No new sample is drawn, because the face depends only on family and style.
void FaxFontDlg::slotSizeChanged(QListWidgetItem *item)
{
    m_edSize->setText(item->text());
    if (m_selectAll) {
        m_edSize->selectAll();
        m_selectAll = false;
    }
}

// A full match, letter case ignored, selects the item; a mere beginning only scrolls to it. With
// "Bold" in the list, "bol" brings it into view and leaves the edit alone, while "bold" selects it
// and is rewritten as "Bold".
void FaxFontDlg::typed(QListWidget *list, const QString &text)
{
    if (QListWidgetItem *item = faxFindItem(list, text, true)) {
        // Only a different spelling is written back; the same text is the
        // selection's own echo.
        if (!item->isSelected() || item->text() != text)
            choose(list, item);
        if (!faxItemVisible(list, item))
            list->scrollToItem(item, QAbstractItemView::PositionAtTop);
        return;
    }
    // The old selection no longer fits the text. An empty text ends here too, since faxFindItem
    // finds nothing for it.
    list->clearSelection();
    if (QListWidgetItem *item = faxFindItem(list, text, false))
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void FaxFontDlg::slotFontTextChanged(const QString &text)
{
    typed(m_lstFont, text);
}

void FaxFontDlg::slotStyleTextChanged(const QString &text)
{
    typed(m_lstStyle, text);
}

void FaxFontDlg::slotSizeTextChanged(const QString &text)
{
    typed(m_lstSize, text);
}

// As in the next two slots, the focus goes back to the edit, so that typing replaces the text and
// the arrow keys reach eventFilter.
void FaxFontDlg::slotListFontClicked()
{
    m_edFont->setFocus();
    m_edFont->selectAll();
}

void FaxFontDlg::slotListStyleClicked()
{
    m_edStyle->setFocus();
    m_edStyle->selectAll();
}

void FaxFontDlg::slotListSizeClicked()
{
    m_edSize->setFocus();
    m_edSize->selectAll();
}

bool FaxFontDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return VDialog<TFaxFontDlg>::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    QListWidget *list = nullptr;
    if (watched == m_edFont)
        list = m_lstFont;
    else if (watched == m_edStyle)
        list = m_lstStyle;
    else if (watched == m_edSize)
        list = m_lstSize;
    if (!list || (key != Qt::Key_Up && key != Qt::Key_Down))
        return VDialog<TFaxFontDlg>::eventFilter(watched, event);
    // The font list needs no flag, since slotFontChanged selects its text every time.
    if (list != m_lstFont)
        m_selectAll = true;
    // Without a selection there is nothing to move from, so the first arrow key picks the entry
    // the typed text begins: "Bol" goes to "Bold", not to the one after it. The key is used up
    // even if nothing fits.
    if (!faxSelectedItem(list)) {
        if (QListWidgetItem *item = faxFindItem(list, editOf(list)->text(), false))
            choose(list, item);
        return true;
    }
    // The list handles the key itself and moves its selection; returning true keeps the key from
    // the edit.
    QCoreApplication::sendEvent(list, event);
    return true;
}

// Compares exactly, including letter case, which works because a full match is rewritten in the
// list's spelling. Half-typed text gives -1, and the first of several faces with the same style
// wins.
int FaxFontDlg::rowIndex() const
{
    const auto family = m_families.find(m_edFont->text());
    if (family == m_families.end())
        return -1;
    const QString style = m_edStyle->text();
    for (const FaxFont &face : family->second) {
        if (face.style == style)
            return face.row;
    }
    return -1;
}

void FaxFontDlg::drawSample()
{
    const int index = rowIndex();
    const DBRowList &rows = m_fonts->rows();
    // While the edits name no face, the previous picture and m_sampleText stay as they are.
    if (index < 0 || index >= int(rows.size()))
        return;
    m_sampleText = rows[index]->text("BMP");
    m_lblSample->setPixmap(samplePixmap(m_sampleText));
}

bool FaxFontDlg::changedFamily() const
{
    const QString text = m_edFont->text();
    return !text.isEmpty() && text != m_family;
}

bool FaxFontDlg::changedStyle() const
{
    const QString text = m_edStyle->text();
    return !text.isEmpty() && text != m_style;
}

// Besides differing from the given size, the text must read as a nonzero whole number: "12"
// counts, "0" and "abc" do not.
bool FaxFontDlg::changedSize() const
{
    const QString text = m_edSize->text();
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return !text.isEmpty() && text != m_size && number && value != 0;
}

// A change is written with the file and code of the face the edits name:
// without such a face there would be nothing to write.
bool FaxFontDlg::preAccept()
{
    // If nothing was changed, OK passes even when the edits name no known face.
    if (!(changedFamily() || changedStyle() || changedSize()) || rowIndex() >= 0)
        return true;
    warningMessage(tr("Choose a font and a style from the lists."));
    m_edFont->setFocus();
    return false;
}

void FaxFontDlg::fromDialog()
{
    // Each test compares with the member that is then overwritten, so it would be false if asked
    // again; m_changed preserves the answer for the write below and for the caller.
    if (changedFamily()) {
        m_family = m_edFont->text();
        m_changed = true;
    }
    if (changedSize()) {
        m_size = m_edSize->text();
        m_changed = true;
    }
    if (changedStyle()) {
        m_style = m_edStyle->text();
        m_changed = true;
    }
    DBRow *row = this->row();
    const int index = rowIndex();
    if (!m_changed || !row || index < 0)
        return;
    const DBRow *face = m_fonts->rows()[index].get();
    row->set("File", face->text("File"));
    // Parsing and printing again stores a plain number: " 012" becomes "12".
    row->set("Size", QString::number(m_edSize->text().trimmed().toInt()));
    row->set("Face", face->text("Face"));
}
