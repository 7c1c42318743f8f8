// The maximum message size controls of the domain, template, user and wizard
// dialogs: what a stored size shows, what is written back, the warning, Set
// Unlimited and the unit box that follows the focus.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBKols.h"
#include "DBRow.h"
#include "VDialog.h"
#include "VPushButton.h"
#include "VPwdLineEdit.h"
#include "VpbMaxSizeImpl.h"
#include "tinydb_defs.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTranslator>

#include <memory>
#include <vector>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_maxsize {

namespace {

// The stored number has two special values: 0 means no own limit and 1 means an own limit that is
// unlimited. Other sizes used here are plain bytes.
const char *const kColumn = "MaxOutgoingMessageSize";
// The entry with the null name closes the list. The size column is a 64-bit integer, because sizes
// in GB don't fit in 32 bits: 3 GB is already 3221225472.
const DBCOL kCols[] = {{TinyDBString, "Domain", 1}, {TinyDBInt64, kColumn, 0}, {0, nullptr, 0}};

constexpr long long kMB = 1048576;
constexpr long long kGB = 1073741824;

// The untranslated text. Tests that compare with it rely on no translator being installed.
const QString kUnlimited = QStringLiteral("Unlimited");

// The controls every form with a maximum size has.
class TSizeForm : public QDialog
{
    Q_OBJECT

public:
    // Builds the controls and wires them to the empty virtual slots below. Connecting to a virtual
    // member function still dispatches at run time, so an override in a class derived from the
    // form is what runs.
    TSizeForm(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
    {
        m_grid = new QGridLayout(this);
        m_edMaxSize = new VPwdLineEdit(this, "m_edMaxSize");
        m_cboMaxSize = new QComboBox(this);
        m_cboMaxSize->setObjectName(QStringLiteral("m_cboMaxSize"));
        m_btnSetUnlimited = new VPushButton(this, "m_btnSetUnlimited");
        m_btnSetUnlimited->setText(QStringLiteral("Set &Unlimited"));
        m_lblPxMaxSizeWarning = new QLabel(QStringLiteral("!"), this);
        m_lblMaxSizeWarning = new QLabel(QStringLiteral("Larger than the SMTP server accepts"), this);
        m_other = new QLineEdit(this);
        m_other->setObjectName(QStringLiteral("m_edOther"));
        m_grid->addWidget(m_edMaxSize, 2, 0);
        m_grid->addWidget(m_cboMaxSize, 2, 1);
        m_grid->addWidget(m_btnSetUnlimited, 2, 2);
        m_grid->addWidget(m_lblPxMaxSizeWarning, 3, 0);
        m_grid->addWidget(m_lblMaxSizeWarning, 3, 1, 1, 2);
        m_grid->addWidget(m_other, 4, 0, 1, 3);
        // QComboBox emits activated on a choice by the user and not on setCurrentIndex(), so
        // setting the unit from code doesn't arrive here as a change of unit.
        connect(m_cboMaxSize, &QComboBox::activated, this, &TSizeForm::slotMaxSizeUnitsChanged);
        // Unlike activated, textChanged is also emitted when code sets the text. Filling the field
        // therefore reaches slotMaxSizeChanged() too, and must not be taken for an edit.
        connect(m_edMaxSize, &QLineEdit::textChanged, this, &TSizeForm::slotMaxSizeChanged);
        connect(m_btnSetUnlimited, &QAbstractButton::clicked, this,
                &TSizeForm::slotMaxSizeSetUnlimited);
    }

    VPwdLineEdit *m_edMaxSize = nullptr;
    QComboBox *m_cboMaxSize = nullptr;
    VPushButton *m_btnSetUnlimited = nullptr;
    QLabel *m_lblPxMaxSizeWarning = nullptr;
    QLabel *m_lblMaxSizeWarning = nullptr;
    // Somewhere else for the focus to go.
    QLineEdit *m_other = nullptr;

public slots:
    // Empty bodies let the form stand alone; the behaviour under test comes from overrides of
    // these slots.
    virtual void slotMaxSizeEnableChanged() {}
    virtual void slotMaxSizeUnitsChanged() {}
    virtual void slotMaxSizeChanged() {}
    virtual void slotMaxSizeSetUnlimited() {}

protected:
    QGridLayout *m_grid = nullptr;
};

// Domain style: one check box switches the own limit on.
class TDomainSizeForm : public TSizeForm
{
    Q_OBJECT

public:
    TDomainSizeForm(QWidget *parent, Qt::WindowFlags flags) : TSizeForm(parent, flags)
    {
        m_chkMaxSize = new QCheckBox(QStringLiteral("Own limit"), this);
        m_chkMaxSize->setObjectName(QStringLiteral("m_chkMaxSize"));
        m_grid->addWidget(m_chkMaxSize, 0, 0, 1, 3);
        // clicked follows a click by mouse, key or click(), but not setChecked(), so ticking the
        // box from code doesn't call the slot.
        connect(m_chkMaxSize, &QAbstractButton::clicked, this,
                &TDomainSizeForm::slotMaxSizeEnableChanged);
    }

