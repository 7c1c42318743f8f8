#pragma once

#include <QComboBox>

#include <map>

// A combo box whose items carry owned value objects, found again by the
// item's text. Texts are the identity of items for values: two items with
// the same text share one value. A value is deleted exactly once: when its
// item is removed (also through a plain QComboBox*, by removeItem or
// clear), when the combo is cleared or destroyed, or when another value
// takes its text's place. Renames go through changeItem().
class VComboBox : public QComboBox
{
    Q_OBJECT

public:
    // The base of the values; subclasses hold the typed value.
    class UserValue
    {
    public:
        virtual ~UserValue();
    };

    explicit VComboBox(QWidget *parent = nullptr, const char *name = nullptr);
    VComboBox(bool readWrite, QWidget *parent = nullptr, const char *name = nullptr);
    ~VComboBox() override;

    // Inserts at index (-1: at the end) and takes ownership of value, which
    // may be null.
    void insertItem(const QString &text, const UserValue *value = nullptr, int index = -1);
    void insertItem(const QPixmap &pixmap, const QString &text, const UserValue *value = nullptr,
                    int index = -1);
    void removeItem(int index);
    // Renames an item; its value moves to the new text.
    void changeItem(const QString &text, int index);
    void changeItem(const QPixmap &pixmap, const QString &text, int index);

    // Replaces the value of a text that has an entry. The combo owns the
    // value either way: without an entry it is deleted at once.
    void setValue(const QString &text, const UserValue *value);
    void setValue(int index, const UserValue *value);
    const UserValue *getValue(const QString &text) const;
    const UserValue *getValue(int index) const;
    const UserValue *currentValue() const;

    // Number of texts that have a value entry.
    int valueCount() const { return int(m_values.size()); }

public slots:
    // Removes every item and deletes every value.
    void clear();

private:
    void init();
    void _insertItem(const QString &text, const UserValue *value);
    void _changeItem(const QString &newText, int index);
    void _removeItem(int index);
    void _clear();
    void rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void connectModel();

    std::map<QString, const UserValue *> m_values;
};

// A value of type T for a VComboBox item.
template<typename T>
class VComboBoxValue : public VComboBox::UserValue
{
public:
    explicit VComboBoxValue(const T &value) : m_value(value) {}
    const T &value() const { return m_value; }
    void setValue(const T &value) { m_value = value; }

private:
    T m_value;
};
