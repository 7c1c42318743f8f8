#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTextEdit;
class QWidget;

// Keeps the values of editors that an override check box switches off.
//
// While a box is unchecked its editors are disabled and empty; what the user
// had entered is kept in the owner's list of texts, one slot per editor, and
// comes back when the box is checked again. The list belongs to the owner
// and outlives this object. Up to five boxes can be registered.
class UtBackup : public QObject
{
    Q_OBJECT

public:
    enum Mode {
        Save = 1,    // unchecking stores the editor's text in its slot
        Load = 2,    // checking brings the slot's text back
        Enable = 4,  // editors follow the enabled state of their box
        SetText = 8, // saving clears the editor, loading writes into it
        All = 15
    };

    static constexpr int MaxBoxes = 5;

    explicit UtBackup(QStringList *values);
    ~UtBackup() override;

    // A non-empty default text fills the slot when the slot is still empty.
    void add(QCheckBox *box, int index, QLineEdit *editor, const QString &defaultText = QString());
    void add(QCheckBox *box, int index, QTextEdit *editor);
    void add(QCheckBox *box, int index, QPlainTextEdit *editor);
    void add(QCheckBox *box, int index, QComboBox *editor);
    void add(QCheckBox *box, int index, QRadioButton *editor);
    void add(QCheckBox *box, int index, QCheckBox *editor);

    // Loads or saves, and enables or disables, every editor of `box`.
    void wasToggled(QCheckBox *box, bool on);
    // Stores the texts of the editors of every checked box, leaving the
    // editors untouched.
    void saveChecked();
    // Brings only the enabled state of every editor in line with its box.
    void setEnabled();
    // Replays the state of every box with the current mode.
    void runAll();

    // Switches a radio button off even when it is the checked button of an
    // exclusive group, which QAbstractButton::setChecked(false) refuses.
    static void switchOff(QRadioButton *button);

    void save(int index, QWidget *editor);
    void load(int index, QWidget *editor) const;
    QString getText(QWidget *editor) const;
    void setText(QWidget *editor, const QString &text) const;

public slots:
    void slotToggled0(bool on);
    void slotToggled1(bool on);
    void slotToggled2(bool on);
    void slotToggled3(bool on);
    void slotToggled4(bool on);

private:
    bool _add(QCheckBox *box, int index, QWidget *editor);
    bool accepts(QCheckBox *box, QWidget *editor) const;
    bool inside(int index) const;
    void slotToggled(int number, bool on);

    // Guarded: a widget that goes away before this object is skipped.
    QList<QPointer<QCheckBox>> m_boxes;
    QList<QPair<const QCheckBox *, int>> m_boxSlots;
    QMap<int, QPointer<QWidget>> m_slotEditors;
    QStringList *m_values;
    int m_mode = All;
};