    QCheckBox *m_chkMaxSize = nullptr;
};

// User style: the domain's limit, an own limit or (several users) no change,
// one exclusive group; the domain's limit shown beside.
class TUserSizeForm : public TSizeForm
{
    Q_OBJECT

public:
    TUserSizeForm(QWidget *parent, Qt::WindowFlags flags) : TSizeForm(parent, flags)
    {
        m_rbMaxSizeDomain = radio("m_rbMaxSizeDomain", "Domain limit");
        m_rbMaxSize = radio("m_rbMaxSize", "Own limit");
        m_rbNoChangeMaxSize = radio("m_rbNoChangeMaxSize", "No change");
        m_edMaxSizeDomain = new QLineEdit(this);
        m_edMaxSizeDomain->setObjectName(QStringLiteral("m_edMaxSizeDomain"));
        m_edMaxSizeDomain->setReadOnly(true);
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        // One exclusive group makes the three buttons alternatives: checking one unchecks the one
        // that was on.
        for (QRadioButton *b : {m_rbMaxSizeDomain, m_rbMaxSize, m_rbNoChangeMaxSize})
            group->addButton(b);
        m_grid->addWidget(m_rbMaxSizeDomain, 0, 0);
        m_grid->addWidget(m_edMaxSizeDomain, 0, 1, 1, 2);
        m_grid->addWidget(m_rbMaxSize, 1, 0);
        m_grid->addWidget(m_rbNoChangeMaxSize, 1, 1);
        // toggled is needed here instead of clicked: when another button of the group is chosen,
        // the own button is switched off without being clicked, and the slot has to hear of that
        // as well. It is also emitted on setChecked().
        connect(m_rbMaxSize, &QAbstractButton::toggled, this,
                &TUserSizeForm::slotMaxSizeEnableChanged);
    }

    QRadioButton *m_rbMaxSizeDomain = nullptr;
    QRadioButton *m_rbMaxSize = nullptr;
    QRadioButton *m_rbNoChangeMaxSize = nullptr;
    QLineEdit *m_edMaxSizeDomain = nullptr;

private:
    QRadioButton *radio(const char *name, const char *text)
    {
        auto *b = new QRadioButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }
};

// The owning dialog: fills through toMaxSize while the dialog is being
// filled and stores through fromMaxSize, as the real dialogs do.
template<class Form>
class SizeDlg : public VpbMaxSizeImpl<VDialog<Form>, 1>
{
    using Base = VpbMaxSizeImpl<VDialog<Form>, 1>;

public:
    // The cast gives the null table its pointer type, so that overload resolution sees a DBTable
    // pointer and not a bare nullptr. The row stays the caller's and has to outlive the dialog.
    explicit SizeDlg(DBRow *row) : Base(nullptr, static_cast<DBTable *>(nullptr), row, "sizeDlg") {}
    explicit SizeDlg(const std::vector<DBRow *> &rows) : Base(nullptr, rows, "sizeDlg") {}

    QString maxMessageSizeColumn() const override { return QString::fromLatin1(kColumn); }

    // Fills the dialog with `size` (-1: the row's), its controls disabled
    // meanwhile.
    void fill(long long size = -1)
    {
        // toDialog() takes no argument, so the size is parked in a member before initDialog()
        // leads there.
        m_fillSize = size;
        this->initDialog(false);
    }
    // What OK stores.
    void store()
    {
        // A null argument to fromMaxSize() stands for the dialog's own row. A dialog over several
        // rows has no such row, and is stored by passing its rows one by one.
        if (this->row()) {
            this->fromMaxSize(nullptr);
            return;
        }
        for (DBRow *r : this->rows())
            this->fromMaxSize(r);
    }

protected:
    bool toDialog() override
    {
        this->toMaxSize(m_fillSize);
        return true;
    }

private:
    long long m_fillSize = -1;
};

using DomainDlg = SizeDlg<TDomainSizeForm>;
using UserDlg = SizeDlg<TUserSizeForm>;

// Makes a row with its own column description and hands it to the caller. Tests declare it before
// the dialog, so that it is destroyed after the dialog that was given its raw pointer.
std::unique_ptr<DBRow> newRow(long long size)
{
    auto row = std::make_unique<DBRow>(std::make_shared<const DBKols>(kCols));
    row->set("Domain", QStringLiteral("example.com"));
    row->set(kColumn, qint64(size));
    return row;
}

long long stored(const DBRow &row)
{
    return row.text(kColumn).toLongLong();
}

// The administrator picks the unit by keyboard (Up/Down emit activated).
void pickUnit(QComboBox *box, int index)
{
    // Goes one entry per key press, so a way from GB to kB passes through MB and emits activated
    // twice. The index must exist in the box: Down on the last entry moves nothing, and the loop
    // would not end.
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

// Replaces the number shown by typing.
void typeNumber(QLineEdit *edit, const QString &text)
{
    // Selecting first makes the first key typed replace the old number instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

bool placeholderShown(const VPwdLineEdit *edit)
{
    return edit->isEnabled() && !edit->m_edited && edit->getDummyEnabled()
        && edit->text() == kUnlimited && edit->font().italic();
}

// Asks isHidden() because most dialogs here are never shown, and isVisible() is false for any
// child of a window that isn't on screen. Picture and text must both be showing; if they disagree
// the result is false and a message is logged.
bool warningShown(const TSizeForm &form)
{
    const bool picture = !form.m_lblPxMaxSizeWarning->isHidden();
    const bool text = !form.m_lblMaxSizeWarning->isHidden();
    if (picture != text)
        qWarning("the warning picture and text differ");
    return picture && text;
}

template<class Dlg>
bool showActive(Dlg &dlg)
{
    // Focus tests need an active window, since keyboard focus goes to a widget of the active
    // window. The wait gives up after a time and returns false, which fails the caller's QVERIFY.
    dlg.show();
    dlg.activateWindow();
    return QTest::qWaitForWindowActive(&dlg);
}

// Answers "Unlimited" only with the size dialogs' disambiguation.
class DisambiguatingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *disambiguation,
                      int) const override
    {
        // Context, source and disambiguation must all match. A lookup that leaves out the
        // disambiguation or gives another one keeps its English text, and the test that installs
        // this translator then fails.
        if (QLatin1String(source) == QLatin1String("Unlimited")
            && QLatin1String(context) == QLatin1String("QObject") && disambiguation
            && QLatin1String(disambiguation) == QLatin1String("Domain dialog - maximum message size"))
            return QStringLiteral("Grenzenlos");
        // A null string tells Qt that there is no translation here, so the source text is used in
        // the end.
        return QString();
    }
    // A QTranslator with no file loaded counts as empty, and installTranslator() reports failure
    // for an empty one. The test checks that result.
    bool isEmpty() const override { return false; }
};

} // namespace

// The tests share no members: each builds its own row and dialog, fills it, acts on the controls
// and then looks at the controls or the stored row. Those that depend on focus also show the
// dialog.
class TestMaxSize : public QObject
{
    Q_OBJECT

private slots:
    // What a stored size shows.
    void showsStoredSize_data();
    void showsStoredSize();
    void userFormButtons_data();
    void userFormButtons();
    void domainLimitField_data();
    void domainLimitField();
    void numberFieldTakesDigitsOnly();
    void unlimitedIsTranslatedWithItsDisambiguation();

