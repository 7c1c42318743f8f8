#pragma once

#include <QAccessibleWidget>

class QCheckBox;

// What a screen reader meets in a check box: the toolkit's check box, except
// that its Toggle action clicks the box as the mouse and the Space key do.
// The toolkit's own action only flips the state, so a form that listens to
// clicked() would never hear of a change made that way.
class VCheckBoxAccessible : public QAccessibleWidget
{
public:
    explicit VCheckBoxAccessible(QCheckBox *box);

    // Makes every check box of the program answer with this interface.
    // Takes effect for the boxes a screen reader has not asked about yet;
    // call it once the application object exists (later calls do nothing).
    static void install();

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QCheckBox *box() const;
};
