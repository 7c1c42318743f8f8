/*
 * Moves the contents of editors between widgets and a list of strings as their check boxes toggle.
 * add() files an editor under a box and a slot index; a toggle then reaches wasToggled(), which
 * calls load() or save() for the slots of that box. The bits in m_mode decide which parts of that
 * run take effect, so saveChecked() and setEnabled() narrow the mode, reuse the same path and put
 * All back.
 */
#include "UtBackup.h"

#include "UtDebugObject.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// A partially checked box counts as checked.
bool isChecked(const QCheckBox *box)
{
    return box->checkState() != Qt::Unchecked;
}

int decimal(const QString &text)
{
    return text.toInt(); // 0 when the text is no number
}

} // namespace

// Lifts both kinds of exclusivity, the group's and the button's own, for the one setChecked(false)
// call and restores each to its former value. The group can end with no button checked.
void UtBackup::switchOff(QRadioButton *button)
{
    if (!button->isChecked())
        return;
    QButtonGroup *group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

UtBackup::UtBackup(QStringList *values) : QObject(nullptr), m_values(values)
{
}

UtBackup::~UtBackup() = default;

// With no list, or with an index such as 3 in a list of three, there is no slot.
bool UtBackup::inside(int index) const
{
    return m_values && index >= 0 && index < m_values->size();
}

bool UtBackup::accepts(QCheckBox *box, QWidget *editor) const
{
    if (!box || !editor) {
        UtDebugObject::s_instance->debug(
            UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
            QStringLiteral("Editor backup: registration without a check box or editor ignored"));
        return false;
    }
    // The limit counts boxes, not editors: with five registered, a further editor for one of them
    // still passes and only a sixth box is turned away.
    if (!m_boxes.contains(box) && m_boxes.size() >= MaxBoxes) {
        UtDebugObject::s_instance->debug(
            UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
            QStringLiteral("Editor backup: more than %1 check boxes, registration of \"%2\" ignored")
                .arg(MaxBoxes)
                .arg(editor->objectName()));
        return false;
    }
    return true;
}

void UtBackup::add(QCheckBox *box, int index, QLineEdit *editor, const QString &defaultText)
{
    // Checked before the default is stored, so that a refused registration leaves the list
    // untouched; _add() makes the same check for the other overloads.
    if (!accepts(box, editor))
        return;
    if (!defaultText.isEmpty() && inside(index) && (*m_values)[index].isEmpty())
        (*m_values)[index] = defaultText;
    _add(box, index, editor);
}

void UtBackup::add(QCheckBox *box, int index, QTextEdit *editor)
{
    _add(box, index, editor);
}

void UtBackup::add(QCheckBox *box, int index, QPlainTextEdit *editor)
{
    _add(box, index, editor);
}

void UtBackup::add(QCheckBox *box, int index, QComboBox *editor)
{
    _add(box, index, editor);
}

void UtBackup::add(QCheckBox *box, int index, QRadioButton *editor)
{
    _add(box, index, editor);
}

void UtBackup::add(QCheckBox *box, int index, QCheckBox *editor)
{
    _add(box, index, editor);
}

bool UtBackup::_add(QCheckBox *box, int index, QWidget *editor)
{
    if (!accepts(box, editor))
        return false;
    // A box is connected once, however many editors it has. A second connection would run save()
    // twice per unchecking, and the second run would store the text the first had just cleared.
    if (!m_boxes.contains(box)) {
        // Entries are not removed from m_boxes, so the position captured here stays valid even
        // after the box is destroyed and its guarded pointer turns null.
        const int number = int(m_boxes.size());
        m_boxes.append(box);
        connect(box, &QCheckBox::toggled, this, [this, number](bool on) { slotToggled(number, on); });
    }
    m_boxSlots.append({box, index});
    if (!m_slotEditors.contains(index))
        m_slotEditors.insert(index, editor);
    return true;
}

void UtBackup::slotToggled0(bool on)
{
    slotToggled(0, on);
}

void UtBackup::slotToggled1(bool on)
{
    slotToggled(1, on);
}

void UtBackup::slotToggled2(bool on)
{
    slotToggled(2, on);
}

void UtBackup::slotToggled3(bool on)
{
    slotToggled(3, on);
}

void UtBackup::slotToggled4(bool on)
{
    slotToggled(4, on);
}

void UtBackup::slotToggled(int number, bool on)
{
    if (number >= 0 && number < m_boxes.size() && m_boxes.at(number))
        wasToggled(m_boxes.at(number), on);
}

void UtBackup::wasToggled(QCheckBox *box, bool on)
{
    for (const auto &[owner, index] : std::as_const(m_boxSlots)) {
        if (owner != box)
            continue;
        QWidget *editor = m_slotEditors.value(index);
        if (!editor)
            continue;
        if (on)
            load(index, editor);
        else
            save(index, editor);
        if (m_mode & Enable)
            editor->setEnabled(on);
    }
}

void UtBackup::saveChecked()
{
    // With Save alone, the false passed below copies the text out but neither clears nor disables
    // the editor, as SetText and Enable are off.
    m_mode = Save;
    for (QCheckBox *box : std::as_const(m_boxes)) {
        if (box && isChecked(box))
            wasToggled(box, false);
    }
    m_mode = All;
}

void UtBackup::setEnabled()
{
    // With Enable alone, load() and save() return at once and runAll() only sets the enabled
    // state.
    m_mode = Enable;
    runAll();
    m_mode = All;
}

void UtBackup::runAll()
{
    for (QCheckBox *box : std::as_const(m_boxes)) {
        if (box)
            wasToggled(box, isChecked(box));
    }
}

void UtBackup::save(int index, QWidget *editor)
{
    if (!(m_mode & Save))
        return;
    const QString text = getText(editor);
    if (inside(index))
        (*m_values)[index] = text;
    if (m_mode & SetText)
        setText(editor, QString());
}

void UtBackup::load(int index, QWidget *editor) const
{
    if (!(m_mode & Load))
        return;
    if (inside(index) && (m_mode & SetText))
        setText(editor, m_values->at(index));
}

QString UtBackup::getText(QWidget *editor) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    if (auto *text = qobject_cast<QTextEdit *>(editor))
        return text->toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        return plain->toPlainText();
    // A combo box is kept by position, not by text; no selection is "-1", which setText() turns
    // back into index -1.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return QString::number(combo->currentIndex());
    if (auto *radio = qobject_cast<QRadioButton *>(editor))
        return radio->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *check = qobject_cast<QCheckBox *>(editor))
        return isChecked(check) ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

// save() clears an editor by passing an empty text, which decimal() reads as 0: a radio button is
// switched off, a check box unchecked and a combo box set to index 0.
void UtBackup::setText(QWidget *editor, const QString &text) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
    } else if (auto *edit = qobject_cast<QTextEdit *>(editor)) {
        edit->setPlainText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        plain->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(decimal(text));
    } else if (auto *radio = qobject_cast<QRadioButton *>(editor)) {
        if (decimal(text) != 0)
            radio->setChecked(true);
        else
            switchOff(radio);
    } else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        check->setCheckState(decimal(text) != 0 ? Qt::Checked : Qt::Unchecked);
    }
}