    // What is written back.
    void writesOnlyAfterAnEdit_data();
    void writesOnlyAfterAnEdit();
    void refillForgetsTheEdit();
    void aSecondFillShowsTheNewValue();
    void focusedPlaceholderStillMeansUnlimited();
    void severalRows_data();
    void severalRows();
    void twoIsASizeForOneRow();

    // Warning and Set Unlimited.
    void warning_data();
    void warning();
    void warningFollowsNumberAndUnit();
    void setUnlimited();

    // The unit box and the focus.
    void unitBoxFollowsTheFocus();
    void unitBoxStaysWhileItsListIsOpen();
    void typedNumberKeepsTheUnitBox();
};

void TestMaxSize::showsStoredSize_data()
{
    QTest::addColumn<long long>("size");
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("unitShown");
    QTest::addColumn<bool>("unlimitedButton");
    QTest::addColumn<long long>("value"); // what the controls stand for

    // The unit column is the index in the unit box: 0 for kB, 1 for MB, 2 for GB. With no number
    // to show, the box is expected at kB and hidden.
    QTest::newRow("no own limit") << 0LL << false << false << "" << 0 << false << false << 0LL;
    QTest::newRow("own, unlimited") << 1LL << true << true << kUnlimited << 0 << false << false
                                    << 1LL;
    QTest::newRow("5 MB") << 5 * kMB << true << false << "5" << 1 << true << true << 5 * kMB;
    QTest::newRow("3 GB") << 3 * kGB << true << false << "3" << 2 << true << true << 3 * kGB;
    // 1536 bytes are one and a half kB; the field holds whole numbers, so it shows 1 and the
    // controls stand for 1024.
    QTest::newRow("1536 B in whole kB") << 1536LL << true << false << "1" << 0 << true << true
                                        << 1024LL;
    // 1025 kB is not a whole number of MB, so it keeps the smaller unit instead of being rounded
    // to 1 MB.
    QTest::newRow("1025 kB") << 1025 * 1024LL << true << false << "1025" << 0 << true << true
                             << 1025 * 1024LL;
}

void TestMaxSize::showsStoredSize()
{
    QFETCH(long long, size);
    QFETCH(bool, own);
    QFETCH(bool, placeholder);
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(bool, unitShown);
    QFETCH(bool, unlimitedButton);
    QFETCH(long long, value);

    // The same value passed and read from the row.
    for (const bool fromRow : {false, true}) {
        auto row = newRow(size);
        DomainDlg dlg(row.get());
        // With -1, toMaxSize() takes the size from the row. As the row holds the same size, both
        // rounds have to give the same picture.
        dlg.fill(fromRow ? -1 : size);
        QCOMPARE(dlg.m_chkMaxSize->isChecked(), own);
        QCOMPARE(dlg.m_edMaxSize->isEnabled(), own);
        QCOMPARE(placeholderShown(dlg.m_edMaxSize), placeholder);
        QCOMPARE(dlg.m_edMaxSize->text(), text);
        QCOMPARE(dlg.m_cboMaxSize->count(), 3);
        QCOMPARE(dlg.m_cboMaxSize->currentIndex(), unit);
        QCOMPARE(!dlg.m_cboMaxSize->isHidden(), unitShown);
        QCOMPARE(dlg.m_btnSetUnlimited->isEnabled(), unlimitedButton);
        QVERIFY(!warningShown(dlg));
        QCOMPARE(dlg.maxSizeValue(), value);
        // The fill changes text, unit and switches itself; none of that may count as an edit, or
        // an untouched dialog would write back rounded sizes.
        QVERIFY(!dlg.maxSizeEdited());
    }
}

void TestMaxSize::userFormButtons_data()
{
    QTest::addColumn<long long>("size");
    QTest::addColumn<bool>("domain");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<QString>("text");

    QTest::newRow("domain limit") << 0LL << true << false << "";
    QTest::newRow("own, unlimited") << 1LL << false << true << kUnlimited;
    QTest::newRow("own, 20 MB") << 20 * kMB << false << false << "20";
}

void TestMaxSize::userFormButtons()
{
    QFETCH(long long, size);
    QFETCH(bool, domain);
    QFETCH(bool, placeholder);
    QFETCH(QString, text);

    auto row = newRow(size);
    UserDlg dlg(row.get());
    dlg.fill();
    QCOMPARE(dlg.m_rbMaxSizeDomain->isChecked(), domain);
    QCOMPARE(dlg.m_rbMaxSize->isChecked(), !domain);
    // With a single row the fill decides between the domain's limit and an own one.
    QVERIFY(!dlg.m_rbNoChangeMaxSize->isChecked());
    QCOMPARE(dlg.m_edMaxSize->isEnabled(), !domain);
    QCOMPARE(placeholderShown(dlg.m_edMaxSize), placeholder);
    QCOMPARE(dlg.m_edMaxSize->text(), text);
}

void TestMaxSize::domainLimitField_data()
{
    QTest::addColumn<long long>("limit");
    QTest::addColumn<QString>("shown");

    QTest::newRow("10 MB") << 10 * kMB << "10 MB";
    // 3 GB halved is 1610612736 bytes. This field is plain read-only text and can show a fraction,
    // where the number field would need 1536 MB.
    QTest::newRow("1.5 GB") << 3 * kGB / 2 << "1.5 GB";
    // For the domain's limit 0 and 1 both read as unlimited, unlike the row's own size, where 0
    // means no own limit.
    QTest::newRow("0 is unlimited") << 0LL << kUnlimited;
    QTest::newRow("1 is unlimited") << 1LL << kUnlimited;
    QTest::newRow("not yet set") << -1LL << "";
}

void TestMaxSize::domainLimitField()
{
    QFETCH(long long, limit);
    QFETCH(QString, shown);

    auto row = newRow(0);
    UserDlg dlg(row.get());
    // Leaves a text in the field beforehand, so the case with the empty result proves that the
    // field is cleared and not just left alone.
    dlg.m_edMaxSizeDomain->setText(QStringLiteral("stale"));
    dlg.setDomainMaxSize(limit);
    dlg.fill(0);
    QVERIFY(dlg.m_rbMaxSizeDomain->isChecked());
    QCOMPARE(dlg.m_edMaxSizeDomain->text(), shown);
}

void TestMaxSize::numberFieldTakesDigitsOnly()
{
    auto row = newRow(5 * kMB);
    DomainDlg dlg(row.get());
    dlg.fill();
    // The size has to be readable, not masked as in a password field.
    QCOMPARE(dlg.m_edMaxSize->echoMode(), QLineEdit::Normal);
    // The dash and the letter are dropped and the input stops after nine digits, so 0123 at the
    // end is lost. Nine digits in GB come to at most about 1.07e18 bytes, which still fits in 64
    // bits.
    typeNumber(dlg.m_edMaxSize, QStringLiteral("12-a34567890123"));
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("123456789"));
}

