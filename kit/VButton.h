#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeySequence>
#include <QString>

// A button whose keyboard accelerator comes only from its text's "&"
// mnemonic: an accelerator assigned separately (as generated form code does
// after setting a translated text) is ignored unless "accelFromText" is
// off. A button without text that needs a key sets "accelFromText" false.
template<typename B>
class VButton : public B
{
public:
    explicit VButton(QWidget *parent = nullptr, const char *name = nullptr) : B(parent)
    {
        if (name)
            this->setObjectName(QString::fromLatin1(name));
    }

    void setText(const QString &text)
    {
        m_inSetText = true;
        B::setText(text);
        m_inSetText = false;
    }

    void setAccel(const QKeySequence &key)
    {
        if (m_inSetText || !m_accelFromText)
            B::setShortcut(key);
    }

    bool accelFromText() const { return m_accelFromText; }
    void setAccelFromText(bool on) { m_accelFromText = on; }

    // The id under which the button's group holds it, or -1 without a group.
    int buttonGroupId() const
    {
        QButtonGroup *group = B::group();
        return group ? group->id(const_cast<VButton *>(this)) : -1;
    }

    // Files the button under `id` in its group; nothing without a group.
    void setButtonGroupId(int id)
    {
        QButtonGroup *group = B::group();
        if (!group)
            return;
        group->removeButton(this);
        group->addButton(this, id);
    }

private:
    bool m_inSetText = false;
    bool m_accelFromText = true;
};
