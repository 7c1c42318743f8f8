/*
 * Keeps a map from item text to owned value object in step with the combo's rows. Inserts and
 * renames update the map directly; removals reach it through signals of the model, whichever call
 * caused them. Access by index first turns the index into the item's text and then uses the map.
 */
#include "VComboBox.h"

#include <QAbstractItemModel>
#include <QIcon>

VComboBox::UserValue::~UserValue() = default;

VComboBox::VComboBox(QWidget *parent, const char *name) : QComboBox(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

VComboBox::VComboBox(bool readWrite, QWidget *parent, const char *name) : QComboBox(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setEditable(readWrite);
    init();
}

VComboBox::~VComboBox()
{
    // The values are deleted while the map still exists; after the disconnect, model signals
    // raised during the base class's destruction can't reach handlers of this class.
    clear();
    if (model())
        model()->disconnect(this);
}

void VComboBox::init()
{
    connectModel();
}

void VComboBox::connectModel()
{
    QAbstractItemModel *m = model();
    // Both signals come before the change, while itemText() still gives the texts that are the
    // map's keys. A reset announces no single rows, so it drops the whole map.
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, &VComboBox::rowsAboutToBeRemoved);
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, &VComboBox::_clear);
}

void VComboBox::rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent != rootModelIndex())
        return;
    // Both ends are included: first 2, last 4 looks up rows 2, 3 and 4, which are all still in
    // place.
    for (int row = first; row <= last; ++row)
        _removeItem(row);
}

void VComboBox::insertItem(const QString &text, const UserValue *value, int index)
{
    QComboBox::insertItem(index < 0 ? count() : index, text);
    _insertItem(text, value);
}

void VComboBox::insertItem(const QPixmap &pixmap, const QString &text, const UserValue *value,
                           int index)
{
    QComboBox::insertItem(index < 0 ? count() : index, QIcon(pixmap), text);
    _insertItem(text, value);
}

void VComboBox::removeItem(int index)
{
    // The values go with the model's row removal.
    QComboBox::removeItem(index);
}

void VComboBox::changeItem(const QString &text, int index)
{
    if (index < 0 || index >= count())
        return;
    // Must run before setItemText(), because it reads the old text from the row to find the value.
    _changeItem(text, index);
    setItemText(index, text);
}

void VComboBox::changeItem(const QPixmap &pixmap, const QString &text, int index)
{
    if (index < 0 || index >= count())
        return;
    _changeItem(text, index);
    setItemText(index, text);
    setItemIcon(index, QIcon(pixmap));
}

void VComboBox::setValue(const QString &text, const UserValue *value)
{
    const auto it = m_values.find(text);
    if (it == m_values.end()) {
        delete value;
        return;
    }
    // Setting the same pointer again must not delete the value that is to stay.
    if (it->second != value) {
        delete it->second;
        it->second = value;
    }
}

void VComboBox::setValue(int index, const UserValue *value)
{
    if (index < 0 || index >= count()) {
        delete value;
        return;
    }
    setValue(itemText(index), value);
}

const VComboBox::UserValue *VComboBox::getValue(const QString &text) const
{
    const auto it = m_values.find(text);
    return it == m_values.end() ? nullptr : it->second;
}

const VComboBox::UserValue *VComboBox::getValue(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return getValue(itemText(index));
}

const VComboBox::UserValue *VComboBox::currentValue() const
{
    // In an editable combo the current text is the content of the edit field, so a typed text can
    // find a value too.
    return getValue(currentText());
}

void VComboBox::clear()
{
    QComboBox::clear();
    _clear();
}

void VComboBox::_insertItem(const QString &text, const UserValue *value)
{
    auto [it, inserted] = m_values.try_emplace(text, value);
    if (!inserted && it->second != value) {
        delete it->second;
        it->second = value;
    }
}

void VComboBox::_changeItem(const QString &newText, int index)
{
    const QString oldText = itemText(index);
    if (oldText == newText)
        return;
    const UserValue *kept = nullptr;
    const auto it = m_values.find(oldText);
    if (it != m_values.end()) {
        kept = it->second;
        // Erasing drops only the entry; kept holds the value until _insertItem() stores it under
        // the new text.
        m_values.erase(it);
    }
    _insertItem(newText, kept);
}

void VComboBox::_removeItem(int index)
{
    const auto it = m_values.find(itemText(index));
    if (it == m_values.end())
        return;
    delete it->second;
    m_values.erase(it);
}

void VComboBox::_clear()
{
    std::map<QString, const UserValue *> values;
    // The member map is already empty when the destructors run, so a lookup from one of them can't
    // find a deleted value.
    values.swap(m_values);
    for (auto &entry : values)
        delete entry.second;
}