void TestMaxSize::unlimitedIsTranslatedWithItsDisambiguation()
{
    DisambiguatingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    auto row = newRow(1);
    UserDlg dlg(row.get());
    // A domain limit of 0 and a row size of 1 make both fields show the unlimited text, so one
    // fill checks the two lookups.
    dlg.setDomainMaxSize(0);
    dlg.fill();
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("Grenzenlos"));
    QVERIFY(!dlg.m_edMaxSize->m_edited);
    QCOMPARE(dlg.m_edMaxSizeDomain->text(), QStringLiteral("Grenzenlos"));
    // The translated text is still the unlimited one.
    dlg.m_rbMaxSizeDomain->click();
    dlg.m_rbMaxSize->click();
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("Grenzenlos"));
    // The value must come from the field's state and not from its text: the translated word is no
    // number and differs from the English one.
    QCOMPARE(dlg.maxSizeValue(), 1LL);
    // If a check above fails, the test returns before this line; the destructor of QTranslator
    // then removes the translator from the application.
    QCoreApplication::removeTranslator(&translator);
}

// Actions of the administrator, one letter each: c switch (check box or own
// button) clicked, d domain button, o own button, n no-change button, k/m/g
// unit picked, s the current unit picked again from the list, u Set
// Unlimited, digits typed over the number.
void TestMaxSize::writesOnlyAfterAnEdit_data()
{
    QTest::addColumn<bool>("userForm");
    QTest::addColumn<long long>("size");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<long long>("written");

    // Shown values that differ from the stored one stay as stored.
    QTest::newRow("1536 B untouched") << false << 1536LL << "" << 1536LL;
    // 700 bytes show as 0 kB. Writing back what is shown would store 0 and turn the own limit into
    // no own limit.
    QTest::newRow("700 B untouched") << false << 700LL << "" << 700LL;
    QTest::newRow("own unlimited untouched") << false << 1LL << "" << 1LL;
    // The list reports a choice even if the unit is the same; without a change of unit the stored
    // 1536 must survive.
    QTest::newRow("same unit picked again") << false << 1536LL << "s" << 1536LL;
    QTest::newRow("user form, 1536 B untouched") << true << 1536LL << "" << 1536LL;

    // Edits write what the controls show.
    QTest::newRow("unit changed to kB") << false << 5 * kMB << "k" << 5120LL;
    // A new unit keeps the number: 5 MB becomes 5 GB and is not converted to a fraction of a GB.
    QTest::newRow("unit changed to GB") << false << 5 * kMB << "g" << 5 * kGB;
    // The controls end as they began, at 1 kB, yet the unit was changed on the way. That counts as
    // an edit, so 1024 replaces 1536.
    QTest::newRow("unit changed and back") << false << 1536LL << "mk" << 1024LL;
    QTest::newRow("number typed") << false << 5 * kMB << "7" << 7 * kMB;
    // Typing the figure already shown is an edit too: the field reads 1 before and after, but 1024
    // is written.
    QTest::newRow("number typed over 1536 B") << false << 1536LL << "1" << 1024LL;
    QTest::newRow("own limit of 0 is no own limit") << false << 5 * kMB << "0" << 0LL;
    QTest::newRow("Set Unlimited") << false << 5 * kMB << "u" << 1LL;
    QTest::newRow("switched off") << false << 5 * kMB << "c" << 0LL;
    QTest::newRow("switched on") << false << 0LL << "c" << 1LL;
    // Switching off and on again keeps the number in the field, so the result is the shown 1 kB
    // and not unlimited.
    QTest::newRow("switched off and on") << false << 1536LL << "cc" << 1024LL;
    QTest::newRow("unlimited switched off") << false << 1LL << "c" << 0LL;
    QTest::newRow("user form, own chosen") << true << 0LL << "o" << 1LL;
    QTest::newRow("user form, domain chosen") << true << 5 * kMB << "d" << 0LL;
    QTest::newRow("user form, own unit changed") << true << 5 * kMB << "k" << 5120LL;
    // The typed 7 is an edit, but the no-change button overrides it and the stored 5 MB stay.
    QTest::newRow("user form, no change chosen") << true << 5 * kMB << "7n" << 5 * kMB;
}

void TestMaxSize::writesOnlyAfterAnEdit()
{
    QFETCH(bool, userForm);
    QFETCH(long long, size);
    QFETCH(QString, actions);
    QFETCH(long long, written);

    auto row = newRow(size);
    std::unique_ptr<DomainDlg> domainDlg;
    std::unique_ptr<UserDlg> userDlg;
    // Points to the part common to both kinds of dialog. One of the two owners is set and the
    // other stays null, so the actions c, d, o and n must be used in the table with the form that
    // has the control.
    TSizeForm *form = nullptr;
    if (userForm) {
        userDlg = std::make_unique<UserDlg>(row.get());
        userDlg->fill();
        form = userDlg.get();
    } else {
        domainDlg = std::make_unique<DomainDlg>(row.get());
        domainDlg->fill();
        form = domainDlg.get();
    }
    for (const QChar a : actions) {
        switch (a.toLatin1()) {
        case 'c': domainDlg->m_chkMaxSize->click(); break;
        case 'd': userDlg->m_rbMaxSizeDomain->click(); break;
        case 'o': userDlg->m_rbMaxSize->click(); break;
        case 'n': userDlg->m_rbNoChangeMaxSize->click(); break;
        case 'k': pickUnit(form->m_cboMaxSize, 0); break;
        case 'm': pickUnit(form->m_cboMaxSize, 1); break;
        case 'g': pickUnit(form->m_cboMaxSize, 2); break;
        // Emitted by hand, because pickUnit() sends no key when the index is already the wanted
        // one.
        case 's': emit form->m_cboMaxSize->activated(form->m_cboMaxSize->currentIndex()); break;
        case 'u': form->m_btnSetUnlimited->click(); break;
        // A digit replaces the whole number, so two digits in a row would leave the second one;
        // the table uses one digit at a time.
        default: typeNumber(form->m_edMaxSize, QString(a)); break;
        }
    }
    if (userDlg)
        userDlg->store();
    else
        domainDlg->store();
    QCOMPARE(stored(*row), written);
    // Storing the size must leave the row's other column as it was.
    QCOMPARE(row->text("Domain"), QStringLiteral("example.com"));
}

void TestMaxSize::refillForgetsTheEdit()
{
    auto row = newRow(1536);
    DomainDlg dlg(row.get());
    dlg.fill();
    // Turns the 1 kB shown for 1536 bytes into 1 MB. Had the edit outlived the next fill, store()
    // would write something other than 1536.
    pickUnit(dlg.m_cboMaxSize, 1);
    QVERIFY(dlg.maxSizeEdited());
    dlg.fill();
    QVERIFY(!dlg.maxSizeEdited());
    dlg.store();
    QCOMPARE(stored(*row), 1536LL);

    // A row other than the dialog's is written the same way.
    auto other = newRow(42);
    // The refill also put the unit back to kB, so typing 3 gives 3 * 1024 = 3072. That goes to the
    // row passed in, and the dialog's own row keeps 1536.
    typeNumber(dlg.m_edMaxSize, QStringLiteral("3"));
    dlg.fromMaxSize(other.get());
    QCOMPARE(stored(*other), 3072LL);
    QCOMPARE(stored(*row), 1536LL);
}

void TestMaxSize::aSecondFillShowsTheNewValue()
{
    // A dialog filled again (after a reload) shows the new value, not what
    // the controls held before.
    auto row = newRow(5 * kMB);
    DomainDlg dlg(row.get());
    dlg.fill();
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("5"));
    dlg.fill(0);
    QVERIFY(!dlg.m_chkMaxSize->isChecked());
    QVERIFY(!dlg.m_edMaxSize->isEnabled());
    // The 5 of the first fill must not come back here. With no number left, switching on gives the
    // unlimited placeholder, and storing it writes 1.
    dlg.m_chkMaxSize->click();
    QVERIFY(placeholderShown(dlg.m_edMaxSize));
    QVERIFY(dlg.m_cboMaxSize->isHidden());
    dlg.store();
    QCOMPARE(stored(*row), 1LL);

    // Goes from the placeholder to a number, so the italic font and the unlimited state have to be
    // undone by the second fill.
    dlg.fill(1);
    dlg.fill(2 * kGB);
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("2"));
    QCOMPARE(dlg.m_cboMaxSize->currentIndex(), 2);
    // The field's own m_edited says that it holds a real number instead of the placeholder. It is
    // set by a fill too, and differs from maxSizeEdited(), which tells whether there is something
    // to write.
    QVERIFY(dlg.m_edMaxSize->m_edited);
    QVERIFY(!dlg.m_edMaxSize->font().italic());

    // Shown outside the fill too (a page filled when it is first opened).
    dlg.toMaxSize(1);
    QVERIFY(placeholderShown(dlg.m_edMaxSize));
    dlg.toMaxSize(7 * kMB);
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("7"));
    QCOMPARE(dlg.maxSizeValue(), 7 * kMB);
    // Without an own limit the field is emptied as well as disabled, so no old number shows in
    // grey.
    dlg.toMaxSize(0);
    QVERIFY(!dlg.m_edMaxSize->isEnabled());
    QCOMPARE(dlg.m_edMaxSize->text(), QString());
}

void TestMaxSize::focusedPlaceholderStillMeansUnlimited()
{
    // The field is empty while it has the focus and nothing is typed; OK by
    // Enter from there keeps the own unlimited limit.
    auto row = newRow(0);
    DomainDlg dlg(row.get());
    dlg.fill();
    QVERIFY(showActive(dlg));
    dlg.m_chkMaxSize->click();
    dlg.m_edMaxSize->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_edMaxSize);
    QCOMPARE(dlg.m_edMaxSize->text(), QString());
    // An empty field that nobody typed in still stands for unlimited, 1, and must not be read as
    // the number 0, which would mean no own limit.
    QCOMPARE(dlg.maxSizeValue(), 1LL);
    dlg.store();
    QCOMPARE(stored(*row), 1LL);
}

void TestMaxSize::severalRows_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<long long>("written"); // -1: every row keeps its value

    QTest::newRow("untouched") << "" << -1LL;
    QTest::newRow("domain limit chosen") << "d" << 0LL;
    QTest::newRow("own limit chosen") << "o" << 1LL;
    // The unit box stands at kB when an own limit is first chosen, so 4 is written as 4096 to all
    // three rows.
    QTest::newRow("own limit typed") << "o4" << 4096LL;
    QTest::newRow("typed, then no change") << "o4n" << -1LL;
}

void TestMaxSize::severalRows()
{
    QFETCH(QString, actions);
    QFETCH(long long, written);

    // One row without an own limit, one unlimited and one with a real size, so a value written by
    // mistake shows in at least two of them.
    const long long sizes[] = {0, 1, 5 * kMB};
    // Owns the rows; the dialog gets the bare pointers. It is declared before the dialog, so the
    // rows go last.
    std::vector<std::unique_ptr<DBRow>> owned;
    std::vector<DBRow *> rows;
    for (const long long s : sizes) {
        owned.push_back(newRow(s));
        rows.push_back(owned.back().get());
    }
    UserDlg dlg(rows);
    dlg.setDomainMaxSize(10 * kMB);
    // The user dialog selects no change itself when the rows differ.
    dlg.m_rbNoChangeMaxSize->setChecked(true);
    // RowsDiffer is passed in place of a size. The fill must then leave the no-change button
    // checked and the number field disabled, while still showing the domain's limit.
    dlg.fill(UserDlg::RowsDiffer);
    QVERIFY(dlg.m_rbNoChangeMaxSize->isChecked());
    QCOMPARE(dlg.m_edMaxSizeDomain->text(), QStringLiteral("10 MB"));
    QVERIFY(!dlg.m_edMaxSize->isEnabled());

    for (const QChar a : actions) {
        switch (a.toLatin1()) {
        case 'd': dlg.m_rbMaxSizeDomain->click(); break;
        case 'o': dlg.m_rbMaxSize->click(); break;
        case 'n': dlg.m_rbNoChangeMaxSize->click(); break;
        default: typeNumber(dlg.m_edMaxSize, QString(a)); break;
        }
    }
    if (actions == QLatin1String("o"))
        QVERIFY(placeholderShown(dlg.m_edMaxSize));
    dlg.store();
    // With -1 a row is compared with its own starting value, otherwise all of them with the one
    // value written.
    for (std::size_t i = 0; i < rows.size(); ++i)
        QCOMPARE(stored(*rows[i]), written == -1 ? sizes[i] : written);
}

void TestMaxSize::twoIsASizeForOneRow()
{
    // 2 bytes in one row: an own limit, shown in whole kB; so too in a
    // multi-row edit over a single row.
    auto row = newRow(2);
    UserDlg dlg(row.get());
    dlg.fill();
    QVERIFY(dlg.m_rbMaxSize->isChecked());
    // 2 bytes round down to 0 kB. The 0 must still belong to an own limit, and storing without an
    // edit must keep 2 instead of writing the 0 shown.
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("0"));
    QVERIFY(!placeholderShown(dlg.m_edMaxSize));
    dlg.store();
    QCOMPARE(stored(*row), 2LL);

    std::vector<DBRow *> one{row.get()};
    // Takes the constructor for several rows, with a list of one: a fill with 2 still has to mean
    // a size here.
    UserDlg single(one);
    single.fill(2);
    QVERIFY(single.m_rbMaxSize->isChecked());
    QCOMPARE(single.m_edMaxSize->text(), QStringLiteral("0"));
}

void TestMaxSize::warning_data()
{
    QTest::addColumn<long long>("smtp");
    QTest::addColumn<long long>("size");
    QTest::addColumn<bool>("shown");

    QTest::newRow("20 MB over 10 MB") << 10 * kMB << 20 * kMB << true;
    // A size equal to the SMTP limit is accepted; the warning starts above it.
    QTest::newRow("10 MB at 10 MB") << 10 * kMB << 10 * kMB << false;
    QTest::newRow("5 MB under 10 MB") << 10 * kMB << 5 * kMB << false;
    // Unlimited is stored as 1 but ranks above any finite SMTP limit. Compared as a plain number,
    // it would look smaller than 10 MB and give no warning.
    QTest::newRow("unlimited over 10 MB") << 10 * kMB << 1LL << true;
    QTest::newRow("no own limit") << 10 * kMB << 0LL << false;
    // An SMTP limit of 0 means that the server sets none, so nothing can exceed it, not even
    // unlimited. -1 stands for a limit not known yet and gives no warning either.
    QTest::newRow("SMTP 0, 20 MB") << 0LL << 20 * kMB << false;
    QTest::newRow("SMTP 0, unlimited") << 0LL << 1LL << false;
    QTest::newRow("SMTP not yet known") << -1LL << 20 * kMB << false;
}

void TestMaxSize::warning()
{
    QFETCH(long long, smtp);
    QFETCH(long long, size);
    QFETCH(bool, shown);

    auto row = newRow(size);
    DomainDlg domain(row.get());
    domain.setSmtpMaxSize(smtp);
    domain.fill();
    QCOMPARE(warningShown(domain), shown);

    // Both dialogs can use the same row, as neither of them stores anything.
    UserDlg user(row.get());
    user.setSmtpMaxSize(smtp);
    user.fill();
    QCOMPARE(warningShown(user), shown);
}

void TestMaxSize::warningFollowsNumberAndUnit()
{
    auto row = newRow(5 * kMB);
    DomainDlg dlg(row.get());
    dlg.setSmtpMaxSize(10 * kMB);
    dlg.fill();
    QVERIFY(!warningShown(dlg));
    // The number 5 stays while the unit changes: 5 GB is above the 10 MB limit, and 5 kB, two
    // steps down, is below it.
    pickUnit(dlg.m_cboMaxSize, 2);
    QVERIFY(warningShown(dlg));
    pickUnit(dlg.m_cboMaxSize, 0);
    QVERIFY(!warningShown(dlg));
    // 10 MB are 10240 kB, so 10241 is the smallest whole number of kB that brings up the warning.
    typeNumber(dlg.m_edMaxSize, QStringLiteral("10241"));
    QVERIFY(warningShown(dlg));
    // Switched off there is no own limit to warn about. Switching on again must bring back both
    // the number and its warning.
    dlg.m_chkMaxSize->click();
    QVERIFY(!warningShown(dlg));
    dlg.m_chkMaxSize->click();
    QVERIFY(warningShown(dlg));
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("10241"));
}

void TestMaxSize::setUnlimited()
{
    auto row = newRow(5 * kMB);
    UserDlg dlg(row.get());
    dlg.setSmtpMaxSize(10 * kMB);
    dlg.fill();
    QVERIFY(!dlg.m_cboMaxSize->isHidden());
    QVERIFY(dlg.m_btnSetUnlimited->isEnabled());
    QVERIFY(!warningShown(dlg));

    dlg.m_btnSetUnlimited->click();
    QVERIFY(placeholderShown(dlg.m_edMaxSize));
    QVERIFY(dlg.m_cboMaxSize->isHidden());
    QVERIFY(!dlg.m_btnSetUnlimited->isEnabled());
    // 5 MB were within the 10 MB limit, but unlimited is not, so the button brings up the warning
    // without a number being typed.
    QVERIFY(warningShown(dlg));
    dlg.store();
    QCOMPARE(stored(*row), 1LL);
}

void TestMaxSize::unitBoxFollowsTheFocus()
{
    auto row = newRow(1);
    DomainDlg dlg(row.get());
    dlg.fill();
    QVERIFY(showActive(dlg));
    // Moves the focus away first, since opening the dialog may put it in the number field, which
    // would show the unit box at once.
    dlg.m_other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_other);
    QVERIFY(dlg.m_cboMaxSize->isHidden());

    // In: the unit box comes, the field empties for typing.
    dlg.m_edMaxSize->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_edMaxSize);
    // The dialog is on screen here, so isVisible() can be used and tells more than isHidden(): the
    // box really shows.
    QVERIFY(dlg.m_cboMaxSize->isVisible());
    QCOMPARE(dlg.m_edMaxSize->text(), QString());

    // On to the unit box: it stays.
    dlg.m_cboMaxSize->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_cboMaxSize);
    QVERIFY(dlg.m_cboMaxSize->isVisible());

    // Elsewhere with nothing typed: it goes, the placeholder is back.
    dlg.m_other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_other);
    QVERIFY(dlg.m_cboMaxSize->isHidden());
    QVERIFY(placeholderShown(dlg.m_edMaxSize));

    // Straight from the field elsewhere too.
    dlg.m_edMaxSize->setFocus();
    // Starts again from the placeholder and leaves without passing through the unit box, so the
    // focus loss of the number field alone has to hide it.
    QTRY_VERIFY(dlg.m_cboMaxSize->isVisible());
    dlg.m_other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_other);
    QVERIFY(dlg.m_cboMaxSize->isHidden());

    // Looking at the field is no edit.
    dlg.store();
    QCOMPARE(stored(*row), 1LL);
    QVERIFY(!dlg.maxSizeEdited());
}

void TestMaxSize::unitBoxStaysWhileItsListIsOpen()
{
    auto row = newRow(1);
    DomainDlg dlg(row.get());
    dlg.fill();
    QVERIFY(showActive(dlg));
    dlg.m_edMaxSize->setFocus();
    QTRY_VERIFY(dlg.m_cboMaxSize->isVisible());
    dlg.m_cboMaxSize->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_cboMaxSize);

    // Opening the list takes the focus from the unit box and gives it to the list's view, which is
    // not one of the form's controls. If the box were hidden on that loss, its list would go with
    // it.
    dlg.m_cboMaxSize->showPopup();
    QAbstractItemView *list = dlg.m_cboMaxSize->view();
    QTRY_VERIFY(list->isVisible());
    // Lets queued events run before the checks, so that a hide put off to the event loop would be
    // noticed.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), list);
    QVERIFY(dlg.m_cboMaxSize->isVisible());

    dlg.m_cboMaxSize->hidePopup();
    QTRY_VERIFY(!list->isVisible());
    QVERIFY(dlg.m_cboMaxSize->isVisible());
    // Once the list is closed, the usual rule holds again: with nothing typed, leaving for another
    // control hides the box.
    dlg.m_other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_other);
    QVERIFY(dlg.m_cboMaxSize->isHidden());
}

void TestMaxSize::typedNumberKeepsTheUnitBox()
{
    auto row = newRow(1);
    DomainDlg dlg(row.get());
    dlg.fill();
    QVERIFY(showActive(dlg));
    dlg.m_edMaxSize->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_edMaxSize);
    QTest::keyClicks(dlg.m_edMaxSize, QStringLiteral("3"));
    // A typed number replaces unlimited, so there is something for Set Unlimited to undo.
    QVERIFY(dlg.m_btnSetUnlimited->isEnabled());
    // The box starts at kB, so one Down gives MB and the typed 3 comes to 3145728 bytes.
    pickUnit(dlg.m_cboMaxSize, 1);
    dlg.m_other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), dlg.m_other);
    // With a number in the field the unit is needed to read it, so here the box stays when the
    // focus leaves.
    QVERIFY(dlg.m_cboMaxSize->isVisible());
    QCOMPARE(dlg.m_edMaxSize->text(), QStringLiteral("3"));
    dlg.store();
    QCOMPARE(stored(*row), 3 * kMB);
}

VARDO_TEST_MAIN(TestMaxSize)
} // namespace tst_maxsize
#include "tst_maxsize.moc"
